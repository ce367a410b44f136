/*
 * Turns a request with courses, time window and picture size into a finished Szene of pixel-placed
 * elements, and answers questions about that scene afterwards. SzeneAnordnen builds one Anordnung,
 * whose Massnehmen first fixes font, axes, legend wrapping and plotting area; the drawing steps
 * then append to S.Elemente, so their order is the drawing order. Texts that must not collide are
 * entered in S.Beschriftungen as they are placed, and later captions give way to them. The free
 * functions and the methods of Szene only read the result: they map between minutes and pixels,
 * find legend entries, and produce the reading at a sample and the spoken description.
 */
#include "verlauf/Szene.h"

#include "model/Sicherheitshinweis.h"
#include "verlauf/Szenenbau.h"
#include "verlauf/Verlaufstexte.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace pegel {

namespace {

// Builds a single scene and is then spent, because Anordnen moves S out. The inheritance is
// private, so a caller sees only the constructor and Anordnen.
class Anordnung : Szenenbau {
public:
    Anordnung(const Szenenauftrag &auftrag, const Textmass &mass)
        : Szenenbau(mass)
        , A(auftrag)
    { }

    Szene Anordnen();

private:
    double Y(double promille) const { return S.Y(promille); }
    // Places grams on the right axis as S.Y places promille on the left one. It divides by the
    // span of M, so it may be called only once Massnehmen has set M, which callers check through
    // M.Teilung.
    double YMenge(double gramm) const
    {
        return S.Feld.Y + (M.Max - std::clamp(gramm, -Grenze, Grenze)) / (M.Max - M.Min) * S.Feld.Hoehe;
    }

    void Massnehmen();
    void Gitter();
    void Kurven();
    void Linie(const double *werte, bool menge, Stift stift);
    void Marken();
    void Legende();

    // Held by reference: the request must outlive this object, and Letzte points into its Kurven.
    const Szenenauftrag &A;
    const Vergleichskurve *Letzte = nullptr;
    Achse P; // promille, left
    Achse M; // grams, right
    Achse T; // minutes
    int IVon = 0; // first and last sample shown
    int IBis = AnzahlSchritte;
    std::vector<std::string> Weitere; // lines of the legend below its courses, wrapped
    int LegendeSpalten = 1;
    double LegendeSpaltenbreite = 0;
    double LegendeOben = 0;
    // Filled while measuring, not while drawing, because the reasons for absent marks become notes
    // that take up height.
    std::vector<Marke> Markenliste;
    std::size_t BandVon = 1; // the band's minutes shown; none while BandVon > BandBis
    std::size_t BandBis = 0;
    bool Gebaendert() const { return BandVon <= BandBis; }
};

// Fixes everything the drawing steps rely on. The order is forced: the font size gives all text
// widths, the values give the two vertical axes, their labels give the side margins, the wrapped
// legend and notes give the bottom margin, and only the plotting area left over tells how many
// time ticks fit.
void Anordnung::Massnehmen()
{
    S.Breite = A.Breite;
    S.Hoehe = A.Hoehe;
    S.Von = std::clamp(A.Von, 0.0, AnzahlSchritte / 10.0);
    S.Bis = std::clamp(A.Bis, S.Von + 1.0, AnzahlSchritte / 10.0);
    if (S.Bis - S.Von < 1.0)
        S.Von = S.Bis - 1.0;
    // Samples lie a tenth of a minute apart. Rounding outwards takes in the sample at or just
    // beyond each edge, so a line reaches the border: 12.34 to 20.01 minutes gives samples 123 to
    // 201.
    IVon = std::max(0, static_cast<int>(std::floor(S.Von * 10)));
    IBis = std::min(AnzahlSchritte, static_cast<int>(std::ceil(S.Bis * 10)));
    Pixel = Schriftpixel(A.Breite, A.Hoehe);
    H = Mass.Zeilenhoehe(Pixel);

    Letzte = A.Kurven.empty() ? nullptr : &A.Kurven.back();
    if (Letzte) {
        S.Titel = Bildtitel(*Letzte->Berechnung);
        // The qualification is needed, as the plain name would find this class's own method; the
        // same holds for pegel::Bezugslinien below.
        for (const Marke &m : pegel::Marken(*Letzte->Berechnung))
            Markenliste.push_back(m);
    } else {
        S.Titel = "Blutalkoholverlauf";
    }

    // The concentration axis fits the courses shown in the time shown, from 0 (or below, for a
    // negative course) at least up to the next reference line above the highest sample.
    double unten = 0.0, oben = 0.0;
    // Hidden courses do not count, so hiding a high one lets the axis zoom in on the rest.
    // Clamping to Grenze keeps a runaway value from flattening everything else.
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
    if (Letzte && A.Band && !A.Band->Band.empty()) {
        // The band's minutes in the time shown.
        BandVon = static_cast<std::size_t>(std::max(0.0, std::floor(S.Von)));
        // Indices are taken as minutes, which relies on the band starting at 0. If the band ends
        // before the window begins, BandBis stays below BandVon and Gebaendert() is false.
        BandBis = std::min(A.Band->Band.size() - 1, static_cast<std::size_t>(std::ceil(S.Bis)));
        for (std::size_t m = BandVon; m <= BandBis; ++m)
            oben = std::max(oben, std::min(A.Band->Band[m].back(), Grenze));
    }
    // Stops at the first entry above oben, so the table's order decides which line is taken. It
    // also gives the axis a span when there are no courses or only zeros, where oben would still
    // be 0.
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
        // Starting at 1 g keeps the axis from collapsing when both courses are zero throughout.
        // Without amounts M keeps its empty Teilung, which the drawing steps use as the sign that
        // there is no right axis.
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
    // Room for the line sample, the gap of 8 after it and one line height between columns.
    eintrag += Musterbreite + 8 + H;
    const double legendenbreite = A.Breite - H;
    const int eintraege = static_cast<int>(S.Legende.size());
    // With 780 pixels and a widest entry of 250, three columns of 260 fit, and 7 entries take (7 +
    // 2) / 3 = 3 rows. Two entries would get only two columns, of 390 each.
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
    if (Gebaendert())
        S.Hinweise.insert(S.Hinweise.end(), A.Bandzeilen.begin(), A.Bandzeilen.end());
    S.Hinweise.push_back(std::string(Sicherheitshinweis::Kurz));
    // S.Hinweise keeps each note whole for the description, while Weitere holds the wrapped lines
    // that are drawn and counted for the height.
    for (const std::string &hinweis : S.Hinweise)
        for (std::string &zeile : Umbrechen(hinweis, legendenbreite, Pixel, Mass))
            Weitere.push_back(std::move(zeile));

    double breitesteZahl = 0;
    for (const Achse::Teilstrich &t : P.Teilung)
        breitesteZahl = std::max(breitesteZahl, Mass.Breite(t.Text, Pixel, false));
    double breitesteMenge = 0;
    for (const Achse::Teilstrich &t : M.Teilung)
        breitesteMenge = std::max(breitesteMenge, Mass.Breite(t.Text, Pixel, false));

    // These margins mirror the offsets used when drawing: 2.9 line heights for tick labels and
    // time title, LegendenZeile per legend row and 1.1 per note line. Change them together with
    // Gitter, Legende and Hinweiszeilen, or texts will overlap or run out of the picture.
    const double oberhalb = H * 2.0;
    const double unterhalb
        = H * 2.9 + zeilen * H * LegendenZeile + static_cast<double>(Weitere.size()) * H * 1.1 + H * 0.4;
    const double links = H * 2.0 + breitesteZahl + 6;
    const double rechts = mengen ? H * 2.0 + breitesteMenge + 6 : H * 1.2;
    // At least one pixel each way, so that a very small picture does not lead to a division by
    // zero in ProbeBeiX or to a negative size.
    S.Feld
        = { links, oberhalb, std::max(1.0, A.Breite - links - rechts), std::max(1.0, A.Hoehe - oberhalb - unterhalb) };
    // Two pixels wider on each side, so that a thick line running along the edge is not cut to
    // half its width.
    S.Beschnitt = { S.Feld.X - 2, S.Feld.Y - 2, S.Feld.Breite + 4, S.Feld.Hoehe + 4 };
    LegendeOben = S.Feld.Unten() + H * 2.9;
    T = Zeitachse(
        S.Von, S.Bis, S.Feld.Breite, Mass.Breite("00", Pixel, false) + H, Mass.Breite("00:00", Pixel, false) + H);
}

// Draws the grid, the tick labels, the frame and the axis titles. It comes before the courses so
// that they lie on top.
void Anordnung::Gitter()
{
    const Stift gitter { { 225, 225, 225, 255 }, 1, {} };
    const double oberlaenge = Mass.Oberlaenge(Pixel);
    // Moves the baseline down so that the text is centred on its tick: with 10 pixels above the
    // baseline and 3 below, the shift is 3.5 and the text reaches 6.5 to either side.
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
    // The transparent filling leaves the grid visible; the frame comes after it and covers the
    // ends of its lines.
    S.Elemente.push_back(Kasten { S.Feld, { 0, 0, 0, 0 }, { { 90, 90, 90, 255 }, 1, {} } });

    // The title follows the tick distance: ticks at 0 and 30 call for hours and minutes, ticks at
    // 0 and 120 for hours alone.
    const std::string_view zeit = T.Teilung.size() >= 2 && std::fmod(T.Teilung[1].Wert - T.Teilung[0].Wert, 60.0) != 0
        ? ZeitachseMinuten
        : ZeitachseStunden;
    TextIn(std::string(zeit), { S.Feld.X, S.Feld.Unten() + H * 1.4, S.Feld.Breite, H * 1.4 }, Schwarz);
    Senkrecht(H * 0.9, "Blutalkohol in ‰");
    if (!M.Teilung.empty())
        Senkrecht(A.Breite - H * 0.9, "Alkohol in g (M, B)");
}

// Adds samples IVon to IBis as one polyline, on the gram axis if menge is set, otherwise on the
// promille axis. Clipping is needed because the first and last sample may lie just outside the
// window.
void Anordnung::Linie(const double *werte, bool menge, Stift stift)
{
    std::vector<Punkt> punkte = Kurvenpunkte(werte, IVon, IBis, A.Art, [&](int i, double w) {
        return Punkt { S.X(i / 10.0), menge ? YMenge(w) : Y(w) };
    });
    Linienzug &zug = Neu<Linienzug>();
    zug.Punkte = std::move(punkte);
    zug.Strich = std::move(stift);
    zug.Beschnitten = true;
}

// The comparison from the oldest on, the last calculation last, on top; M and B of the last one only.
void Anordnung::Kurven()
{
    // The band goes first so that its filling does not cover any course.
    if (Gebaendert()) {
        Bandflaechen(*A.Band, BandVon, BandBis, Letzte->Farbe);
        UngunstigerVerlauf(*A.Band, BandVon, BandBis, Letzte->Farbe);
    }
    for (const Vergleichskurve &k : A.Kurven) {
        if (k.Ausgeblendet)
            continue;
        // The last calculation is recognised by its address in A.Kurven, which is why the loop
        // must run over references and not copies.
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
        // A mark outside the window is skipped without a note; one that does not exist has already
        // put its reason among the notes.
        if (!marke.Vorhanden || marke.Minute < S.Von || marke.Minute > S.Bis)
            continue;
        const Punkt punkt { S.X(marke.Minute), Y(marke.Promille) };
        S.Elemente.push_back(Kreis { punkt, 4.5, Weiss, { { 20, 20, 20, 255 }, 1.5, {} } });

        const double breite = Mass.Breite(marke.Text, Pixel, false) + 8;
        const double hoehe = H + 4;
        std::vector<Rechteck> orte;
        // Yields 48 places, nearest first; in each step right above, right below, left above, left
        // below. With a box 18 pixels high the vertical gap is 8, then 28, then 48.
        for (int stufe = 0; stufe < 12; ++stufe) {
            const double abstand = 8 + stufe * (hoehe + 2);
            for (const double links : { punkt.X + 8, punkt.X - 8 - breite }) {
                orte.push_back({ links, punkt.Y - abstand - hoehe, breite, hoehe });
                orte.push_back({ links, punkt.Y + abstand, breite, hoehe });
            }
        }
        // Frei compares with captions already placed, not with courses, so a box may cover part of
        // a line. Earlier marks in the list get the better places.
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
        // A box in the first step is 8 pixels away both ways, about 11.3 in all, and gets no line;
        // in the second, at 8 and 28, the distance is about 29 and the line is drawn.
        if (std::hypot(naechster.X - punkt.X, naechster.Y - punkt.Y) > 14)
            Strecke(punkt, naechster, { { 120, 120, 120, 255 }, 1, {} });
        S.Elemente.push_back(Kasten { kasten, { 255, 255, 255, 230 }, { { 120, 120, 120, 255 }, 1, {} } });
        TextIn(marke.Text, kasten, Schwarz);
        // Reserves the place, so that later marks and the captions of the reference lines avoid
        // it.
        S.Beschriftungen.push_back({ marke.Text, kasten });
        S.Marken.push_back({ marke.Text, punkt, kasten });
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
        // The legend runs from the newest course back, the request from the oldest on, hence the
        // mirrored index.
        const Vergleichskurve &k = A.Kurven[A.Kurven.size() - 1 - i];
        Stift muster = Kurvenstift(k.Farbe, e.Aktuell);
        if (e.Ausgeblendet)
            muster.Ton = { 190, 190, 190, 255 };
        Strecke({ x, mitte }, { x + Musterbreite, mitte }, muster);
        // Cuts only when the widest entry does not fit even a single column; otherwise a column is
        // at least as wide as that entry.
        const std::string text
            = Kuerzen(e.Text, LegendeSpaltenbreite - Musterbreite - 8 - H / 2, Pixel, e.Aktuell, Mass);
        Text(text, x + Musterbreite + 8, y + (zeile - H) / 2 + Mass.Oberlaenge(Pixel),
            e.Ausgeblendet ? Farbe { 140, 140, 140, 255 } : Schwarz, e.Aktuell);
        // The area that EintragBei tests for clicks: the line sample and the text as actually
        // drawn, over the full row height.
        e.Ort = { x, y, Musterbreite + 8 + Mass.Breite(text, Pixel, e.Aktuell), zeile };
    }
    // Steps past the last row, which the loop leaves y standing on; an empty legend takes no row.
    if (!S.Legende.empty())
        y += zeile;
    Hinweiszeilen(Weitere, y);
}

// Runs the steps in their fixed order: the white background must come first, and the marks before
// the line captions, so that a mark's caption has first choice of place. S is a member, so it is
// moved out explicitly, and a second call would start from an emptied scene.
Szene Anordnung::Anordnen()
{
    Massnehmen();
    S.Elemente.push_back(Kasten { { 0, 0, A.Breite, A.Hoehe }, Weiss, { {}, 0, {} } });
    Titel();
    Gitter();
    Bezugslinien(P.Max);
    Kurven();
    Marken();
    Linienbeschriftungen(P.Max);
    Legende();
    S.Zeitachse = T.Teilung;
    S.Promilleachse = P.Teilung;
    S.Mengenachse = M.Teilung;
    return std::move(S);
}

} // namespace

// Shared edges count as inside.
bool Rechteck::Enthaelt(const Rechteck &r) const
{
    return r.X >= X && r.Y >= Y && r.Rechts() <= Rechts() && r.Unten() <= Unten();
}

// The comparisons are strict, so rectangles that only touch do not overlap: one from 0 to 10 and
// one from 10 to 20 may stand side by side.
bool Rechteck::Schneidet(const Rechteck &r) const
{
    return r.X < Rechts() && X < r.Rechts() && r.Y < Unten() && Y < r.Unten();
}

// Linear and not clamped, so a minute outside the window lands outside Feld. With 60 to 180
// minutes on 600 pixels from x = 50, minute 90 gives 50 + 30 / 120 * 600 = 200.
double Szene::X(double minute) const
{
    return Feld.X + (minute - Von) / (Bis - Von) * Feld.Breite;
}

// Pixels count downwards, so the distance is measured from POben. For an axis from 0 to 1 on 400
// pixels from y = 30, 0.5 gives 230. Values beyond the axis lie outside Feld and are left to
// clipping.
double Szene::Y(double promille) const
{
    return Feld.Y + (POben - std::clamp(promille, -Grenze, Grenze)) / (POben - PUnten) * Feld.Hoehe;
}

// The inverse of X(). Without drawn courses there is nothing to read, so that also gives -1.
int Szene::ProbeBeiX(double x) const
{
    if (Kurven.empty() || Feld.Breite <= 0 || x < Feld.X || x > Feld.Rechts())
        return -1;
    return ProbeBei(Von + (x - Feld.X) / Feld.Breite * (Bis - Von));
}

// The pointer refers into Legende and is valid only while that list is unchanged. Hidden entries
// are found too.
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
    // A probe of -1 from ProbeBeiX may be passed on directly: it gives no lines, and Ablesebild
    // then draws nothing.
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
    const int pixel = Schriftpixel(szene.Breite, szene.Hoehe);
    const double h = mass.Zeilenhoehe(pixel);
    // The half pixel puts a line one pixel wide on exactly one column: 200.3 becomes 200.5, which
    // covers 200 to 201.
    const double x = std::round(szene.X(probe / 10.0)) + 0.5;
    std::vector<Element> bild;
    bild.push_back(
        Linienzug { { { x, szene.Feld.Y }, { x, szene.Feld.Unten() } }, { { 40, 40, 40, 255 }, 1, {} }, false });
    double breite = 0;
    // The first line, the time, is drawn bold and must be measured bold as well.
    for (std::size_t i = 0; i < zeilen.size(); ++i)
        breite = std::max(breite, mass.Breite(zeilen[i], pixel, i == 0));
    breite += 12;
    const double hoehe = static_cast<double>(zeilen.size()) * h + 8;
    double links = x + 10;
    // Moves the box to the left of the line when it would pass the right edge: at x = 700.5 with a
    // width of 150 in a picture of 800, 860.5 exceeds 798, so it starts at 540.5.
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

// Uses the full legend texts and the unwrapped notes, so nothing shortened for the picture is lost
// here.
std::string Beschreibung(const Szene &szene)
{
    std::string text;
    const auto anfuegen = [&](const std::string &teil) { text += (text.empty() ? "" : "; ") + teil; };
    for (const Szene::Legendeneintrag &e : szene.Legende)
        anfuegen(e.Text);
    for (const Szene::Markenplatz &m : szene.Marken)
        anfuegen(m.Text);
    for (const std::string &h : szene.Hinweise)
        anfuegen(h);
    return text;
}

} // namespace pegel
