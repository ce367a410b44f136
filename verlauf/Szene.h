#pragma once

#include "verlauf/Textmass.h"
#include "verlauf/Vergleich.h"
#include "werkstatt/Streuungslauf.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace pegel {

// The chart as a scene: everything it shows, decided once and placed in pixels of the picture, so
// that a renderer (the chart window, a PNG, an SVG, a browser page) only draws it.

struct Punkt {
    double X = 0;
    double Y = 0;
};

struct Rechteck {
    double X = 0;
    double Y = 0;
    double Breite = 0;
    double Hoehe = 0;
    double Rechts() const { return X + Breite; }
    double Unten() const { return Y + Hoehe; }
    bool Enthaelt(const Rechteck &r) const;
    bool Schneidet(const Rechteck &r) const;
};

struct Farbe {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    std::uint8_t A = 255;
};

struct Stift {
    Farbe Ton;
    double Breite = 1; // pixels
    std::vector<double> Muster; // dash and gap lengths in pixels, from the line's start; empty: solid
};

// A polyline; with Beschnitten only what lies inside the scene's Beschnitt is drawn.
struct Linienzug {
    std::vector<Punkt> Punkte;
    Stift Strich;
    bool Beschnitten = false;
};

// A rectangle, filled and, where Rand has a width, outlined.
struct Kasten {
    Rechteck Ort;
    Farbe Fuellung;
    Stift Rand { {}, 0, {} };
};

struct Kreis {
    Punkt Mitte;
    double Radius = 0;
    Farbe Fuellung;
    Stift Rand;
};

// One line of text in the chart's font, starting at Ort on its baseline; Senkrecht turns it a
// quarter to the left about that point, so that it reads upwards.
struct Textzeile {
    std::string Text; // UTF-8
    Punkt Ort;
    int Pixel = 12; // font size
    bool Fett = false;
    Farbe Ton;
    bool Senkrecht = false;
};

// A closed polygon, filled, without outline; only what lies inside the scene's Beschnitt is drawn.
struct Flaeche {
    std::vector<Punkt> Punkte;
    Farbe Fuellung;
};

using Element = std::variant<Linienzug, Kasten, Kreis, Textzeile, Flaeche>;

// Every sample (for a picture that can be enlarged) or at most four for each column of pixels,
// which looks the same on a raster.
enum class Aufloesung { Bildpunkte, Voll };

// What the chart is asked to show.
struct Szenenauftrag {
    std::vector<Vergleichskurve> Kurven; // the oldest first, the last calculation at the end
    bool Mengen = false; // M and B of the last calculation on a second axis, in grams
    double Von = 0; // minutes shown, a part of 0 to 900
    double Bis = AnzahlSchritte / 10.0;
    Aufloesung Art = Aufloesung::Voll;
    double Breite = 800; // pixels
    double Hoehe = 500;
    // The last calculation's band (minutes from 0), shaded behind the courses with its 95th percentile
    // dashed, and the lines that say what it shows; none without.
    std::shared_ptr<const Streuungsergebnis> Band;
    std::vector<std::string> Bandzeilen;
};

struct Szene {
    double Breite = 0;
    double Hoehe = 0;
    std::string Titel;
    Rechteck Feld; // the plotting area
    Rechteck Beschnitt; // where the curves may be drawn
    double Von = 0; // minute at the left edge of the plotting area
    double Bis = 0; // at the right edge
    double PUnten = 0; // promille at the bottom of the plotting area
    double POben = 1; // at the top
    std::vector<Element> Elemente; // in drawing order

    // What the elements show, for the reading under the mouse, clicks on the legend and tests.
    struct Teilstrich {
        double Wert; // minutes, promille or grams
        std::string Text;
    };
    std::vector<Teilstrich> Zeitachse;
    std::vector<Teilstrich> Promilleachse;
    std::vector<Teilstrich> Mengenachse; // empty without M and B
    // A panel below the plotting area on the same time axis, with its own promille axis: the
    // residuals of measured values. Empty (Breite 0) without.
    Rechteck Restfeld;
    double RestUnten = 0;
    double RestOben = 0;
    std::vector<Teilstrich> Restachse;
    struct Kurve {
        std::shared_ptr<const Rechnung> Berechnung;
        std::string Name;
        bool Aktuell = false;
        bool Mengen = false; // M and B drawn
    };
    std::vector<Kurve> Kurven; // the drawn courses in the legend's order, the last calculation first
    struct Markenplatz {
        std::string Text;
        Punkt Ort; // on the course
        Rechteck Beschriftung;
    };
    std::vector<Markenplatz> Marken;
    struct Legendeneintrag {
        std::uint64_t Nummer; // of the calculation
        std::string Text;
        Rechteck Ort;
        bool Aktuell = false;
        bool Ausgeblendet = false;
    };
    std::vector<Legendeneintrag> Legende;
    std::vector<std::string> Hinweise; // the legend's lines below the courses, each whole
    // The texts that must keep apart, with the place each took: the title, the marks' captions,
    // the lines' captions, the lines of the notes.
    struct Platz {
        std::string Text;
        Rechteck Ort;
    };
    std::vector<Platz> Beschriftungen;

    double X(double minute) const;
    double Y(double promille) const;
    // The sample under x, or -1 outside the plotting area.
    int ProbeBeiX(double x) const;
    // The legend's entry at a point, or nullptr.
    const Legendeneintrag *EintragBei(Punkt p) const;
};

Szene SzeneAnordnen(const Szenenauftrag &auftrag, const Textmass &mass = Schriftmass());

// What a screen reader reads of a scene: the legend's entries, the marks and the notes, joined by "; ".
std::string Beschreibung(const Szene &szene);

// The reading at a sample: the time, then each drawn course as the legend lists it.
std::vector<std::string> Ablesezeilen(const Szene &szene, int probe);
// The reading drawn over the scene: a line at the sample and a box with the lines beside it.
std::vector<Element> Ablesebild(const Szene &szene, int probe, const Textmass &mass = Schriftmass());

// The axes' captions.
inline constexpr std::string_view ZeitachseStunden = "Zeit in h";
inline constexpr std::string_view ZeitachseMinuten = "Zeit in h:min";

} // namespace pegel
