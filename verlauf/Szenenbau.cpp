/*
 * Supplies the parts from which a chart scene is put together: colours and pens, rounded axis
 * steps and labels, wrapping and cutting of text, and the Szenenbau methods that append elements
 * to S. Those methods share S, Pixel, H and Mass, so font size, line height and plotting area must
 * be set before they are called. Frei and S.Beschriftungen together keep captions apart: a text is
 * checked against those placed before it and then entered itself, so whoever places first has
 * priority.
 */
#include "verlauf/Szenenbau.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace pegel {

namespace {

constexpr std::array<std::uint32_t, 9> Farben
    = { 0x1f77b4, 0xff7f0e, 0x2ca02c, 0x9467bd, 0x8c564b, 0xe377c2, 0xbcbd22, 0x17becf, 0x6e6e6e };

} // namespace

// Each cast keeps only the lowest eight bits, so the shifts need no masks: 0x102030 gives 0x10,
// 0x20 and 0x30.
Farbe Rgb(std::uint32_t rgb, std::uint8_t alpha)
{
    return { static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb),
        alpha };
}

Farbe Kurvenfarbe(int farbe, bool aktuell)
{
    // Colours repeat after the table's nine entries, so number 10 gets the same one as number 1.
    // Earlier courses are partly transparent, so that lines beneath them show through.
    return Rgb(Farben[static_cast<std::size_t>(farbe) % Farben.size()], aktuell ? 255 : 150);
}

Stift Kurvenstift(int farbe, bool aktuell)
{
    return { Kurvenfarbe(farbe, aktuell), aktuell ? 2.2 : 1.0, {} };
}

Stift Linienstift(const Bezugslinie &l)
{
    // Dashes and dash-dots as Qt's pen styles draw them at 1.2 pixels.
    if (l.Gesetzlich)
        return { { 190, 30, 30, 255 }, 1.2, { 4.8, 2.4 } };
    // The lengths are 4, 2, 1 and 2 times the pen width of 1.2, so a new width needs new lengths.
    return { { 80, 80, 80, 255 }, 1.2, { 4.8, 2.4, 1.2, 2.4 } };
}

// The tighter dimension decides, within 10 to 15 pixels: 800 by 500 gives min(12.5, 12.9), which
// rounds to 13.
int Schriftpixel(double breite, double hoehe)
{
    return static_cast<int>(std::clamp(std::round(std::min(hoehe / 40.0, breite / 62.0)), 10.0, 15.0));
}

// Returns the smallest round step that covers the span in at most anzahl steps. A span of 1.3 in 6
// steps needs 0.217; 0.1 and 0.2 are too small, so it is 0.25. The span must be above zero because
// of the logarithm.
double Schrittweite(double spanne, int anzahl)
{
    const double roh = spanne / anzahl;
    const double zehner = std::pow(10.0, std::floor(std::log10(roh)));
    for (double faktor : { 1.0, 2.0, 2.5, 5.0 })
        if (faktor * zehner >= roh)
            return faktor * zehner;
    return 10.0 * zehner;
}

// Finds how many decimals show the step exactly, at most six: 0.25 gives 2. The tolerance is
// needed since steps such as 0.1 have no exact binary form.
int Nachkommastellen(double schritt)
{
    int stellen = 0;
    while (stellen < 6
        && std::abs(schritt * std::pow(10.0, stellen) - std::round(schritt * std::pow(10.0, stellen))) > 1e-9)
        ++stellen;
    return stellen;
}

std::string Zahl(double wert, int stellen)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", stellen, wert == 0 ? 0.0 : wert);
    std::string zahl = Dezimalkomma(text);
    // Removes the sign of a value that rounds to zero: -0.001 with two places would otherwise read
    // as minus zero.
    if (zahl.find_first_not_of("-0,") == std::string::npos && zahl.starts_with('-'))
        zahl.erase(0, 1);
    return zahl;
}

// Adds 8 percent of headroom and widens both ends to whole steps; oben must exceed unten. From 0
// to 0.5 in 5 steps, the top becomes 0.54, the step 0.2 and the axis 0 to 0.6 with four ticks.
Achse AchseUeber(double unten, double oben, int anzahl)
{
    oben += (oben - unten) * 0.08;
    const double schritt = Schrittweite(oben - unten, anzahl);
    Achse a { std::floor(unten / schritt) * schritt, std::ceil(oben / schritt) * schritt, {} };
    const int stellen = Nachkommastellen(schritt);
    // Rounded, not truncated, as the quotient may come out just below a whole number and the top
    // tick would be lost. Each tick is computed from Min, so errors do not add up.
    const int schritte = static_cast<int>(std::lround((a.Max - a.Min) / schritt));
    for (int i = 0; i <= schritte; ++i)
        a.Teilung.push_back({ a.Min + i * schritt, Zahl(a.Min + i * schritt, stellen) });
    return a;
}

// Takes the smallest step whose ticks are far enough apart for their labels; whole hours have
// shorter labels and so a limit of their own. For 900 minutes on 600 pixels with limits of 30 and
// 50, half hours are 20 pixels apart and fail, hours are 40 apart and pass. If none passes, it
// stays at 300.
Achse Zeitachse(double von, double bis, double breite, double stundenabstand, double minutenabstand)
{
    Achse a { von, bis, {} };
    const int schritte[] = { 1, 2, 5, 10, 15, 20, 30, 60, 120, 180, 300 };
    int schritt = 300;
    for (int s : schritte)
        if (breite * s / (bis - von) >= (s % 60 == 0 ? stundenabstand : minutenabstand)) {
            schritt = s;
            break;
        }
    const bool stunden = schritt % 60 == 0;
    // Starts at the first multiple of the step inside the window: from minute 95 in steps of 30,
    // at 120.
    for (int minute = static_cast<int>(std::ceil(von / schritt)) * schritt; minute <= bis; minute += schritt) {
        char text[32];
        if (stunden)
            std::snprintf(text, sizeof text, "%d", minute / 60);
        else
            std::snprintf(text, sizeof text, "%d:%02d", minute / 60, minute % 60);
        a.Teilung.push_back({ static_cast<double>(minute), text });
    }
    return a;
}

// Unlike Zeitachse, this measures the labels themselves, since the caller's function decides their
// text.
Achse Uhrzeitachse(
    double von, double bis, double breite, double abstand, int pixel, const Textmass &mass, Uhrzeittext uhrzeit)
{
    // Steps that divide a day, so that the ticks fall on the same clock times on every day.
    constexpr int Schritte[] = { 1, 2, 5, 10, 15, 20, 30, 60, 120, 180, 240, 360, 480, 720 };
    const auto teilung = [&](int schritt) {
        std::vector<Szene::Teilstrich> t;
        for (int minute = static_cast<int>(std::ceil(von / schritt)) * schritt; minute <= bis; minute += schritt)
            t.push_back({ static_cast<double>(minute), uhrzeit(minute) });
        return t;
    };
    Achse a { von, bis, {} };
    for (int schritt : Schritte) {
        a.Teilung = teilung(schritt);
        double breiteste = 0;
        for (const Szene::Teilstrich &t : a.Teilung)
            breiteste = std::max(breiteste, mass.Breite(t.Text, pixel, false));
        // Leaving the loop keeps the ticks just built. If no step leaves enough room, those of the
        // last step, 720 minutes, remain.
        if (breite * schritt / (bis - von) >= breiteste + abstand)
            break;
    }
    return a;
}

// Fills each line with as many words as fit. Empty text still gives one empty line, so the result
// is never empty.
std::vector<std::string> Umbrechen(const std::string &text, double breite, int pixel, const Textmass &mass)
{
    std::vector<std::string> zeilen;
    std::string zeile;
    std::size_t anfang = 0;
    while (anfang < text.size()) {
        std::size_t ende = text.find(' ', anfang);
        if (ende == std::string::npos)
            ende = text.size();
        const std::string wort = text.substr(anfang, ende - anfang);
        const std::string laenger = zeile.empty() ? wort : zeile + ' ' + wort;
        // A first word is accepted whatever its width, so a word wider than breite stands uncut on
        // its own line instead of leaving an empty one before it.
        if (!zeile.empty() && mass.Breite(laenger, pixel, false) > breite) {
            zeilen.push_back(zeile);
            zeile = wort;
        } else {
            zeile = laenger;
        }
        anfang = ende + 1;
    }
    if (!zeile.empty() || zeilen.empty())
        zeilen.push_back(zeile);
    return zeilen;
}

// The cuts are those of taking off one character at a time from the end: a byte, the continuation bytes
// before it, then the lead byte they belong to. The width of a cut with "…" grows with the cut, since a
// text's width is the sum of its characters' advances; so the longest cut that fits is found by doubling
// from the shortest and then halving, and only texts about as long as the result are measured.
std::string Kuerzen(const std::string &text, double breite, int pixel, bool fett, const Textmass &mass)
{
    if (mass.Breite(text, pixel, fett) <= breite)
        return text;
    // Without this, schnitte would stay empty and the access at the end would be out of range. It
    // is reached only when not even an empty text fits, as with a negative width.
    if (text.empty())
        return "…";
    std::vector<std::size_t> schnitte; // lengths, the shortest first
    for (std::size_t laenge = text.size(); laenge > 0;) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
        --laenge;
        while (laenge > 0 && (byte(laenge - 1) & 0xC0) == 0x80)
            --laenge;
        if (laenge > 0 && (byte(laenge - 1) & 0xC0) == 0xC0)
            --laenge;
        schnitte.push_back(laenge);
    }
    std::reverse(schnitte.begin(), schnitte.end());
    const auto passt = [&](std::size_t i) {
        return mass.Breite(text.substr(0, schnitte[i]) + "…", pixel, fett) <= breite;
    };
    // The shortest cut is the empty text, which the loop above ends with.
    std::size_t gut = 0;
    // From here on gut is a cut that fits, or the untested shortest one, and schlecht one that
    // does not, or the end of the list. If cut 11 of 40 is the longest that fits, 1, 2, 4 and 8
    // pass and 16 fails; halving then tries 12, 10 and 11.
    std::size_t schlecht = 1;
    while (schlecht < schnitte.size() && passt(schlecht)) {
        gut = schlecht;
        schlecht = std::min(schnitte.size(), 2 * schlecht);
    }
    while (schlecht - gut > 1) {
        const std::size_t mitte = gut + (schlecht - gut) / 2;
        (passt(mitte) ? gut : schlecht) = mitte;
    }
    // When nothing longer fits, the ellipsis stands alone, even if it is itself wider than breite.
    return text.substr(0, schnitte[gut]) + "…";
}

// Centres the text both ways; a pixel of 0 means the chart's own font size. Adding the ascent
// turns the top of the line into the baseline that Textzeile expects.
void Szenenbau::TextIn(const std::string &text, const Rechteck &ort, Farbe ton, bool fett, int pixel)
{
    const int p = pixel ? pixel : Pixel;
    const double breite = Mass.Breite(text, p, fett);
    Text(text, ort.X + (ort.Breite - breite) / 2, ort.Y + (ort.Hoehe - Mass.Zeilenhoehe(p)) / 2 + Mass.Oberlaenge(p),
        ton, fett, p);
}

void Szenenbau::Strecke(Punkt a, Punkt b, const Stift &stift)
{
    // The reference points into S.Elemente and holds only until the next element is appended.
    // Beschnitten stays false, so the line is drawn in full.
    Linienzug &zug = std::get<Linienzug>(S.Elemente.emplace_back(std::in_place_type<Linienzug>));
    zug.Punkte = { a, b };
    zug.Strich = stift;
}

bool Szenenbau::Frei(const Rechteck &r) const
{
    return S.Feld.Enthaelt(r)
        && std::none_of(S.Beschriftungen.begin(), S.Beschriftungen.end(),
            [&](const Szene::Platz &b) { return b.Ort.Schneidet(r); });
}

// Centres a caption that reads upwards on the plotting area's height; x is the middle of its line.
// It starts at the lower end: with the centre at 230 and a width of 80, it runs from 270 up to
// 190.
void Szenenbau::Senkrecht(double x, const std::string &text)
{
    const double mitte = (Mass.Oberlaenge(Pixel) - Mass.Unterlaenge(Pixel)) / 2;
    const double breite = Mass.Breite(text, Pixel, false);
    S.Elemente.push_back(
        Textzeile { text, { x + mitte, S.Feld.Y + S.Feld.Hoehe / 2 + breite / 2 }, Pixel, false, Schwarz, true });
}

// First shrinks the font, down to 9 pixels, and cuts the text only if that is not enough. It needs
// S.Feld, since the title is centred in the strip above it.
void Szenenbau::Titel()
{
    const double platz = S.Breite - 16;
    int pixel = Pixel;
    while (pixel > 9 && Mass.Breite(S.Titel, pixel, true) > platz)
        --pixel;
    const std::string text = Kuerzen(S.Titel, platz, pixel, true, Mass);
    const double breite = Mass.Breite(text, pixel, true);
    const double hoehe = Mass.Zeilenhoehe(pixel);
    const Rechteck ort { (S.Breite - breite) / 2, (S.Feld.Y - hoehe) / 2, breite, hoehe };
    TextIn(text, ort, Schwarz, true, pixel);
    S.Beschriftungen.push_back({ text, ort });
}

void Szenenbau::Bezugslinien(double oben)
{
    for (const Bezugslinie &linie : pegel::Bezugslinien)
        if (linie.Promille <= oben)
            Strecke({ S.Feld.X, S.Y(linie.Promille) }, { S.Feld.Rechts(), S.Y(linie.Promille) }, Linienstift(linie));
}

// Tries four places above each line: right, left, middle and three quarters across. If all are
// taken, or the line is too near the top, the caption is left out and only the line remains.
void Szenenbau::Linienbeschriftungen(double oben)
{
    for (const Bezugslinie &linie : pegel::Bezugslinien) {
        if (linie.Promille > oben)
            continue;
        const std::string text(linie.Text);
        const double y = S.Y(linie.Promille);
        const double breite = Mass.Breite(text, Pixel, false) + 4;
        const double ueber = y - H - 1;
        const Rechteck orte[] = {
            { S.Feld.Rechts() - 6 - breite, ueber, breite, H },
            { S.Feld.X + 6, ueber, breite, H },
            { S.Feld.X + S.Feld.Breite / 2 - breite / 2, ueber, breite, H },
            { S.Feld.X + S.Feld.Breite * 0.75 - breite / 2, ueber, breite, H },
        };
        for (const Rechteck &ort : orte) {
            if (Frei(ort)) {
                S.Elemente.push_back(Kasten { ort, { 255, 255, 255, 200 }, { {}, 0, {} } });
                TextIn(text, ort, Linienstift(linie).Ton);
                S.Beschriftungen.push_back({ text, ort });
                break;
            }
        }
    }
}

// Expects lines already wrapped, as it does not check their width. The step of 1.1 line heights
// must match the height the caller has reserved for them.
void Szenenbau::Hinweiszeilen(std::span<const std::string> zeilen, double y)
{
    for (const std::string &zeile : zeilen) {
        const Rechteck ort { H / 2, y, Mass.Breite(zeile, Pixel, false), H };
        Text(zeile, ort.X, y + Mass.Oberlaenge(Pixel), Hinweisgrau);
        S.Beschriftungen.push_back({ zeile, ort });
        y += H * 1.1;
    }
}

// Draws the wide area between levels 0 and 4, then the narrower one between 1 and 3 over it. It
// requires von <= bis and bis within the band.
void Szenenbau::Bandflaechen(const Streuungsergebnis &band, std::size_t von, std::size_t bis, int farbe)
{
    const Farbe ton = Kurvenfarbe(farbe, true);
    const auto flaeche = [&](std::size_t unten, std::size_t oben, std::uint8_t deckung) {
        Flaeche &f = Neu<Flaeche>();
        f.Fuellung = ton;
        f.Fuellung.A = deckung;
        f.Punkte.reserve(2 * (bis - von + 1));
        const auto punkt = [&](std::size_t m, std::size_t stufe) {
            return Punkt { S.X(band.Beginn + static_cast<double>(m)), S.Y(std::min(band.Band[m][stufe], Grenze)) };
        };
        for (std::size_t m = von; m <= bis; ++m)
            f.Punkte.push_back(punkt(m, oben));
        // Goes back along the lower edge to close the polygon. The test comes before the
        // decrement, so the unsigned counter also stops properly at 0: for 0 to 2 the body sees 2,
        // 1, 0.
        for (std::size_t m = bis + 1; m-- > von;)
            f.Punkte.push_back(punkt(m, unten));
    };
    flaeche(0, 4, BandAussen);
    flaeche(1, 3, BandInnen);
}

// Draws the level Ungunstig as a dashed line with one point per minute. The first and last minute
// may lie outside the window, hence the clipping.
void Szenenbau::UngunstigerVerlauf(const Streuungsergebnis &band, std::size_t von, std::size_t bis, int farbe)
{
    Linienzug &zug = Neu<Linienzug>();
    zug.Strich = { Kurvenfarbe(farbe, true), 1.6, { 6, 3 } };
    zug.Beschnitten = true;
    for (std::size_t m = von; m <= bis; ++m)
        zug.Punkte.push_back(
            { S.X(band.Beginn + static_cast<double>(m)), S.Y(std::min(band.Band[m][Ungunstig], Grenze)) });
}

} // namespace pegel
