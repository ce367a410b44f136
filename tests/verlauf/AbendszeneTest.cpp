/*
 * Checks the pictures drawn of an evening's blood alcohol as data, by taking apart the scene that
 * the layout functions return. The helpers build a scenario, compute its course and wrap it as a
 * curve; a test puts curves and extras such as a band, measured values or a bracket into an
 * Abendszenenauftrag, has it laid out and searches the scene's elements, captions, legend and
 * notes. The last entry of Kurven is the current scenario, so the order in which a test adds
 * curves matters. Expected positions mostly come from the scene's own X and Y mappings, which
 * leaves the layout free to move its margins. The last test carries a scene on into SVG text.
 */
#include "verlauf/Abendszene.h"

#include "model/Sicherheitshinweis.h"
#include "tests/werkstatt/Werkstatthilfen.h"
#include "verlauf/Mindestmass.h"
#include "verlauf/SvgSchreiber.h"
#include "verlauf/Szenenbau.h"
#include "verlauf/Verlaufstexte.h"
#include "werkstatt/Anpassung.h"
#include "werkstatt/Eingabe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace pegel {
namespace {

using test::GrammGetraenk;
using test::VolumenGetraenk;

// Minutes since midnight of the first day, so times after midnight need tag = 1 to stay in order:
// Uhr(23, 30) is 1410 and Uhr(0, 30, 1) is 1470, while Uhr(0, 30) would be 30 and lie before the
// evening.
constexpr std::int32_t Uhr(int h, int m, int tag = 0)
{
    return tag * 24 * 60 + h * 60 + m;
}

// Computes the course from the same scenario that describes the curve, so the two cannot disagree.
// farbe is the colour number that the tests later hand to Kurvenfarbe.
Abendkurve Kurve(const Szenario &s, int farbe = 0)
{
    return AbendkurveBilden(s, std::make_shared<const Abendverlauf>(AbendBerechnen(s)), farbe);
}

// Fields not set here keep the defaults of Szenario, so a test states just what it depends on.
Szenario Abend(std::string name, std::vector<Getraenk> getraenke, double gewicht = 70)
{
    Szenario s;
    s.Name = std::move(name);
    s.Gewicht = gewicht;
    s.Getraenke = std::move(getraenke);
    return s;
}

// An evening from 22:00 over midnight, with measured values in blood, serum and breath.
Szenario Messabend()
{
    Szenario s = Abend("Messabend",
        { VolumenGetraenk(Uhr(22, 0), 30, 500, 5), VolumenGetraenk(Uhr(22, 40), 20, 500, 5),
            VolumenGetraenk(Uhr(23, 30), 5, 40, 40) });
    // In order of time; the last two values lie after midnight and therefore carry day 1, at
    // minutes 1470 and 1540.
    s.Messwerte = { { Uhr(22, 50), 0.21, Messart::Blut }, { Uhr(23, 45), 0.52, Messart::Serum },
        { Uhr(0, 30, 1), 0.18, Messart::Atem }, { Uhr(1, 40, 1), 0.25, Messart::Blut } };
    return s;
}

// Collects the elements of one kind in drawing order, which several tests rely on when they index
// the result. The pointers lead into s.Elemente, so the scene must be a named object that outlives
// them; a temporary would leave them dangling.
template <class T> std::vector<const T *> Alle(const Szene &s)
{
    std::vector<const T *> alle;
    for (const Element &e : s.Elemente)
        if (const auto *t = std::get_if<T>(&e))
            alle.push_back(t);
    return alle;
}

// An absolute tolerance for coordinates that the test reaches by other arithmetic than the layout,
// where the last bits may differ. Where both sides use the same mapping, the tests compare
// exactly.
bool Nahe(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

// Every caption keeps apart from every other and stays in the picture; so do the time axis's numbers.
void TexteGetrennt(const Szene &s)
{
    const Rechteck bild { 0, 0, s.Breite, s.Hoehe };
    const auto &platz = s.Beschriftungen;
    // With j < i each pair is compared once and no caption is compared with itself.
    for (std::size_t i = 0; i < platz.size(); ++i) {
        EXPECT_TRUE(bild.Enthaelt(platz[i].Ort)) << platz[i].Text;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(platz[i].Ort.Schneidet(platz[j].Ort)) << platz[i].Text << " über " << platz[j].Text;
    }
    // The axis numbers are looked up among the drawn texts: the wording must match a tick and the
    // place must be more than 8 below the lower of the two panels. The maximum makes this work
    // with and without a residual panel, and the place keeps out an equal text inside the picture.
    std::vector<const Textzeile *> zahlen;
    for (const Textzeile *t : Alle<Textzeile>(s))
        if (std::any_of(s.Zeitachse.begin(), s.Zeitachse.end(), [&](const auto &z) { return z.Text == t->Text; })
            && t->Ort.Y > std::max(s.Feld.Unten(), s.Restfeld.Unten()) + 8)
            zahlen.push_back(t);
    // A missing or doubled number shows up here. The assertion leaves just this helper; the
    // calling test goes on.
    ASSERT_EQ(zahlen.size(), s.Zeitachse.size());
    for (const Textzeile *t : zahlen) {
        EXPECT_GE(t->Ort.X, 0) << t->Text;
        EXPECT_LE(t->Ort.X + Schriftmass().Breite(t->Text, t->Pixel, false), s.Breite) << t->Text;
    }
    // Compares neighbours, which is enough because the numbers are drawn from left to right: each
    // must end before the next begins. The width is measured at the pixel size the text is drawn
    // in.
    for (std::size_t i = 1; i < zahlen.size(); ++i)
        EXPECT_LT(zahlen[i - 1]->Ort.X + Schriftmass().Breite(zahlen[i - 1]->Text, zahlen[i - 1]->Pixel, false),
            zahlen[i]->Ort.X)
            << zahlen[i - 1]->Text << " über " << zahlen[i]->Text;
}

// The clock axis: each tick a clock time as the readouts write them, a later day marked, on round
// steps that divide a day, inside the time shown, for evenings from half an hour to two days.
TEST(Abendszene, UhrzeitachseUeberMitternacht)
{
    struct Fall {
        const char *Name;
        Szenario S;
    };
    // The first evening is a one-minute drink ten minutes before midnight, so even the shortest
    // time shown has to cope with the change of day. The last one starts its second drink 24 hours
    // after the first.
    const Fall faelle[] = {
        { "ein Schnaps", Abend("Schnaps", { VolumenGetraenk(Uhr(23, 50), 1, 20, 40) }) },
        { "über Mitternacht", Messabend() },
        { "zehn Getränke", test::Zehnerabend() },
        { "zwei Tage", Abend("lang", { GrammGetraenk(Uhr(18, 0), 600, 200), GrammGetraenk(Uhr(18, 0, 1), 30, 100) }) },
    };
    for (const Fall &fall : faelle)
        for (const auto &[breite, hoehe] : { std::pair { 800.0, 500.0 }, std::pair { 480.0, 360.0 } }) {
            SCOPED_TRACE(std::string(fall.Name) + " bei " + std::to_string(breite));
            Abendszenenauftrag a;
            a.Kurven = { Kurve(fall.S) };
            a.Breite = breite;
            a.Hoehe = hoehe;
            const Szene s = AbendszeneAnordnen(a);
            const Abendverlauf &v = *a.Kurven[0].Verlauf;
            EXPECT_EQ(s.Von, v.Beginn);
            // The course holds ten values a minute, the first at Beginn: 301 values reach 300 / 10
            // = 30 minutes on. The axis may end later than the course but must not cut it off.
            EXPECT_GE(s.Bis, v.Beginn + static_cast<double>(v.Promille.size() - 1) / 10.0);
            EXPECT_GE(s.Bis - s.Von, 30.0);
            // The step is read from the first two ticks, so there have to be two before they are
            // accessed.
            ASSERT_GE(s.Zeitachse.size(), 2u);
            const double schritt = s.Zeitachse[1].Wert - s.Zeitachse[0].Wert;
            // A step that divides 1440 hits the same clock times every day: 60 leaves no
            // remainder, 50 would leave 40.
            EXPECT_EQ(std::fmod(24 * 60, schritt), 0.0) << schritt;
            for (const Szene::Teilstrich &t : s.Zeitachse) {
                EXPECT_GE(t.Wert, s.Von);
                EXPECT_LE(t.Wert, s.Bis);
                // Ticks are multiples of the step counted from midnight, not from the start of
                // drinking, so an evening that starts at 23:50 still gets round times.
                EXPECT_EQ(std::fmod(t.Wert, schritt), 0.0);
                EXPECT_EQ(t.Text, Uhrzeit(static_cast<std::int32_t>(t.Wert)));
                // The mark has to appear exactly from minute 1440 on: 1439 is 23:59 without it,
                // 1440 is 00:00 with it.
                EXPECT_EQ(t.Text.find("(+") != std::string::npos, t.Wert >= 24 * 60) << t.Text;
            }
            TexteGetrennt(s);
        }
}

// Each drink is a bar from its start to its end at the foot of the plotting area, in its scenario's
// colour; the bars of two scenarios lie in two rows.
TEST(Abendszene, BalkenDerGetraenke)
{
    const Szenario zehn = test::Zehnerabend();
    const Szenario frueh = Abend("früh", { GrammGetraenk(Uhr(18, 0), 60, 30), GrammGetraenk(Uhr(18, 30), 1, 8) });
    Abendszenenauftrag a;
    // The evening with ten drinks comes last and is thus the current one, although its colour
    // number is 0 and the other's is 1.
    a.Kurven = { Kurve(frueh, 1), Kurve(zehn, 0) };
    const Szene s = AbendszeneAnordnen(a);
    std::vector<const Kasten *> balken;
    // Boxes carry no label saying what they stand for, so the bars are told from other boxes by
    // shape and place: less than 6 high, within the lowest 20 of the plotting area and not
    // reaching below it. A change to the bars' height or rows has to fit these limits.
    for (const Kasten *k : Alle<Kasten>(s))
        if (k->Ort.Unten() <= s.Feld.Unten() && k->Ort.Y > s.Feld.Unten() - 20 && k->Ort.Hoehe < 6)
            balken.push_back(k);
    ASSERT_EQ(balken.size(), zehn.Getraenke.size() + frueh.Getraenke.size());
    double reiheAktuell = 0;
    for (std::size_t i = 0; i < balken.size(); ++i) {
        // The current scenario's bars come first, although its curve is last in the job; the index
        // of the other scenario's drinks therefore starts after them.
        const bool aktuell = i < zehn.Getraenke.size();
        const Getraenk &g = aktuell ? zehn.Getraenke[i] : frueh.Getraenke[i - zehn.Getraenke.size()];
        SCOPED_TRACE(i);
        EXPECT_NEAR(balken[i]->Ort.X, s.X(g.Beginn), 1e-9);
        // A bar is at least 2 wide, so that a drink of one minute, like the one at 18:30, stays
        // visible where the time scale would make it thinner.
        EXPECT_NEAR(balken[i]->Ort.Rechts(), std::max(s.X(g.Beginn + g.Dauer), s.X(g.Beginn) + 2), 1e-9);
        const Farbe f = balken[i]->Fuellung;
        // Compares red, green and blue and leaves the opacity out, so a bar may be more or less
        // transparent than its curve.
        const Farbe erwartet = Kurvenfarbe(aktuell ? 0 : 1, aktuell);
        EXPECT_EQ(std::tuple(f.R, f.G, f.B), std::tuple(erwartet.R, erwartet.G, erwartet.B));
        // Works because the current bars are visited first and leave their row behind. Y grows
        // downwards, so the smaller Y puts the other scenario's row above.
        if (aktuell)
            reiheAktuell = balken[i]->Ort.Y;
        else
            EXPECT_LT(balken[i]->Ort.Y, reiheAktuell);
    }
}

// The band lies behind the course: the outer area from the 95th percentile down to the 5th, the
// inner one from the 75th to the 25th, each minute at its x; the unfavourable case is the 95th
// percentile's line, named in the legend and explained below it.
TEST(Abendszene, BandUndUngunstigerFall)
{
    const Szenario s = Messabend();
    Streuungseinstellung e;
    e.Laeufe = 200;
    Abendszenenauftrag a;
    a.Kurven = { Kurve(s, 2) };
    a.Band = std::make_shared<const Streuungsergebnis>(StreuungBerechnen(s, e));
    a.Ungunstig = true;
    const Szene szene = AbendszeneAnordnen(a);
    const Streuungsergebnis &b = *a.Band;
    const auto flaechen = Alle<Flaeche>(szene);
    ASSERT_EQ(flaechen.size(), 2u);
    // The band ends when the unfavourable case is sober.
    const std::size_t n = flaechen[0]->Punkte.size() / 2;
    ASSERT_LE(n, b.Band.size());
    // The time may be absent, so it is asserted before the next line dereferences it.
    ASSERT_TRUE(b.T000.Perzentil[Ungunstig]);
    // One point a minute from the band's start, so the last of n points lies n - 1 minutes on: 601
    // points end 600 minutes after Beginn.
    EXPECT_EQ(b.Beginn + static_cast<double>(n - 1), *b.T000.Perzentil[Ungunstig]);
    EXPECT_LT(b.Band[n - 1][Ungunstig], 0.01);
    // Positions of the upper and lower edge among a minute's percentiles, which are stored in
    // ascending order: 4 and 0 bound the outer area, 3 and 1 the inner one.
    const std::pair<std::size_t, std::size_t> raender[] = { { 4, 0 }, { 3, 1 } };
    for (std::size_t f = 0; f < 2; ++f) {
        SCOPED_TRACE(f);
        const auto &punkte = flaechen[f]->Punkte;
        ASSERT_EQ(punkte.size(), 2 * n);
        for (std::size_t m = 0; m < n; ++m) {
            const Punkt &oben = punkte[m];
            // The outline runs forwards along the upper edge and back along the lower one, so the
            // partner of point m is counted from the end. With n = 3, minute 0 pairs points 0 and
            // 5, minute 2 pairs points 2 and 3.
            const Punkt &unten = punkte[2 * n - 1 - m];
            EXPECT_EQ(oben.X, szene.X(b.Beginn + static_cast<double>(m)));
            EXPECT_EQ(unten.X, oben.X);
            EXPECT_EQ(oben.Y, szene.Y(b.Band[m][raender[f].first]));
            EXPECT_EQ(unten.Y, szene.Y(b.Band[m][raender[f].second]));
            // Equality is allowed, since percentiles may coincide in a minute; a greater value
            // would mean that the edges cross.
            EXPECT_LE(oben.Y, unten.Y) << "Minute " << m;
        }
    }
    // The band comes before every course in the drawing order.
    const auto erste = [&](auto passt) {
        // Gives the position of the first match, or the number of elements if there is none.
        // Without a band the comparison below therefore fails instead of passing unnoticed.
        return std::find_if(szene.Elemente.begin(), szene.Elemente.end(), passt) - szene.Elemente.begin();
    };
    EXPECT_LT(
        erste([](const Element &el) { return std::holds_alternative<Flaeche>(el); }), erste([](const Element &el) {
            return std::holds_alternative<Linienzug>(el) && std::get<Linienzug>(el).Beschnitten;
        }));
    // Clipping to the plotting area tells the courses from the other lines of the scene. The
    // scenario's own course is drawn first, the unfavourable case second.
    std::vector<const Linienzug *> linien;
    for (const Linienzug *z : Alle<Linienzug>(szene))
        if (z->Beschnitten)
            linien.push_back(z);
    ASSERT_EQ(linien.size(), 2u);
    ASSERT_EQ(linien[1]->Punkte.size(), n);
    for (std::size_t m = 0; m < n; m += 7)
        EXPECT_EQ(linien[1]->Punkte[m].Y, szene.Y(b.Band[m][Ungunstig]));
    // The dash pattern sets the unfavourable case apart from a computed course; the test with nine
    // scenarios sorts the lines by it.
    EXPECT_FALSE(linien[1]->Strich.Muster.empty());
    const auto text = [&](std::string_view t) {
        return std::count_if(szene.Beschriftungen.begin(), szene.Beschriftungen.end(),
            [&](const Szene::Platz &p) { return p.Text.find(t) != std::string::npos; });
    };
    EXPECT_EQ(text("Ungünstiger Fall (95. Perzentil)"), 1);
    EXPECT_EQ(text("5.–95. Perzentil"), 1);
    ASSERT_EQ(szene.Hinweise.size(), 3u);
    EXPECT_EQ(szene.Hinweise[0], Streuungstexte::Grenzen);
    EXPECT_EQ(szene.Hinweise[1], Streuungstexte::Legende);
    EXPECT_EQ(szene.Hinweise[2], Sicherheitshinweis::Kurz);
    TexteGetrennt(szene);

    // The same job without the unfavourable case, the band still in place: one clipped line
    // remains and one note fewer.
    a.Ungunstig = false;
    const Szene ohne = AbendszeneAnordnen(a);
    EXPECT_EQ(std::count_if(ohne.Elemente.begin(), ohne.Elemente.end(),
                  [](const Element &el) {
                      return std::holds_alternative<Linienzug>(el) && std::get<Linienzug>(el).Beschnitten;
                  }),
        1);
    EXPECT_EQ(ohne.Hinweise.size(), 2u);
}

// Each measured value is a point at its time and its blood value; its residual, measured − model as
// the fit computes it, is a point in the panel below at the same x.
TEST(Abendszene, MesspunkteUndReste)
{
    const Szenario s = Messabend();
    Abendszenenauftrag a;
    a.Kurven = { Kurve(s) };
    a.Messwerte = s.Messwerte;
    const std::vector<Messpunkt> erwartet = MesspunkteBerechnen(s);
    // The model values laid out from the job have to equal those of the fit exactly, not just
    // nearly, so both must read the course at the same instants.
    EXPECT_EQ(ModellBeiMesswerten(a).size(), erwartet.size());
    for (std::size_t i = 0; i < erwartet.size(); ++i)
        EXPECT_EQ(ModellBeiMesswerten(a)[i], erwartet[i].Modell) << i;
    for (const auto &[breite, hoehe] : { std::pair { 800.0, 500.0 }, std::pair { 480.0, 360.0 } }) {
        SCOPED_TRACE(breite);
        a.Breite = breite;
        a.Hoehe = hoehe;
        const Szene szene = AbendszeneAnordnen(a);
        // A panel without height would put all residuals on one y, and the position checks below
        // would say nothing.
        ASSERT_GT(szene.Restfeld.Hoehe, 0);
        EXPECT_GT(szene.Restfeld.Y, szene.Feld.Unten());
        EXPECT_EQ(szene.Restfeld.X, szene.Feld.X);
        EXPECT_EQ(szene.Restfeld.Breite, szene.Feld.Breite);
        const auto kreise = Alle<Kreis>(szene);
        for (const Messpunkt &p : erwartet) {
            SCOPED_TRACE(Uhrzeit(p.Messung.Uhrzeit));
            const double x = szene.X(p.Messung.Uhrzeit);
            // Maps the residual linearly with RestOben at the top edge. With limits of 0.2 and
            // -0.2, a residual of 0.1 gives (0.2 - 0.1) / 0.4 = 0.25, a quarter of the way down.
            const double yRest = szene.Restfeld.Y
                + (szene.RestOben - p.Rest) / (szene.RestOben - szene.RestUnten) * szene.Restfeld.Hoehe;
            EXPECT_GE(p.Rest, szene.RestUnten);
            EXPECT_LE(p.Rest, szene.RestOben);
            const auto da = [&](double y) {
                return std::count_if(kreise.begin(), kreise.end(),
                    [&](const Kreis *k) { return Nahe(k->Mitte.X, x) && Nahe(k->Mitte.Y, y); });
            };
            // Exactly one circle at each place, so a point that is missing and one that is drawn
            // twice both fail.
            EXPECT_EQ(da(szene.Y(p.Gemessen)), 1);
            EXPECT_EQ(da(yRest), 1);
        }
        TexteGetrennt(szene);
    }
}

// Measured against predicted: each point at (measured, model), both axes alike, and the line of
// equality from corner to corner.
TEST(Abendszene, Gegenueberstellung)
{
    const Szenario s = Messabend();
    Abendszenenauftrag a;
    a.Kurven = { Kurve(s) };
    a.Messwerte = s.Messwerte;
    const Szene szene = GegenueberstellungAnordnen(a);
    // In this picture Von and Bis hold blood alcohol values instead of minutes, so X() takes a
    // measured value. Equal limits and a square field give both axes the same scale.
    EXPECT_EQ(szene.Von, szene.PUnten);
    EXPECT_EQ(szene.Bis, szene.POben);
    EXPECT_EQ(szene.Feld.Breite, szene.Feld.Hoehe);
    const auto kreise = Alle<Kreis>(szene);
    ASSERT_EQ(kreise.size(), s.Messwerte.size());
    const std::vector<Messpunkt> erwartet = MesspunkteBerechnen(s);
    // Relies on the circles being drawn in the order of the measured values.
    for (std::size_t i = 0; i < erwartet.size(); ++i) {
        EXPECT_EQ(kreise[i]->Mitte.X, szene.X(erwartet[i].Gemessen));
        EXPECT_EQ(kreise[i]->Mitte.Y, szene.Y(erwartet[i].Modell));
        EXPECT_LE(erwartet[i].Gemessen, szene.Bis);
        EXPECT_LE(erwartet[i].Modell, szene.POben);
    }
    const auto linien = Alle<Linienzug>(szene);
    EXPECT_EQ(std::count_if(linien.begin(), linien.end(),
                  [&](const Linienzug *z) {
                      // Y grows downwards, so the line rises from the lower left corner to the
                      // upper right one; the points are expected in that order.
                      return z->Punkte.size() == 2 && Nahe(z->Punkte[0].X, szene.Feld.X)
                          && Nahe(z->Punkte[0].Y, szene.Feld.Unten()) && Nahe(z->Punkte[1].X, szene.Feld.Rechts())
                          && Nahe(z->Punkte[1].Y, szene.Feld.Y);
                  }),
        1);
    EXPECT_EQ(szene.Hinweise.back(), Sicherheitshinweis::Kurz);
    TexteGetrennt(szene);
}

// The back-calculation's bracket at the offence from the minimum to the maximum, the likely value a
// dot on it, each with its caption, and the two hours after the end of drinking shaded.
TEST(Abendszene, KlammerDerRueckrechnung)
{
    // The second drink starts at 22:30 and lasts 75 minutes, so drinking ends at 23:45, the time
    // passed to the back-calculation below. The shaded two hours run until 01:45 and contain the
    // offence at 00:30.
    const Szenario s
        = Abend("Tatabend", { VolumenGetraenk(Uhr(21, 0), 60, 500, 5), VolumenGetraenk(Uhr(22, 30), 75, 200, 12) });
    const Rueckrechnungsergebnis r
        = Rueckrechnen({ Uhr(2, 0, 1), 0.90, Probenart::Vollblut, Uhr(0, 30, 1), Uhr(23, 45) });
    ASSERT_TRUE(r.Wert);
    Abendszenenauftrag a;
    a.Kurven = { Kurve(s) };
    a.Klammer = r.Wert;
    // Must be the offence time given to the back-calculation, since the bracket is drawn at this
    // x.
    a.Tat = Uhr(0, 30, 1);
    for (const auto &[breite, hoehe] : { std::pair { 800.0, 500.0 }, std::pair { 480.0, 360.0 } }) {
        SCOPED_TRACE(breite);
        a.Breite = breite;
        a.Hoehe = hoehe;
        const Szene szene = AbendszeneAnordnen(a);
        const double x = szene.X(a.Tat);
        const auto linien = Alle<Linienzug>(szene);
        EXPECT_TRUE(std::any_of(linien.begin(), linien.end(), [&](const Linienzug *z) {
            return z->Punkte.size() == 2 && Nahe(z->Punkte[0].X, x) && Nahe(z->Punkte[1].X, x)
                && Nahe(z->Punkte[0].Y, szene.Y(r.Wert->Mindestwert.Promille))
                && Nahe(z->Punkte[1].Y, szene.Y(r.Wert->Hoechstwert.Promille));
        }));
        const auto kreise = Alle<Kreis>(szene);
        EXPECT_TRUE(std::any_of(kreise.begin(), kreise.end(), [&](const Kreis *k) {
            return Nahe(k->Mitte.X, x) && Nahe(k->Mitte.Y, szene.Y(r.Wert->Wahrscheinlich.Promille));
        }));
        const auto kaesten = Alle<Kasten>(szene);
        // The shading fills the full height of the plotting area, which tells it from the drinks'
        // bars at the foot.
        EXPECT_TRUE(std::any_of(kaesten.begin(), kaesten.end(), [&](const Kasten *k) {
            return Nahe(k->Ort.X, szene.X(r.Wert->FensterBeginn)) && Nahe(k->Ort.Rechts(), szene.X(r.Wert->FensterEnde))
                && Nahe(k->Ort.Y, szene.Feld.Y) && Nahe(k->Ort.Hoehe, szene.Feld.Hoehe);
        }));
        // The whole caption is compared, which also fixes the decimal comma, the two places and
        // the rounding.
        for (const char *text : { "Mindestwert 0,92 ‰", "Höchstwert 1,40 ‰", "wahrscheinlich 0,94 ‰" })
            EXPECT_TRUE(std::any_of(szene.Beschriftungen.begin(), szene.Beschriftungen.end(),
                [&](const Szene::Platz &p) { return p.Text == text; }))
                << text;
        // The axis has to reach the bracket's upper end, even where the course itself stays lower.
        EXPECT_GE(szene.POben, r.Wert->Hoechstwert.Promille);
        TexteGetrennt(szene);
    }
}

// Nine scenarios: each course in its colour, the current one thick and last; the legend names them,
// the current one first, and tells each entry's course; nothing overlaps, also in the smallest picture
// with everything on it.
TEST(Abendszene, NeunSzenarienUndAllesZugleich)
{
    Abendszenenauftrag a;
    std::vector<Szenario> szenarien;
    // One more than the places for comparison, the extra one being the current scenario. The
    // legend text expected below fixes the total at nine.
    for (int i = 0; i < VergleichPlaetze + 1; ++i) {
        // Start, duration, second drink and weight all shift with i so that the courses differ:
        // the ninth starts at 22:00 instead of 20:00, drinks for 110 minutes, adds 68 g and weighs
        // 84 kg.
        szenarien.push_back(Abend("Szenario " + std::to_string(i + 1),
            { VolumenGetraenk(Uhr(20, 0) + 15 * i, 30 + 10 * i, 500, 5), GrammGetraenk(Uhr(22, 0), 10, 8.0 * i + 4) },
            60.0 + 3 * i));
        a.Kurven.push_back(Kurve(szenarien.back(), i));
    }
    // Taken after the loop, because adding to the vector may move its elements and would
    // invalidate an earlier reference.
    const Szenario &aktuell = szenarien.back();
    Streuungseinstellung e;
    e.Laeufe = 100;
    const Rueckrechnungsergebnis r = Rueckrechnen({ Uhr(1, 0, 1), 0.6, Probenart::Vollblut, Uhr(23, 30), Uhr(22, 45) });
    ASSERT_TRUE(r.Wert);
    // The plain pass has to come first: what the second pass adds to the job stays in it.
    for (const bool alles : { false, true }) {
        if (alles) {
            a.Band = std::make_shared<const Streuungsergebnis>(StreuungBerechnen(aktuell, e));
            a.Ungunstig = true;
            a.Messwerte = { { Uhr(21, 0), 0.3, Messart::Blut }, { Uhr(23, 0), 0.5, Messart::Blut } };
            a.Klammer = r.Wert;
            a.Tat = Uhr(23, 30);
        }
        for (const auto &[breite, hoehe] : { std::pair { 800.0, 500.0 }, std::pair { 640.0, 420.0 },
                 std::pair { static_cast<double>(MindestBreite), static_cast<double>(MindestHoehe) } }) {
            SCOPED_TRACE(std::string(alles ? "alles" : "neun Kurven") + " bei " + std::to_string(breite));
            a.Breite = breite;
            a.Hoehe = hoehe;
            const Szene s = AbendszeneAnordnen(a);
            EXPECT_GT(s.Feld.Hoehe, 40);
            std::vector<const Linienzug *> kurven;
            // The solid clipped lines are the scenarios' courses; the dashed unfavourable case
            // would otherwise make the count one too high.
            for (const Linienzug *z : Alle<Linienzug>(s))
                if (z->Beschnitten && z->Strich.Muster.empty())
                    kurven.push_back(z);
            ASSERT_EQ(kurven.size(), a.Kurven.size());
            for (std::size_t i = 0; i < kurven.size(); ++i) {
                const Farbe f = kurven[i]->Strich.Ton;
                // The drawing order follows Kurven, with the last curve in the current one's
                // colour. Unlike for the bars, the opacity is compared too.
                const Farbe erwartet = Kurvenfarbe(static_cast<int>(i), i + 1 == kurven.size());
                EXPECT_EQ(std::tuple(f.R, f.G, f.B, f.A), std::tuple(erwartet.R, erwartet.G, erwartet.B, erwartet.A));
            }
            EXPECT_GT(kurven.back()->Strich.Breite, kurven.front()->Strich.Breite);
            ASSERT_EQ(s.Legende.size(), a.Kurven.size());
            for (std::size_t i = 0; i < s.Legende.size(); ++i) {
                // The legend runs against the drawing order: entry 0 belongs to curve 8 and entry
                // 8 to curve 0.
                EXPECT_EQ(s.Legende[i].Nummer, a.Kurven.size() - 1 - i);
                const std::size_t kurve = static_cast<std::size_t>(s.Legende[i].Nummer);
                EXPECT_TRUE(s.Legende[i].Text.starts_with(a.Kurven[kurve].Name));
                // A point just inside the entry's upper left corner has to lead back to that very
                // entry, not merely to one with the same text.
                EXPECT_EQ(s.EintragBei({ s.Legende[i].Ort.X + 1, s.Legende[i].Ort.Y + 1 }), &s.Legende[i]);
            }
            EXPECT_EQ(s.Legende[0].Text, "Szenario 9 (aktuell)");
            EXPECT_EQ(s.Hinweise.back(), Sicherheitshinweis::Kurz);
            TexteGetrennt(s);
            // With everything at the smallest size there is no room left for the lines' captions.
            for (const Bezugslinie &l : Bezugslinien) {
                // A reference line above the axis has no caption to look for. The width may be
                // compared exactly, as it was converted from the same constant.
                if (l.Promille <= s.POben && !(alles && breite == MindestBreite)) {
                    EXPECT_TRUE(std::any_of(s.Beschriftungen.begin(), s.Beschriftungen.end(),
                        [&](const Szene::Platz &p) { return p.Text == l.Text; }))
                        << l.Text;
                }
            }
        }
    }
}

// While the current scenario has no course (its inputs cannot be used), the chart shows the others
// and the safety note, and nothing that belongs to the current course: no band, points or residuals.
TEST(Abendszene, OhneAktuellenVerlauf)
{
    const Szenario s = Messabend();
    Streuungseinstellung e;
    e.Laeufe = 20;
    for (const bool andere : { false, true }) {
        SCOPED_TRACE(andere ? "mit einem anderen Szenario" : "allein");
        Abendszenenauftrag a;
        if (andere)
            a.Kurven.push_back(Kurve(s, 1));
        // An entry without a course in last place makes the current scenario the unusable one.
        // Band, measured values and unfavourable case are still supplied below, so the layout
        // itself has to leave them out.
        a.Kurven.push_back({ nullptr, "unfertig", {}, 0 });
        a.Band = std::make_shared<const Streuungsergebnis>(StreuungBerechnen(s, e));
        a.Ungunstig = true;
        a.Messwerte = s.Messwerte;
        const Szene szene = AbendszeneAnordnen(a);
        EXPECT_TRUE(Alle<Flaeche>(szene).empty());
        EXPECT_TRUE(Alle<Kreis>(szene).empty());
        EXPECT_EQ(szene.Restfeld.Breite, 0);
        EXPECT_EQ(szene.Hinweise, std::vector<std::string> { std::string(Sicherheitshinweis::Kurz) });
        // The scenario without a course keeps its entry in the legend.
        EXPECT_EQ(szene.Legende.size(), a.Kurven.size());
        // When alone, there is no course to take the time from, and the axis must still have
        // ticks.
        EXPECT_GE(szene.Zeitachse.size(), 2u);
        TexteGetrennt(szene);
        const Szene gegenueber = GegenueberstellungAnordnen(a);
        EXPECT_TRUE(Alle<Kreis>(gegenueber).empty());
    }
}

// The SVG of an evening holds the band's areas clipped to the plotting area and the safety note.
TEST(Abendszene, Svg)
{
    const Szenario s = Messabend();
    Streuungseinstellung e;
    e.Laeufe = 100;
    Abendszenenauftrag a;
    a.Kurven = { Kurve(s) };
    a.Band = std::make_shared<const Streuungsergebnis>(StreuungBerechnen(s, e));
    const std::string svg = SzeneAlsSvg(AbendszeneAnordnen(a));
    std::size_t flaechen = 0;
    // Each search starts one character after the last hit, so the loop moves on and ends when no
    // polygon is left.
    for (std::size_t stelle = svg.find("<polygon "); stelle != std::string::npos;
         stelle = svg.find("<polygon ", stelle + 1)) {
        ++flaechen;
        const std::string element = svg.substr(stelle, svg.find("/>", stelle) - stelle);
        EXPECT_NE(element.find("clip-path=\"url(#feld)\""), std::string::npos);
        EXPECT_NE(element.find("fill-opacity=\""), std::string::npos);
    }
    EXPECT_EQ(flaechen, 2u);
    // Looks for the first 40 characters right after a tag's end, so the note must begin a text
    // element but may be broken into lines further on.
    EXPECT_NE(svg.find(">" + std::string(Sicherheitshinweis::Kurz).substr(0, 40)), std::string::npos);
    // The evening runs past midnight, and since the steps divide a day, 00:00 is among the ticks
    // at whatever step is chosen.
    EXPECT_NE(svg.find(">00:00 (+1)</text>"), std::string::npos);
}

} // namespace
} // namespace pegel
