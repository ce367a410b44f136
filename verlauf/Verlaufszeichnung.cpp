#include "verlauf/Verlaufszeichnung.h"

#include "form/Rechnung.h"
#include "model/Modellzustand.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPolygonF>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <algorithm>
#include <array>
#include <cmath>

namespace pegel {

namespace {

constexpr double Minuten = AnzahlSchritte / 10.0; // the computed span, minute 0 to 900
constexpr double Grenze = 1e300; // larger values are drawn at the edge

// Colours of the courses, told apart also by people with a red-green weakness; red is left to the
// legal limits.
constexpr std::array<QRgb, 9> Farben
    = { 0x1f77b4, 0xff7f0e, 0x2ca02c, 0x9467bd, 0x8c564b, 0xe377c2, 0xbcbd22, 0x17becf, 0x6e6e6e };

QColor Kurvenfarbe(const Kurvenbild &k)
{
    QColor farbe(Farben[static_cast<std::size_t>(k.Farbe) % Farben.size()]);
    if (!k.Aktuell)
        farbe.setAlpha(150);
    return farbe;
}

// The current course's concentration is drawn thick; every other line one pixel wide, which the
// raster draws several times faster than a wider line.
QPen Kurvenstift(const Kurvenbild &k, Qt::PenStyle stil)
{
    return QPen(Kurvenfarbe(k), k.Aktuell && stil == Qt::SolidLine ? 2.2 : 1.0, stil, Qt::FlatCap, Qt::BevelJoin);
}

QPen Linienstift(const Bezugslinie &l)
{
    return l.Gesetzlich ? QPen(QColor(190, 30, 30), 1.2, Qt::DashLine) : QPen(QColor(80, 80, 80), 1.2, Qt::DashDotLine);
}

// 1, 2, 2.5 or 5 times a power of ten, at least spanne / anzahl.
double Schrittweite(double spanne, int anzahl)
{
    const double roh = spanne / anzahl;
    const double zehner = std::pow(10.0, std::floor(std::log10(roh)));
    for (double faktor : { 1.0, 2.0, 2.5, 5.0 })
        if (faktor * zehner >= roh)
            return faktor * zehner;
    return 10.0 * zehner;
}

int Nachkommastellen(double schritt)
{
    int stellen = 0;
    while (stellen < 6
        && std::abs(schritt * std::pow(10.0, stellen) - std::round(schritt * std::pow(10.0, stellen))) > 1e-9)
        ++stellen;
    return stellen;
}

void Spanne(const double *werte, double &unten, double &oben)
{
    if (!werte)
        return;
    for (int i = 0; i < AnzahlWerte; ++i) {
        const double w = std::clamp(werte[i], -Grenze, Grenze);
        unten = std::min(unten, w);
        oben = std::max(oben, w);
    }
}

// The legend lists the current course first, the comparison from the newest on.
std::vector<const Kurvenbild *> Legendenfolge(const Verlaufsbild &bild)
{
    std::vector<const Kurvenbild *> folge;
    for (auto k = bild.Kurven.rbegin(); k != bild.Kurven.rend(); ++k)
        folge.push_back(&*k);
    return folge;
}

QString Legendentext(const Verlaufsbild &bild, const Kurvenbild &k)
{
    if (k.Aktuell && bild.Kurven.size() > 1)
        return k.Name + QStringLiteral(" (zuletzt berechnet)");
    return k.Name;
}

QString Mengenschluessel()
{
    return QStringLiteral("P in ‰: durchgezogen, linke Achse; M (Magen) gestrichelt, B (Blut) gepunktet, in g: "
                          "rechte Achse");
}

constexpr double LegendenZeile = 1.3; // lines of text
constexpr double Musterbreite = 28; // pixels of the line sample in front of a legend entry

} // namespace

Verlaufszeichnung::Verlaufszeichnung(const Verlaufsbild &bild, QSizeF groesse, Aufloesung aufloesung)
    : Bild(bild)
    , Groesse(groesse)
    , Art(aufloesung)
{
    const double pixel = std::clamp(std::round(std::min(groesse.height() / 40.0, groesse.width() / 62.0)), 10.0, 15.0);
    Schrift = QFont(QStringLiteral("DejaVu Sans"));
    Schrift.setPixelSize(static_cast<int>(pixel));
    Fett = Schrift;
    Fett.setBold(true);

    // The concentration always from 0 (or below, for a negative course) to above 1.1 promille, so
    // that the reference lines stay in view, with room above the highest sample for its mark.
    double unten = 0.0, oben = 1.2;
    for (const Kurvenbild &k : Bild.Kurven)
        Spanne(k.Promille, unten, oben);
    P = AchseUeber(unten, oben);
    if (Bild.Mengen) {
        double mUnten = 0.0, mOben = 1.0;
        for (const Kurvenbild &k : Bild.Kurven) {
            Spanne(k.Magen, mUnten, mOben);
            Spanne(k.Blut, mUnten, mOben);
        }
        M = AchseUeber(mUnten, mOben);
    }

    const QFontMetricsF m(Schrift);
    const double h = m.height();
    const auto breitesteZahl = [&](const Achse &a) {
        double breite = 0;
        const int anzahl = static_cast<int>(std::lround((a.Max - a.Min) / a.Schritt));
        for (int i = 0; i <= anzahl; ++i)
            breite = std::max(breite, m.horizontalAdvance(Zahl(a.Min + i * a.Schritt, a.Stellen)));
        return breite;
    };

    // The legend below the axis title, in as many columns as fit.
    double eintrag = 0;
    for (const Kurvenbild &k : Bild.Kurven)
        eintrag = std::max(eintrag, QFontMetricsF(k.Aktuell ? Fett : Schrift).horizontalAdvance(Legendentext(Bild, k)));
    eintrag += Musterbreite + 8 + h;
    const double legendenbreite = groesse.width() - h;
    const int eintraege = static_cast<int>(Bild.Kurven.size());
    LegendeSpalten = std::clamp(static_cast<int>(legendenbreite / std::max(eintrag, 1.0)), 1, std::max(eintraege, 1));
    LegendeSpaltenbreite = legendenbreite / LegendeSpalten;
    const int zeilen = (eintraege + LegendeSpalten - 1) / LegendeSpalten;
    // The further lines are wrapped rather than cut: they say why a readout has no mark.
    QStringList weitere = Bild.Hinweise;
    if (Bild.Mengen)
        weitere.prepend(Mengenschluessel());
    double hinweise = 0;
    for (const QString &hinweis : weitere) {
        const double hoehe
            = std::max(h, m.boundingRect(QRectF(0, 0, legendenbreite, 1e6), Qt::TextWordWrap, hinweis).height());
        Hinweise.push_back({ hinweis, QRectF(h / 2, hinweise, legendenbreite, hoehe) });
        hinweise += hoehe + h * (LegendenZeile - 1);
    }

    const double oberhalb = h * 2.0;
    const double unterhalb = h * 2.9 + zeilen * h * LegendenZeile + hinweise + h * 0.4;
    const double links = h * 2.0 + breitesteZahl(P) + 6;
    const double rechts = Bild.Mengen ? h * 2.0 + breitesteZahl(M) + 6 : h * 1.2;
    Flaeche = QRectF(links, oberhalb, std::max(1.0, groesse.width() - links - rechts),
        std::max(1.0, groesse.height() - oberhalb - unterhalb));
    LegendeOben = Flaeche.bottom() + h * 2.9;
}

Verlaufszeichnung::Achse Verlaufszeichnung::AchseUeber(double unten, double oben)
{
    oben += (oben - unten) * 0.08;
    const double schritt = Schrittweite(oben - unten, 6);
    return { std::floor(unten / schritt) * schritt, std::ceil(oben / schritt) * schritt, schritt,
        Nachkommastellen(schritt) };
}

QString Verlaufszeichnung::Zahl(double wert, int stellen) const
{
    QLocale deutsch(QLocale::German, QLocale::Germany);
    deutsch.setNumberOptions(QLocale::OmitGroupSeparator);
    return deutsch.toString(wert == 0 ? 0.0 : wert, 'f', stellen);
}

double Verlaufszeichnung::X(double minute) const
{
    return Flaeche.left() + minute / Minuten * Flaeche.width();
}

double Verlaufszeichnung::Y(double promille) const
{
    return Flaeche.top() + (P.Max - std::clamp(promille, -Grenze, Grenze)) / (P.Max - P.Min) * Flaeche.height();
}

double Verlaufszeichnung::YMenge(double gramm) const
{
    return Flaeche.top() + (M.Max - std::clamp(gramm, -Grenze, Grenze)) / (M.Max - M.Min) * Flaeche.height();
}

double Verlaufszeichnung::MinuteBei(double x) const
{
    return (x - Flaeche.left()) / Flaeche.width() * Minuten;
}

void Verlaufszeichnung::Zeichnen(QPainter &p)
{
    Belegt.clear();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(QPointF(0, 0), Groesse), Qt::white);
    Titel(p);
    Gitter(p);
    Bezugslinien(p);
    Kurven(p);
    Marken(p);
    Linienbeschriftungen(p);
    Legende(p);
}

void Verlaufszeichnung::Titel(QPainter &p)
{
    // A long title gets a smaller font, down to 9 pixels, and is shortened only below that.
    const QString titel = Bild.Titel.isEmpty() ? QStringLiteral("Blutalkoholverlauf") : Bild.Titel;
    const double platz = Groesse.width() - 16;
    QFont schrift = Fett;
    while (schrift.pixelSize() > 9 && QFontMetricsF(schrift).horizontalAdvance(titel) > platz)
        schrift.setPixelSize(schrift.pixelSize() - 1);
    const QFontMetricsF m(schrift);
    const QString text = m.elidedText(titel, Qt::ElideRight, platz);
    const double breite = m.horizontalAdvance(text);
    const QRectF ort((Groesse.width() - breite) / 2, (Flaeche.top() - m.height()) / 2, breite, m.height());
    p.setFont(schrift);
    p.setPen(Qt::black);
    p.drawText(ort, Qt::AlignCenter, text);
    Belegt.push_back({ text, ort });
}

void Verlaufszeichnung::Gitter(QPainter &p)
{
    const QFontMetricsF m(Schrift);
    const double h = m.height();
    p.setFont(Schrift);
    const QPen gitter(QColor(225, 225, 225), 1);
    const QPen schrift(Qt::black);

    // Hour labels at least four characters apart.
    int stundenschritt = 1;
    for (int s : { 1, 2, 3, 5 }) {
        stundenschritt = s;
        if (Flaeche.width() * s * 60 / Minuten >= m.horizontalAdvance(QStringLiteral("0000")))
            break;
    }
    for (int stunde = 0; stunde * 60 <= Minuten; stunde += stundenschritt) {
        const double x = X(stunde * 60.0);
        p.setPen(gitter);
        p.drawLine(QPointF(x, Flaeche.top()), QPointF(x, Flaeche.bottom()));
        p.setPen(schrift);
        p.drawText(QRectF(x - 40, Flaeche.bottom() + 4, 80, h), Qt::AlignHCenter | Qt::AlignTop, Zahl(stunde, 0));
    }
    const int anzahl = static_cast<int>(std::lround((P.Max - P.Min) / P.Schritt));
    for (int i = 0; i <= anzahl; ++i) {
        const double v = P.Min + i * P.Schritt;
        const double y = Y(v);
        p.setPen(gitter);
        p.drawLine(QPointF(Flaeche.left(), y), QPointF(Flaeche.right(), y));
        p.setPen(schrift);
        p.drawText(QRectF(0, y - h / 2, Flaeche.left() - 6, h), Qt::AlignRight | Qt::AlignVCenter, Zahl(v, P.Stellen));
    }
    if (Bild.Mengen) {
        const int mAnzahl = static_cast<int>(std::lround((M.Max - M.Min) / M.Schritt));
        for (int i = 0; i <= mAnzahl; ++i) {
            const double v = M.Min + i * M.Schritt;
            p.drawText(QRectF(Flaeche.right() + 6, YMenge(v) - h / 2, Groesse.width(), h),
                Qt::AlignLeft | Qt::AlignVCenter, Zahl(v, M.Stellen));
        }
    }
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(Flaeche);

    p.setPen(schrift);
    p.drawText(QRectF(Flaeche.left(), Flaeche.bottom() + h * 1.4, Flaeche.width(), h * 1.4), Qt::AlignCenter,
        QStringLiteral("Zeit in h"));
    const auto senkrecht = [&](double x, const QString &text) {
        p.save();
        p.translate(x, Flaeche.center().y());
        p.rotate(-90);
        p.drawText(QRectF(-Flaeche.height() / 2, -h * 0.8, Flaeche.height(), h * 1.6), Qt::AlignCenter, text);
        p.restore();
    };
    senkrecht(h * 0.9, QStringLiteral("Blutalkohol in ‰"));
    if (Bild.Mengen)
        senkrecht(Groesse.width() - h * 0.9, QStringLiteral("Alkohol in g (M, B)"));
}

void Verlaufszeichnung::Bezugslinien(QPainter &p)
{
    for (const Bezugslinie &linie : pegel::Bezugslinien) {
        const double y = Y(linie.Promille);
        p.setPen(Linienstift(linie));
        p.drawLine(QPointF(Flaeche.left(), y), QPointF(Flaeche.right(), y));
    }
}

// On a raster each column of pixels gets the first, the lowest, the highest and the last of its
// samples, in the order they come: the line covers the same pixels as through every sample.
void Verlaufszeichnung::Linie(QPainter &p, const double *werte, double (Verlaufszeichnung::*y)(double) const) const
{
    QPolygonF punkte;
    const auto punkt = [&](int i) { return QPointF(X(i / 10.0), (this->*y)(werte[i])); };
    if (Art == Aufloesung::Voll) {
        punkte.reserve(AnzahlWerte);
        for (int i = 0; i < AnzahlWerte; ++i)
            punkte.append(punkt(i));
    } else {
        punkte.reserve(static_cast<qsizetype>(Flaeche.width() * 4 + 8));
        int spalte = 0, erster = 0, tiefster = 0, hoechster = 0, letzter = 0;
        const auto abschliessen = [&] {
            const int folge[] = { erster, std::min(tiefster, hoechster), std::max(tiefster, hoechster), letzter };
            int voriger = -1;
            for (int i : folge)
                if (i != voriger) {
                    punkte.append(punkt(i));
                    voriger = i;
                }
        };
        for (int i = 0; i < AnzahlWerte; ++i) {
            const int s = static_cast<int>(std::floor(X(i / 10.0)));
            if (i == 0 || s != spalte) {
                if (i > 0)
                    abschliessen();
                spalte = s;
                erster = tiefster = hoechster = letzter = i;
                continue;
            }
            letzter = i;
            if (werte[i] < werte[tiefster])
                tiefster = i;
            if (werte[i] > werte[hoechster])
                hoechster = i;
        }
        abschliessen();
    }
    p.drawPolyline(punkte);
}

void Verlaufszeichnung::Kurven(QPainter &p)
{
    p.save();
    p.setClipRect(Flaeche.adjusted(-2, -2, 2, 2));
    p.setBrush(Qt::NoBrush);
    for (const Kurvenbild &k : Bild.Kurven) {
        if (Bild.Mengen && k.Magen && k.Blut) {
            p.setPen(Kurvenstift(k, Qt::DashLine));
            Linie(p, k.Magen, &Verlaufszeichnung::YMenge);
            p.setPen(Kurvenstift(k, Qt::DotLine));
            Linie(p, k.Blut, &Verlaufszeichnung::YMenge);
        }
        if (k.Promille) {
            p.setPen(Kurvenstift(k, Qt::SolidLine));
            Linie(p, k.Promille, &Verlaufszeichnung::Y);
        }
    }
    p.restore();
}

bool Verlaufszeichnung::Frei(const QRectF &r) const
{
    return Flaeche.contains(r)
        && std::none_of(Belegt.begin(), Belegt.end(), [&](const Platz &b) { return b.Rechteck.intersects(r); });
}

// A dot at the readout and its caption in a white box beside it: above and to the right where
// that is free, otherwise below, or to the left.
void Verlaufszeichnung::Marken(QPainter &p)
{
    p.setFont(Schrift);
    const QFontMetricsF m(Schrift);
    for (const Markenbild &marke : Bild.Marken) {
        const QPointF punkt(X(marke.Minute), Y(marke.Promille));
        p.setPen(QPen(QColor(20, 20, 20), 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(punkt, 4.5, 4.5);

        const double breite = m.horizontalAdvance(marke.Text) + 8;
        const double hoehe = m.height() + 4;
        // Beside the dot first, then farther up or down, step by step.
        std::vector<QRectF> orte;
        for (int stufe = 0; stufe < 12; ++stufe) {
            const double abstand = 8 + stufe * (hoehe + 2);
            for (const double links : { punkt.x() + 8, punkt.x() - 8 - breite }) {
                orte.emplace_back(links, punkt.y() - abstand - hoehe, breite, hoehe);
                orte.emplace_back(links, punkt.y() + abstand, breite, hoehe);
            }
        }
        QRectF kasten = orte[0];
        bool gefunden = false;
        for (const QRectF &ort : orte)
            if (Frei(ort)) {
                kasten = ort;
                gefunden = true;
                break;
            }
        if (!gefunden) {
            // Kept inside the plotting area, even where it covers something.
            kasten.moveLeft(std::clamp(
                kasten.left(), Flaeche.left() + 2, std::max(Flaeche.left() + 2, Flaeche.right() - 2 - breite)));
            kasten.moveTop(
                std::clamp(kasten.top(), Flaeche.top() + 2, std::max(Flaeche.top() + 2, Flaeche.bottom() - 2 - hoehe)));
        }
        // A caption placed farther away is tied to its dot by a thin line.
        const QPointF naechster(
            std::clamp(punkt.x(), kasten.left(), kasten.right()), std::clamp(punkt.y(), kasten.top(), kasten.bottom()));
        p.setPen(QPen(QColor(120, 120, 120), 1));
        if (QLineF(punkt, naechster).length() > 14)
            p.drawLine(punkt, naechster);
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawRect(kasten);
        p.setPen(Qt::black);
        p.drawText(kasten, Qt::AlignCenter, marke.Text);
        Belegt.push_back({ marke.Text, kasten });
    }
}

// Each caption sits just above its line, at the right end, the left end or in the middle, wherever
// it covers neither a mark's caption nor another line's.
void Verlaufszeichnung::Linienbeschriftungen(QPainter &p)
{
    p.setFont(Schrift);
    const QFontMetricsF m(Schrift);
    for (const Bezugslinie &linie : pegel::Bezugslinien) {
        const QString text = QString::fromUtf8(linie.Text.data(), static_cast<qsizetype>(linie.Text.size()));
        const double y = Y(linie.Promille);
        const double breite = m.horizontalAdvance(text) + 4;
        const double oben = y - m.height() - 1;
        const QRectF orte[] = {
            { Flaeche.right() - 6 - breite, oben, breite, m.height() },
            { Flaeche.left() + 6, oben, breite, m.height() },
            { Flaeche.center().x() - breite / 2, oben, breite, m.height() },
            { Flaeche.left() + Flaeche.width() * 0.75 - breite / 2, oben, breite, m.height() },
        };
        for (const QRectF &ort : orte) {
            if (Frei(ort)) {
                p.fillRect(ort, QColor(255, 255, 255, 200));
                p.setPen(Linienstift(linie).color());
                p.drawText(ort, Qt::AlignCenter, text);
                Belegt.push_back({ text, ort });
                break;
            }
        }
    }
}

void Verlaufszeichnung::Legende(QPainter &p)
{
    const QFontMetricsF m(Schrift);
    const double zeile = m.height() * LegendenZeile;
    const std::vector<const Kurvenbild *> folge = Legendenfolge(Bild);
    double y = LegendeOben;
    for (std::size_t i = 0; i < folge.size(); ++i) {
        const Kurvenbild &k = *folge[i];
        const int spalte = static_cast<int>(i) % LegendeSpalten;
        if (i > 0 && spalte == 0)
            y += zeile;
        const double x = m.height() / 2 + spalte * LegendeSpaltenbreite;
        const double mitte = y + zeile / 2;
        p.setPen(Kurvenstift(k, Qt::SolidLine));
        p.drawLine(QPointF(x, mitte), QPointF(x + Musterbreite, mitte));
        p.setFont(k.Aktuell ? Fett : Schrift);
        p.setPen(Qt::black);
        const QString text = QFontMetricsF(p.font()).elidedText(
            Legendentext(Bild, k), Qt::ElideRight, LegendeSpaltenbreite - Musterbreite - 8 - m.height() / 2);
        p.drawText(
            QRectF(x + Musterbreite + 8, y, LegendeSpaltenbreite, zeile), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    if (!folge.empty())
        y += zeile;
    p.setFont(Schrift);
    p.setPen(QColor(60, 60, 60));
    for (const Platz &hinweis : Hinweise) {
        const QRectF ort = hinweis.Rechteck.translated(0, y);
        p.drawText(ort, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, hinweis.Text);
        Belegt.push_back({ hinweis.Text, ort });
    }
}

void Verlaufszeichnung::AblesungZeichnen(QPainter &p, int probe, const QStringList &zeilen) const
{
    const double x = X(probe / 10.0);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(40, 40, 40), 1, Qt::SolidLine));
    p.drawLine(QPointF(x, Flaeche.top()), QPointF(x, Flaeche.bottom()));

    const QFontMetricsF m(Schrift);
    double breite = 0;
    for (int i = 0; i < zeilen.size(); ++i)
        breite = std::max(breite, QFontMetricsF(i == 0 ? Fett : Schrift).horizontalAdvance(zeilen[i]));
    breite += 12;
    const double hoehe = static_cast<double>(zeilen.size()) * m.height() + 8;
    double links = x + 10;
    if (links + breite > Groesse.width() - 2)
        links = std::max(2.0, x - 10 - breite);
    const QRectF kasten(links, Flaeche.top() + 6, breite, hoehe);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(QColor(255, 255, 235, 240));
    p.drawRect(kasten);
    p.setPen(Qt::black);
    for (int i = 0; i < zeilen.size(); ++i) {
        p.setFont(i == 0 ? Fett : Schrift);
        p.drawText(QRectF(kasten.left() + 6, kasten.top() + 4 + i * m.height(), breite, m.height()),
            Qt::AlignLeft | Qt::AlignVCenter, zeilen[i]);
    }
}

QByteArray VerlaufPng(const Verlaufsbild &bild, QSize groesse)
{
    // 4 bytes a pixel: 400 MB for the largest picture, which may not be to be had.
    QImage raster(groesse, QImage::Format_RGB32);
    if (raster.isNull())
        return {};
    raster.setDotsPerMeterX(3780); // 96 dpi
    raster.setDotsPerMeterY(3780);
    {
        QPainter maler(&raster);
        Verlaufszeichnung(bild, groesse, Verlaufszeichnung::Aufloesung::Bildpunkte).Zeichnen(maler);
    }
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    if (!raster.save(&puffer, "PNG"))
        return {};
    return png;
}

QByteArray VerlaufSvg(const Verlaufsbild &bild, QSize groesse)
{
    // The generator writes font sizes in points as user units; at 72 dots per inch points and
    // pixels agree, so the text has the size it has in the PNG. The size in millimetres that it
    // derives from that resolution is then replaced by the size in pixels.
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&puffer);
    svg.setSize(groesse);
    svg.setViewBox(QRect(QPoint(0, 0), groesse));
    svg.setResolution(72);
    const QString titel = bild.Titel.isEmpty() ? QStringLiteral("Blutalkoholverlauf") : bild.Titel;
    svg.setTitle(titel);
    svg.setDescription(titel);
    {
        QPainter maler(&svg);
        Verlaufszeichnung(bild, groesse, Verlaufszeichnung::Aufloesung::Voll).Zeichnen(maler);
    }
    QString text = QString::fromUtf8(puffer.data());
    static const QRegularExpression svgGroesse(QStringLiteral("<svg width=\"[^\"]*\" height=\"[^\"]*\""));
    if (const QRegularExpressionMatch treffer = svgGroesse.match(text); treffer.hasMatch())
        text.replace(treffer.capturedStart(), treffer.capturedLength(),
            QStringLiteral("<svg width=\"%1\" height=\"%2\"").arg(groesse.width()).arg(groesse.height()));
    return text.toUtf8();
}

QByteArray VerlaufCsv(const Verlaufsbild &bild, CsvForm form)
{
    std::vector<const double *> spalten;
    Zahlentabelle tabelle;
    tabelle.Kopf.push_back("Minute");
    for (const Kurvenbild *k : Legendenfolge(bild)) {
        const std::string name = k->Name.toStdString();
        spalten.push_back(k->Promille);
        tabelle.Kopf.push_back("P in ‰: " + name);
        if (bild.Mengen && k->Magen && k->Blut) {
            spalten.insert(spalten.end(), { k->Magen, k->Blut });
            tabelle.Kopf.insert(tabelle.Kopf.end(), { "M in g: " + name, "B in g: " + name });
        }
    }
    tabelle.Zeilen.resize(AnzahlWerte);
    for (int i = 0; i < AnzahlWerte; ++i) {
        std::vector<std::string> &zeile = tabelle.Zeilen[static_cast<std::size_t>(i)];
        zeile.reserve(spalten.size() + 1);
        zeile.push_back(std::to_string(i / 10) + '.' + static_cast<char>('0' + i % 10));
        for (const double *werte : spalten)
            zeile.push_back(KuerzesterZahltext(werte[i]));
    }
    return QByteArray::fromStdString(CsvText(tabelle, form));
}

} // namespace pegel
