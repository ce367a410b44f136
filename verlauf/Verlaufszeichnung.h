#pragma once

#include "verlauf/Exportformate.h"
#include "verlauf/Mindestmass.h"

#include <QByteArray>
#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;

namespace pegel {

// The chart of the course, the one drawing of the chart window and of pegelrechner-cli's picture.
// It reads the samples where they lie and keeps nothing.

// One course: 9001 samples each, sample i at minute i / 10.
struct Kurvenbild {
    const double *Promille = nullptr;
    const double *Magen = nullptr; // g; with Blut, drawn only when the picture shows the amounts
    const double *Blut = nullptr; // g
    QString Name;
    int Farbe = 0; // the course keeps its colour while it moves down the comparison
    bool Aktuell = false; // the last calculation: drawn strong; the others fainter
};

struct Markenbild {
    double Minute = 0;
    double Promille = 0;
    QString Text;
};

struct Verlaufsbild {
    QString Titel;
    std::vector<Kurvenbild> Kurven; // drawn in this order, so the current one last, on top
    std::vector<Markenbild> Marken; // the readouts of the current course
    QStringList Hinweise; // further lines of the legend: why a readout has no mark
    bool Mengen = false; // the amounts M and B on a second axis, in grams
};

class Verlaufszeichnung {
public:
    // Bildpunkte draws each course with at most four points for each column of pixels, which looks
    // the same on a screen or in a PNG; Voll draws every sample, for a picture that can be enlarged.
    enum class Aufloesung { Bildpunkte, Voll };

    Verlaufszeichnung(const Verlaufsbild &bild, QSizeF groesse, Aufloesung aufloesung);

    void Zeichnen(QPainter &p);
    // A vertical line at the sample and a box with `zeilen` beside it, over a picture drawn before.
    void AblesungZeichnen(QPainter &p, int probe, const QStringList &zeilen) const;

    const QRectF &Feld() const { return Flaeche; } // the plotting area
    double MinuteBei(double x) const;

    // What Zeichnen placed with its rectangle: the title, the marks' captions, the lines' captions,
    // the legend's lines below its courses.
    struct Platz {
        QString Text;
        QRectF Rechteck;
    };
    const std::vector<Platz> &Beschriftungen() const { return Belegt; }

private:
    struct Achse {
        double Min = 0;
        double Max = 1;
        double Schritt = 1;
        int Stellen = 0;
    };

    static Achse AchseUeber(double unten, double oben);
    double X(double minute) const;
    double Y(double promille) const;
    double YMenge(double gramm) const;
    QString Zahl(double wert, int stellen) const;

    void Titel(QPainter &p);
    void Gitter(QPainter &p);
    void Bezugslinien(QPainter &p);
    void Kurven(QPainter &p);
    void Marken(QPainter &p);
    void Linienbeschriftungen(QPainter &p);
    void Legende(QPainter &p);
    void Linie(QPainter &p, const double *werte, double (Verlaufszeichnung::*y)(double) const) const;
    bool Frei(const QRectF &r) const;

    const Verlaufsbild &Bild;
    QSizeF Groesse;
    Aufloesung Art;
    QFont Schrift;
    QFont Fett;
    Achse P; // promille, left
    Achse M; // grams, right
    QRectF Flaeche;
    double LegendeOben = 0;
    std::vector<Platz> Hinweise; // lines below the legend's courses, wrapped to the picture's width
    int LegendeSpalten = 1;
    double LegendeSpaltenbreite = 0;
    std::vector<Platz> Belegt;
};

// The picture as file content: PNG at 96 dpi, or SVG of that size in pixels with every sample. An
// empty PNG means there was no memory for a picture of that size.
QByteArray VerlaufPng(const Verlaufsbild &bild, QSize groesse);
QByteArray VerlaufSvg(const Verlaufsbild &bild, QSize groesse);

// The shown courses as CSV in the given form, one line per sample: the minute, then each course's
// concentration and, when the amounts are shown, its M and B; every number in the shortest text
// that reads back to the same double. The header names each column after its course.
QByteArray VerlaufCsv(const Verlaufsbild &bild, CsvForm form);

} // namespace pegel
