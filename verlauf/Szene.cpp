#include "verlauf/Szene.h"

#include "model/Sicherheitshinweis.h"
#include "verlauf/Verlaufstexte.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace pegel {

namespace {

constexpr double Grenze = 1e300; // larger values are drawn at the edge
constexpr double LegendenZeile = 1.3; // lines of text
constexpr double Musterbreite = 28; // pixels of the line sample in front of a legend entry

// Colours of the courses, told apart also by people with a red-green weakness; red is left to the
// legal limits.
constexpr std::array<std::uint32_t, 9> Farben
    = { 0x1f77b4, 0xff7f0e, 0x2ca02c, 0x9467bd, 0x8c564b, 0xe377c2, 0xbcbd22, 0x17becf, 0x6e6e6e };

constexpr Farbe Schwarz { 0, 0, 0, 255 };
constexpr Farbe Weiss { 255, 255, 255, 255 };

Farbe Rgb(std::uint32_t rgb, std::uint8_t alpha = 255)
{
    return { static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb),
        alpha };
}

Farbe Kurvenfarbe(int farbe, bool aktuell)
{
    return Rgb(Farben[static_cast<std::size_t>(farbe) % Farben.size()], aktuell ? 255 : 150);
}

// The current course's concentration is drawn thick; every other line one pixel wide, which a
// raster draws several times faster than a wider line.
Stift Kurvenstift(int farbe, bool aktuell)
{
    return { Kurvenfarbe(farbe, aktuell), aktuell ? 2.2 : 1.0, {} };
}

Stift Linienstift(const Bezugslinie &l)
{
    // Dashes and dash-dots as Qt's pen styles draw them at 1.2 pixels.
    if (l.Gesetzlich)
        return { { 190, 30, 30, 255 }, 1.2, { 4.8, 2.4 } };
    return { { 80, 80, 80, 255 }, 1.2, { 4.8, 2.4, 1.2, 2.4 } };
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

std::string Zahl(double wert, int stellen)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", stellen, wert == 0 ? 0.0 : wert);
    std::string zahl = Dezimalkomma(text);
    if (zahl.find_first_not_of("-0,") == std::string::npos && zahl.starts_with('-'))
        zahl.erase(0, 1);
    return zahl;
}

// An axis with its ticks, each with its value and caption: the one list that the grid, the
// numbers and the margins use.
struct Achse {
    double Min = 0;
    double Max = 1;
    using Teilstrich = Szene::Teilstrich;
    std::vector<Teilstrich> Teilung;
};

Achse AchseUeber(double unten, double oben)
{
    oben += (oben - unten) * 0.08;
    const double schritt = Schrittweite(oben - unten, 6);
    Achse a { std::floor(unten / schritt) * schritt, std::ceil(oben / schritt) * schritt, {} };
    const int stellen = Nachkommastellen(schritt);
    const int anzahl = static_cast<int>(std::lround((a.Max - a.Min) / schritt));
    for (int i = 0; i <= anzahl; ++i)
        a.Teilung.push_back({ a.Min + i * schritt, Zahl(a.Min + i * schritt, stellen) });
    return a;
}

// The time axis: whole hours where they are far enough apart, otherwise hours and minutes.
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

// Words of a text on lines no wider than `breite`; a single word wider than that stands alone.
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

// The text cut at the end with "…" so that it fits `breite`.
std::string Kuerzen(const std::string &text, double breite, int pixel, bool fett, const Textmass &mass)
{
    if (mass.Breite(text, pixel, fett) <= breite)
        return text;
    std::string kurz = text;
    while (!kurz.empty()) {
        do
            kurz.pop_back();
        while (!kurz.empty() && (static_cast<unsigned char>(kurz.back()) & 0xC0) == 0x80);
        if (!kurz.empty() && (static_cast<unsigned char>(kurz.back()) & 0xC0) == 0xC0)
            kurz.pop_back();
        if (mass.Breite(kurz + "…", pixel, fett) <= breite)
            break;
    }
    return kurz + "…";
}

class Anordnung {
public:
    Anordnung(const Szenenauftrag &auftrag, const Textmass &mass)
        : A(auftrag)
        , Mass(mass)
    { }

    Szene Anordnen();

private:
    double Y(double promille) const { return S.Y(promille); }
    double YMenge(double gramm) const
    {
        return S.Feld.Y + (M.Max - std::clamp(gramm, -Grenze, Grenze)) / (M.Max - M.Min) * S.Feld.Hoehe;
    }
    void Text(std::string text, double x, double grundlinie, Farbe ton, bool fett = false, int pixel = 0)
    {
        S.Elemente.push_back(Textzeile { std::move(text), { x, grundlinie }, pixel ? pixel : Pixel, fett, ton, false });
    }
    // A text centred in a rectangle one line high.
    void TextIn(const std::string &text, const Rechteck &ort, Farbe ton, bool fett = false, int pixel = 0)
    {
        const int p = pixel ? pixel : Pixel;
        const double breite = Mass.Breite(text, p, fett);
        Text(text, ort.X + (ort.Breite - breite) / 2,
            ort.Y + (ort.Hoehe - Mass.Zeilenhoehe(p)) / 2 + Mass.Oberlaenge(p), ton, fett, p);
    }
    void Strecke(Punkt a, Punkt b, const Stift &stift)
    {
        Linienzug &zug = std::get<Linienzug>(S.Elemente.emplace_back(std::in_place_type<Linienzug>));
        zug.Punkte = { a, b };
        zug.Strich = stift;
    }
    bool Frei(const Rechteck &r) const
    {
        return S.Feld.Enthaelt(r)
            && std::none_of(S.Beschriftungen.begin(), S.Beschriftungen.end(),
                [&](const Szene::Platz &b) { return b.Ort.Schneidet(r); });
    }

    void Massnehmen();
    void Titel();
    void Gitter();
    void Bezugslinien();
    void Kurven();
    void Linie(const double *werte, bool menge, Stift stift);
    void Marken();
    void Linienbeschriftungen();
    void Legende();

    const Szenenauftrag &A;
    const Textmass &Mass;
    Szene S;
    const Vergleichskurve *Letzte = nullptr;
    int Pixel = 12;
    double H = 14; // line height
    Achse P; // promille, left
    Achse M; // grams, right
    Achse T; // minutes
    int IVon = 0; // first and last sample shown
    int IBis = AnzahlSchritte;
    std::vector<std::string> Weitere; // lines of the legend below its courses, wrapped
    int LegendeSpalten = 1;
    double LegendeSpaltenbreite = 0;
    double LegendeOben = 0;
    std::vector<Marke> Markenliste;
};

void Anordnung::Massnehmen()
{
    S.Breite = A.Breite;
    S.Hoehe = A.Hoehe;
    S.Von = std::clamp(A.Von, 0.0, AnzahlSchritte / 10.0);
    S.Bis = std::clamp(A.Bis, S.Von + 1.0, AnzahlSchritte / 10.0);
    if (S.Bis - S.Von < 1.0)
        S.Von = S.Bis - 1.0;
    IVon = std::max(0, static_cast<int>(std::floor(S.Von * 10)));
    IBis = std::min(AnzahlSchritte, static_cast<int>(std::ceil(S.Bis * 10)));
    Pixel = static_cast<int>(std::clamp(std::round(std::min(A.Hoehe / 40.0, A.Breite / 62.0)), 10.0, 15.0));
    H = Mass.Zeilenhoehe(Pixel);

    Letzte = A.Kurven.empty() ? nullptr : &A.Kurven.back();
    if (Letzte) {
        S.Titel = Bildtitel(*Letzte->Berechnung);
        for (const Marke &m : pegel::Marken(*Letzte->Berechnung))
            Markenliste.push_back(m);
    } else {
        S.Titel = "Blutalkoholverlauf";
    }

    // The concentration axis fits the courses shown in the time shown, from 0 (or below, for a
    // negative course) at least up to the next reference line above the highest sample.
    double unten = 0.0, oben = 0.0;
    for (const Vergleichskurve &k : A.Kurven) {
        if (k.Ausgeblendet)
            continue;
        const Verlauf &p = k.Berechnung->Zustand.PromilleVerlauf;
        for (int i = IVon; i <= IBis; ++i) {
            const double w = std::clamp(p[static_cast<std::size_t>(i)], -Grenze, Grenze);
            unten = std::min(unten, w);
            oben = std::max(oben, w);
        }
    }
    for (const Bezugslinie &linie : pegel::Bezugslinien)
        if (linie.Promille > oben) {
            oben = linie.Promille;
            break;
        }
    P = AchseUeber(unten, oben);
    S.PUnten = P.Min;
    S.POben = P.Max;
    const bool mengen = A.Mengen && Letzte;
    if (mengen) {
        double mUnten = 0.0, mOben = 1.0;
        const Modellzustand &z = Letzte->Berechnung->Zustand;
        for (const Verlauf *reihe : { &z.MagenVerlauf, &z.BlutVerlauf })
            for (int i = IVon; i <= IBis; ++i) {
                const double w = std::clamp((*reihe)[static_cast<std::size_t>(i)], -Grenze, Grenze);
                mUnten = std::min(mUnten, w);
                mOben = std::max(mOben, w);
            }
        M = AchseUeber(mUnten, mOben);
    }

    // The legend below the axis title, in as many columns as fit; the current course first, the
    // comparison from the newest on.
    for (auto k = A.Kurven.rbegin(); k != A.Kurven.rend(); ++k) {
        const bool aktuell = &*k == Letzte;
        std::string text = Kurvenname(*k->Berechnung);
        if (aktuell && A.Kurven.size() > 1)
            text += " (zuletzt berechnet)";
        if (k->Ausgeblendet)
            text += " (ausgeblendet)";
        S.Legende.push_back({ k->Berechnung->Nummer, std::move(text), {}, aktuell, k->Ausgeblendet });
        if (!k->Ausgeblendet)
            S.Kurven.push_back({ k->Berechnung, Kurvenname(*k->Berechnung), aktuell, aktuell && mengen });
    }
    double eintrag = 0;
    for (const Szene::Legendeneintrag &e : S.Legende)
        eintrag = std::max(eintrag, Mass.Breite(e.Text, Pixel, e.Aktuell));
    eintrag += Musterbreite + 8 + H;
    const double legendenbreite = A.Breite - H;
    const int eintraege = static_cast<int>(S.Legende.size());
    LegendeSpalten = std::clamp(static_cast<int>(legendenbreite / std::max(eintrag, 1.0)), 1, std::max(eintraege, 1));
    LegendeSpaltenbreite = legendenbreite / LegendeSpalten;
    const int zeilen = (eintraege + LegendeSpalten - 1) / LegendeSpalten;

    // The further lines are wrapped rather than cut: the key to M and B, why a readout has no
    // mark, and what the model's numbers are not.
    if (mengen)
        S.Hinweise.push_back(
            "P in ‰: durchgezogen, linke Achse; M (Magen) gestrichelt, B (Blut) gepunktet, in g: rechte Achse");
    for (const Marke &m : Markenliste)
        if (!m.Vorhanden)
            S.Hinweise.push_back(m.Grund);
    S.Hinweise.push_back(std::string(Sicherheitshinweis::Kurz));
    for (const std::string &hinweis : S.Hinweise)
        for (std::string &zeile : Umbrechen(hinweis, legendenbreite, Pixel, Mass))
            Weitere.push_back(std::move(zeile));

    double breitesteZahl = 0;
    for (const Achse::Teilstrich &t : P.Teilung)
        breitesteZahl = std::max(breitesteZahl, Mass.Breite(t.Text, Pixel, false));
    double breitesteMenge = 0;
    for (const Achse::Teilstrich &t : M.Teilung)
        breitesteMenge = std::max(breitesteMenge, Mass.Breite(t.Text, Pixel, false));

    const double oberhalb = H * 2.0;
    const double unterhalb
        = H * 2.9 + zeilen * H * LegendenZeile + static_cast<double>(Weitere.size()) * H * 1.1 + H * 0.4;
    const double links = H * 2.0 + breitesteZahl + 6;
    const double rechts = mengen ? H * 2.0 + breitesteMenge + 6 : H * 1.2;
    S.Feld
        = { links, oberhalb, std::max(1.0, A.Breite - links - rechts), std::max(1.0, A.Hoehe - oberhalb - unterhalb) };
    S.Beschnitt = { S.Feld.X - 2, S.Feld.Y - 2, S.Feld.Breite + 4, S.Feld.Hoehe + 4 };
    LegendeOben = S.Feld.Unten() + H * 2.9;
    T = Zeitachse(
        S.Von, S.Bis, S.Feld.Breite, Mass.Breite("00", Pixel, false) + H, Mass.Breite("00:00", Pixel, false) + H);
}

// A long title gets a smaller font, down to 9 pixels, and is shortened only below that.
void Anordnung::Titel()
{
    const double platz = A.Breite - 16;
    int pixel = Pixel;
    while (pixel > 9 && Mass.Breite(S.Titel, pixel, true) > platz)
        --pixel;
    const std::string text = Kuerzen(S.Titel, platz, pixel, true, Mass);
    const double breite = Mass.Breite(text, pixel, true);
    const double hoehe = Mass.Zeilenhoehe(pixel);
    const Rechteck ort { (A.Breite - breite) / 2, (S.Feld.Y - hoehe) / 2, breite, hoehe };
    TextIn(text, ort, Schwarz, true, pixel);
    S.Beschriftungen.push_back({ text, ort });
}

void Anordnung::Gitter()
{
    const Stift gitter { { 225, 225, 225, 255 }, 1, {} };
    const double oberlaenge = Mass.Oberlaenge(Pixel);
    const double mitte = (Mass.Oberlaenge(Pixel) - Mass.Unterlaenge(Pixel)) / 2;
    for (const Achse::Teilstrich &t : T.Teilung) {
        const double x = S.X(t.Wert);
        Strecke({ x, S.Feld.Y }, { x, S.Feld.Unten() }, gitter);
        Text(t.Text, x - Mass.Breite(t.Text, Pixel, false) / 2, S.Feld.Unten() + 4 + oberlaenge, Schwarz);
    }
    for (const Achse::Teilstrich &t : P.Teilung) {
        const double y = Y(t.Wert);
        Strecke({ S.Feld.X, y }, { S.Feld.Rechts(), y }, gitter);
        Text(t.Text, S.Feld.X - 6 - Mass.Breite(t.Text, Pixel, false), y + mitte, Schwarz);
    }
    for (const Achse::Teilstrich &t : M.Teilung)
        Text(t.Text, S.Feld.Rechts() + 6, YMenge(t.Wert) + mitte, Schwarz);
    S.Elemente.push_back(Kasten { S.Feld, { 0, 0, 0, 0 }, { { 90, 90, 90, 255 }, 1, {} } });

    const std::string_view zeit = T.Teilung.size() >= 2 && std::fmod(T.Teilung[1].Wert - T.Teilung[0].Wert, 60.0) != 0
        ? ZeitachseMinuten
        : ZeitachseStunden;
    TextIn(std::string(zeit), { S.Feld.X, S.Feld.Unten() + H * 1.4, S.Feld.Breite, H * 1.4 }, Schwarz);
    const auto senkrecht = [&](double x, const std::string &text) {
        const double breite = Mass.Breite(text, Pixel, false);
        S.Elemente.push_back(
            Textzeile { text, { x + mitte, S.Feld.Y + S.Feld.Hoehe / 2 + breite / 2 }, Pixel, false, Schwarz, true });
    };
    senkrecht(H * 0.9, "Blutalkohol in ‰");
    if (!M.Teilung.empty())
        senkrecht(A.Breite - H * 0.9, "Alkohol in g (M, B)");
}

void Anordnung::Bezugslinien()
{
    for (const Bezugslinie &linie : pegel::Bezugslinien)
        if (linie.Promille <= P.Max)
            Strecke({ S.Feld.X, Y(linie.Promille) }, { S.Feld.Rechts(), Y(linie.Promille) }, Linienstift(linie));
}

// On a raster each column of pixels gets the first, the lowest, the highest and the last of its
// samples, in the order they come: the line covers the same pixels as through every sample.
void Anordnung::Linie(const double *werte, bool menge, Stift stift)
{
    Linienzug zug { {}, std::move(stift), true };
    const auto punkt = [&](int i) {
        const double w = werte[i];
        return Punkt { S.X(i / 10.0), menge ? YMenge(w) : Y(w) };
    };
    if (A.Art == Aufloesung::Voll) {
        zug.Punkte.reserve(static_cast<std::size_t>(IBis - IVon + 1));
        for (int i = IVon; i <= IBis; ++i)
            zug.Punkte.push_back(punkt(i));
    } else {
        zug.Punkte.reserve(static_cast<std::size_t>(S.Feld.Breite * 4 + 8));
        int spalte = 0, erster = 0, tiefster = 0, hoechster = 0, letzter = 0;
        const auto abschliessen = [&] {
            const int folge[] = { erster, std::min(tiefster, hoechster), std::max(tiefster, hoechster), letzter };
            int voriger = -1;
            for (int i : folge)
                if (i != voriger) {
                    zug.Punkte.push_back(punkt(i));
                    voriger = i;
                }
        };
        for (int i = IVon; i <= IBis; ++i) {
            const int s = static_cast<int>(std::floor(S.X(i / 10.0)));
            if (i == IVon || s != spalte) {
                if (i > IVon)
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
    S.Elemente.push_back(std::move(zug));
}

// The comparison from the oldest on, the last calculation last, on top; M and B of the last one only.
void Anordnung::Kurven()
{
    for (const Vergleichskurve &k : A.Kurven) {
        if (k.Ausgeblendet)
            continue;
        const bool aktuell = &k == Letzte;
        const Modellzustand &z = k.Berechnung->Zustand;
        if (aktuell && !M.Teilung.empty()) {
            Stift strich = Kurvenstift(k.Farbe, true);
            strich.Breite = 1.0;
            strich.Muster = { 4, 2 };
            Linie(z.MagenVerlauf.data(), true, strich);
            strich.Muster = { 1, 2 };
            Linie(z.BlutVerlauf.data(), true, strich);
        }
        Linie(z.PromilleVerlauf.data(), false, Kurvenstift(k.Farbe, aktuell));
    }
}

// A dot on the course at the readout and its caption in a white box beside it: above and to the
// right where that is free, otherwise below, or to the left, then farther away step by step.
void Anordnung::Marken()
{
    for (const Marke &marke : Markenliste) {
        if (!marke.Vorhanden || marke.Minute < S.Von || marke.Minute > S.Bis)
            continue;
        const Punkt punkt { S.X(marke.Minute), Y(marke.Promille) };
        S.Elemente.push_back(Kreis { punkt, 4.5, Weiss, { { 20, 20, 20, 255 }, 1.5, {} } });

        const double breite = Mass.Breite(marke.Text, Pixel, false) + 8;
        const double hoehe = H + 4;
        std::vector<Rechteck> orte;
        for (int stufe = 0; stufe < 12; ++stufe) {
            const double abstand = 8 + stufe * (hoehe + 2);
            for (const double links : { punkt.X + 8, punkt.X - 8 - breite }) {
                orte.push_back({ links, punkt.Y - abstand - hoehe, breite, hoehe });
                orte.push_back({ links, punkt.Y + abstand, breite, hoehe });
            }
        }
        const auto frei = std::find_if(orte.begin(), orte.end(), [&](const Rechteck &r) { return Frei(r); });
        Rechteck kasten = frei != orte.end() ? *frei : orte[0];
        if (frei == orte.end()) {
            // Kept inside the plotting area, even where it covers something.
            kasten.X = std::clamp(kasten.X, S.Feld.X + 2, std::max(S.Feld.X + 2, S.Feld.Rechts() - 2 - breite));
            kasten.Y = std::clamp(kasten.Y, S.Feld.Y + 2, std::max(S.Feld.Y + 2, S.Feld.Unten() - 2 - hoehe));
        }
        // A caption placed farther away is tied to its dot by a thin line.
        const Punkt naechster { std::clamp(punkt.X, kasten.X, kasten.Rechts()),
            std::clamp(punkt.Y, kasten.Y, kasten.Unten()) };
        if (std::hypot(naechster.X - punkt.X, naechster.Y - punkt.Y) > 14)
            Strecke(punkt, naechster, { { 120, 120, 120, 255 }, 1, {} });
        S.Elemente.push_back(Kasten { kasten, { 255, 255, 255, 230 }, { { 120, 120, 120, 255 }, 1, {} } });
        TextIn(marke.Text, kasten, Schwarz);
        S.Beschriftungen.push_back({ marke.Text, kasten });
        S.Marken.push_back({ marke.Text, punkt, kasten });
    }
}

// Each caption sits just above its line, at the right end, the left end or in the middle, wherever
// it covers neither a mark's caption nor another line's.
void Anordnung::Linienbeschriftungen()
{
    for (const Bezugslinie &linie : pegel::Bezugslinien) {
        if (linie.Promille > P.Max)
            continue;
        const std::string text(linie.Text);
        const double y = Y(linie.Promille);
        const double breite = Mass.Breite(text, Pixel, false) + 4;
        const double oben = y - H - 1;
        const Rechteck orte[] = {
            { S.Feld.Rechts() - 6 - breite, oben, breite, H },
            { S.Feld.X + 6, oben, breite, H },
            { S.Feld.X + S.Feld.Breite / 2 - breite / 2, oben, breite, H },
            { S.Feld.X + S.Feld.Breite * 0.75 - breite / 2, oben, breite, H },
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

// A click on an entry of an earlier course hides it or shows it again: a hidden one is grey.
void Anordnung::Legende()
{
    const double zeile = H * LegendenZeile;
    double y = LegendeOben;
    for (std::size_t i = 0; i < S.Legende.size(); ++i) {
        Szene::Legendeneintrag &e = S.Legende[i];
        const int spalte = static_cast<int>(i) % LegendeSpalten;
        if (i > 0 && spalte == 0)
            y += zeile;
        const double x = H / 2 + spalte * LegendeSpaltenbreite;
        const double mitte = y + zeile / 2;
        const Vergleichskurve &k = A.Kurven[A.Kurven.size() - 1 - i];
        Stift muster = Kurvenstift(k.Farbe, e.Aktuell);
        if (e.Ausgeblendet)
            muster.Ton = { 190, 190, 190, 255 };
        Strecke({ x, mitte }, { x + Musterbreite, mitte }, muster);
        const std::string text
            = Kuerzen(e.Text, LegendeSpaltenbreite - Musterbreite - 8 - H / 2, Pixel, e.Aktuell, Mass);
        Text(text, x + Musterbreite + 8, y + (zeile - H) / 2 + Mass.Oberlaenge(Pixel),
            e.Ausgeblendet ? Farbe { 140, 140, 140, 255 } : Schwarz, e.Aktuell);
        e.Ort = { x, y, Musterbreite + 8 + Mass.Breite(text, Pixel, e.Aktuell), zeile };
    }
    if (!S.Legende.empty())
        y += zeile;
    for (const std::string &weitere : Weitere) {
        const Rechteck ort { H / 2, y, Mass.Breite(weitere, Pixel, false), H };
        Text(weitere, ort.X, y + Mass.Oberlaenge(Pixel), { 60, 60, 60, 255 });
        S.Beschriftungen.push_back({ weitere, ort });
        y += H * 1.1;
    }
}

Szene Anordnung::Anordnen()
{
    Massnehmen();
    S.Elemente.push_back(Kasten { { 0, 0, A.Breite, A.Hoehe }, Weiss, { {}, 0, {} } });
    Titel();
    Gitter();
    Bezugslinien();
    Kurven();
    Marken();
    Linienbeschriftungen();
    Legende();
    S.Zeitachse = T.Teilung;
    S.Promilleachse = P.Teilung;
    S.Mengenachse = M.Teilung;
    return std::move(S);
}

} // namespace

bool Rechteck::Enthaelt(const Rechteck &r) const
{
    return r.X >= X && r.Y >= Y && r.Rechts() <= Rechts() && r.Unten() <= Unten();
}

bool Rechteck::Schneidet(const Rechteck &r) const
{
    return r.X < Rechts() && X < r.Rechts() && r.Y < Unten() && Y < r.Unten();
}

double Szene::X(double minute) const
{
    return Feld.X + (minute - Von) / (Bis - Von) * Feld.Breite;
}

double Szene::Y(double promille) const
{
    return Feld.Y + (POben - std::clamp(promille, -Grenze, Grenze)) / (POben - PUnten) * Feld.Hoehe;
}

int Szene::ProbeBeiX(double x) const
{
    if (Kurven.empty() || Feld.Breite <= 0 || x < Feld.X || x > Feld.Rechts())
        return -1;
    return ProbeBei(Von + (x - Feld.X) / Feld.Breite * (Bis - Von));
}

const Szene::Legendeneintrag *Szene::EintragBei(Punkt p) const
{
    for (const Legendeneintrag &e : Legende)
        if (p.X >= e.Ort.X && p.X <= e.Ort.Rechts() && p.Y >= e.Ort.Y && p.Y <= e.Ort.Unten())
            return &e;
    return nullptr;
}

Szene SzeneAnordnen(const Szenenauftrag &auftrag, const Textmass &mass)
{
    return Anordnung(auftrag, mass).Anordnen();
}

std::vector<std::string> Ablesezeilen(const Szene &szene, int probe)
{
    if (probe < 0 || szene.Kurven.empty())
        return {};
    std::vector<std::string> zeilen { "Zeit " + AbleseZeit(probe) };
    for (const Szene::Kurve &k : szene.Kurven) {
        const Ablesung a = Ablesen(*k.Berechnung, probe);
        std::string zeile = k.Name + ": P " + a.Promille + " ‰";
        if (k.Mengen)
            zeile += ", M " + a.Magen + " g, B " + a.Blut + " g";
        zeilen.push_back(std::move(zeile));
    }
    return zeilen;
}

std::vector<Element> Ablesebild(const Szene &szene, int probe, const Textmass &mass)
{
    const std::vector<std::string> zeilen = Ablesezeilen(szene, probe);
    if (zeilen.empty())
        return {};
    const int pixel
        = static_cast<int>(std::clamp(std::round(std::min(szene.Hoehe / 40.0, szene.Breite / 62.0)), 10.0, 15.0));
    const double h = mass.Zeilenhoehe(pixel);
    const double x = std::round(szene.X(probe / 10.0)) + 0.5;
    std::vector<Element> bild;
    bild.push_back(
        Linienzug { { { x, szene.Feld.Y }, { x, szene.Feld.Unten() } }, { { 40, 40, 40, 255 }, 1, {} }, false });
    double breite = 0;
    for (std::size_t i = 0; i < zeilen.size(); ++i)
        breite = std::max(breite, mass.Breite(zeilen[i], pixel, i == 0));
    breite += 12;
    const double hoehe = static_cast<double>(zeilen.size()) * h + 8;
    double links = x + 10;
    if (links + breite > szene.Breite - 2)
        links = std::max(2.0, x - 10 - breite);
    bild.push_back(Kasten {
        { links, szene.Feld.Y + 6, breite, hoehe }, { 255, 255, 235, 240 }, { { 120, 120, 120, 255 }, 1, {} } });
    for (std::size_t i = 0; i < zeilen.size(); ++i)
        bild.push_back(Textzeile { zeilen[i],
            { links + 6, szene.Feld.Y + 10 + static_cast<double>(i) * h + mass.Oberlaenge(pixel) }, pixel, i == 0,
            Schwarz, false });
    return bild;
}

} // namespace pegel
