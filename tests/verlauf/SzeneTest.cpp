/*
 * Checks the chart as data, without opening a window. Most tests send inputs through
 * test::Gerechnet, wrap the calculations in an order with Auftrag, let SzeneAnordnen lay it out,
 * and compare the axes, marks, legend and captions of the scene with the samples of the
 * calculation itself. Samples lie a tenth of a minute apart, so minute 120 is sample 1200. The
 * other tests cover the SVG text written from a scene, the text widths and the shortening of
 * texts, and the place of the chart's window beside the main one.
 */
#include "verlauf/Szene.h"
#include "model/Sicherheitshinweis.h"
#include "tests/verlauf/Rechnen.h"
#include "verlauf/Fensterplatz.h"
#include "verlauf/Mindestmass.h"
#include "verlauf/Szenenbau.h"
#include "verlauf/SvgSchreiber.h"
#include "verlauf/Verlaufstexte.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace pegel {
namespace {

// Builds an order from calculations, the earliest first: the layout treats the last one as the
// current course. Colours are numbered by position and nothing is hidden. Time range, resolution
// and the amounts stay at their defaults until a test sets them.
Szenenauftrag Auftrag(std::vector<std::shared_ptr<const Rechnung>> rechnungen, double breite = 800, double hoehe = 500)
{
    Szenenauftrag a;
    int farbe = 0;
    for (auto &r : rechnungen)
        a.Kurven.push_back({ std::move(r), farbe++, false });
    a.Breite = breite;
    a.Hoehe = hoehe;
    return a;
}

// The pointers lead into s.Elemente, so the scene must be a named one that outlives the result;
// with a temporary they would dangle at the end of the call's full expression.
std::vector<const Textzeile *> Texte(const Szene &s)
{
    std::vector<const Textzeile *> texte;
    for (const Element &e : s.Elemente)
        if (const auto *t = std::get_if<Textzeile>(&e))
            texte.push_back(t);
    return texte;
}

// Courses are told from axes and reference lines by being clipped to the plotting area. The curves
// for M and B are clipped too and count here. The pointers live only as long as the scene.
std::vector<const Linienzug *> Kurvenzuege(const Szene &s)
{
    std::vector<const Linienzug *> zuege;
    for (const Element &e : s.Elemente)
        if (const auto *z = std::get_if<Linienzug>(&e); z && z->Beschnitten)
            zuege.push_back(z);
    return zuege;
}

// Both ends are sample indices and included, hence the + 1 for the end iterator. Minutes 600 to
// 900 are von = 6000 and bis = 9000.
double Hoechster(const Rechnung &r, int von = 0, int bis = AnzahlSchritte)
{
    const Verlauf &p = r.Zustand.PromilleVerlauf;
    return *std::max_element(p.begin() + von, p.begin() + bis + 1);
}

bool IstRundeSchrittweite(double schritt)
{
    // Splits the step into a power of ten and a factor: 0.25 gives 0.1 and 2.5, which is round.
    // The factor 10 is in the list for a step that rounding has put just below a power of ten,
    // where floor picks the next lower one. The step must be above zero for the logarithm.
    const double zehner = std::pow(10.0, std::floor(std::log10(schritt)));
    constexpr double Runde[] = { 1.0, 2.0, 2.5, 5.0, 10.0 };
    return std::any_of(std::begin(Runde), std::end(Runde),
        [&](double f) { return std::abs(schritt - f * zehner) < 1e-9 * zehner; });
}

struct Fall {
    const char *Name;
    int Trinkdauer;
    int Menge;
};
// The inputs reach from a course without any alcohol to a heavy evening. 960 minutes of drinking
// run past the 900 minutes that are computed, so the end of drinking has no sample.
const Fall Faelle[] = {
    { "ein kleines Bier", 15, 19 },
    { "Startwerte", 120, 100 },
    { "schwerer Abend", 300, 250 },
    { "kein Alkohol", 120, 0 },
    { "Trinkdauer 960", 960, 100 },
};

// The concentration axis fits the course: from 0 at least up to the next reference line above the
// highest sample, with round steps; the lines above the axis are not drawn.
TEST(Szene, AchsePasstZumVerlauf)
{
    for (const Fall &fall : Faelle) {
        SCOPED_TRACE(fall.Name);
        const auto r = test::Gerechnet(fall.Trinkdauer, fall.Menge);
        const Szene s = SzeneAnordnen(Auftrag({ r }));
        const double hoechster = Hoechster(*r);
        // Starts at the peak itself, so a course above the last reference line still gives a lower
        // bound for the axis. Stopping at the first line above the peak relies on Bezugslinien
        // being sorted upwards.
        double naechste = hoechster;
        for (const Bezugslinie &l : Bezugslinien)
            if (l.Promille > hoechster) {
                naechste = l.Promille;
                break;
            }
        EXPECT_EQ(s.PUnten, 0.0);
        EXPECT_GE(s.POben, naechste);
        // Keeps the axis from leaving the course flat at the bottom: with the next line at 0.5 it
        // would have to end below 0.8.
        EXPECT_LT(s.POben, naechste * 1.6);
        ASSERT_GE(s.Promilleachse.size(), 4u);
        EXPECT_LE(s.Promilleachse.size(), 12u);
        EXPECT_EQ(s.Promilleachse.front().Wert, s.PUnten);
        EXPECT_DOUBLE_EQ(s.Promilleachse.back().Wert, s.POben);
        const double schritt = s.Promilleachse[1].Wert - s.Promilleachse[0].Wert;
        EXPECT_TRUE(IstRundeSchrittweite(schritt)) << schritt;
        std::size_t linien = 0;
        for (const Bezugslinie &l : Bezugslinien)
            linien += l.Promille <= s.POben;
        std::size_t gestrichelt = 0;
        // A reference line is recognised by its shape: unclipped, dashed, two points, starting at
        // the left edge of the plotting area. The edge is compared exactly, so the layout must use
        // Feld.X itself as the start.
        for (const Element &e : s.Elemente)
            if (const auto *z = std::get_if<Linienzug>(&e); z && !z->Beschnitten && z->Strich.Muster.size() >= 2
                && z->Punkte.size() == 2 && z->Punkte[0].X == s.Feld.X)
                ++gestrichelt;
        EXPECT_EQ(gestrichelt, linien);
    }
}

// Each mark is a dot on the course at its readout's minute; the captions keep apart.
TEST(Szene, MarkenAufDerKurve)
{
    for (const Fall &fall : Faelle) {
        SCOPED_TRACE(fall.Name);
        const auto r = test::Gerechnet(fall.Trinkdauer, fall.Menge);
        // The resolution may change which points of the course are drawn, but the marks must sit
        // on the samples either way.
        for (const Aufloesung art : { Aufloesung::Voll, Aufloesung::Bildpunkte }) {
            Szenenauftrag a = Auftrag({ r });
            a.Art = art;
            const Szene s = SzeneAnordnen(a);
            std::vector<Marke> erwartet;
            // A mark that cannot be placed drops out of the expected list, but its reason must
            // stand among the notes. The others keep their order, since they are compared index by
            // index below.
            for (const Marke &m : Marken(*r))
                if (m.Vorhanden)
                    erwartet.push_back(m);
                else
                    EXPECT_NE(std::find(s.Hinweise.begin(), s.Hinweise.end(), m.Grund), s.Hinweise.end()) << m.Grund;
            ASSERT_EQ(s.Marken.size(), erwartet.size());
            for (std::size_t i = 0; i < erwartet.size(); ++i) {
                SCOPED_TRACE(erwartet[i].Text);
                EXPECT_EQ(s.Marken[i].Text, erwartet[i].Text);
                EXPECT_DOUBLE_EQ(s.Marken[i].Ort.X, s.X(erwartet[i].Minute));
                // The cast cuts off decimals, so ten times the minute must not fall below the
                // sample's index.
                const double kurve = r->Zustand.PromilleVerlauf[static_cast<std::size_t>(10 * erwartet[i].Minute)];
                EXPECT_NEAR(s.Marken[i].Ort.Y, s.Y(kurve), 1e-9);
                EXPECT_TRUE(s.Feld.Enthaelt(s.Marken[i].Beschriftung));
            }
        }
    }
    // One small beer: no mark for a fitness to drive the course never loses.
    const Szene s = SzeneAnordnen(Auftrag({ test::Gerechnet(15, 19) }));
    for (const Szene::Markenplatz &m : s.Marken)
        EXPECT_FALSE(m.Text.starts_with("Fahrtüchtigkeit")) << m.Text;
    // This course peaks at 1 : 06 with 0.16 ‰. The window shows that same time for the fitness to
    // drive although 0.29 ‰ is never reached, so the note quotes the reading and explains the
    // missing mark.
    EXPECT_NE(std::find(s.Hinweise.begin(), s.Hinweise.end(),
                  "Fahrtüchtigkeit: keine Marke, der Verlauf erreicht 0,29 ‰ nie (Anzeige „1 : 06“)"),
        s.Hinweise.end());
}

// A part of the time: its minutes span the plotting area, the hours get minutes, the axis fits
// what is shown there, and only the marks inside are placed.
TEST(Szene, Zeitausschnitt)
{
    const auto r = test::Gerechnet();
    Szenenauftrag a = Auftrag({ r });
    a.Von = 600;
    a.Bis = 900;
    const Szene s = SzeneAnordnen(a);
    const auto zuege = Kurvenzuege(s);
    ASSERT_EQ(zuege.size(), 1u);
    // 300 minutes with ten samples each, plus one because both ends are drawn.
    EXPECT_EQ(zuege[0]->Punkte.size(), 3001u);
    EXPECT_DOUBLE_EQ(zuege[0]->Punkte.front().X, s.Feld.X);
    EXPECT_DOUBLE_EQ(zuege[0]->Punkte.back().X, s.Feld.Rechts());
    EXPECT_GE(s.POben, Hoechster(*r, 6000, 9000));
    // The whole course peaks at 1.29 ‰, so an axis ending below 0.5 can only have been fitted to
    // the part shown.
    EXPECT_LT(s.POben, 0.5);
    // Of the four readouts only the sobering at 12 : 24, minute 744, lies inside; the others, at
    // minutes 120, 186 and 550, come before it.
    ASSERT_EQ(s.Marken.size(), 1u);
    EXPECT_TRUE(s.Marken[0].Text.starts_with("Ernüchterung"));
    EXPECT_EQ(s.Zeitachse.front().Wert, 600);
    EXPECT_EQ(s.Zeitachse.back().Wert, 900);

    a.Von = 120;
    a.Bis = 150;
    const Szene eng = SzeneAnordnen(a);
    ASSERT_GE(eng.Zeitachse.size(), 4u);
    EXPECT_EQ(eng.Zeitachse.front().Text, "2:00");
    EXPECT_EQ(eng.Zeitachse.back().Text, "2:30");
    const auto texte = Texte(eng);
    EXPECT_TRUE(
        std::any_of(texte.begin(), texte.end(), [](const Textzeile *t) { return t->Text == ZeitachseMinuten; }));
    // The way back from a place to a sample: the left edge is minute 120, sample 1200, the right
    // edge minute 150, sample 1500. A place outside the plotting area gives -1 instead of the
    // nearest sample.
    EXPECT_EQ(eng.ProbeBeiX(eng.Feld.X), 1200);
    EXPECT_EQ(eng.ProbeBeiX(eng.Feld.Rechts()), 1500);
    EXPECT_EQ(eng.ProbeBeiX(eng.Feld.X - 1), -1);
}

// Every number in the chart has a decimal comma: axes, marks, lines, notes, legend and reading.
TEST(Szene, ZahlenMitDezimalkomma)
{
    // Needs a digit on both sides of the point, so a full stop after a word or a number does not
    // count.
    const std::regex punktzahl("[0-9]\\.[0-9]");
    Szenenauftrag a
        = Auftrag({ test::Gerechnet(60, 80, 60, true), test::Gerechnet(900, 300), test::Gerechnet(15, 19) });
    a.Mengen = true;
    for (const auto &[von, bis] : { std::pair { 0.0, 900.0 }, std::pair { 61.0, 75.0 } }) {
        a.Von = von;
        a.Bis = bis;
        const Szene s = SzeneAnordnen(a);
        int zahlen = 0;
        for (const Textzeile *t : Texte(s)) {
            EXPECT_FALSE(std::regex_search(t->Text, punktzahl)) << t->Text;
            zahlen += t->Text.find(',') != std::string::npos;
        }
        // Without this the test would also pass on a chart that shows no decimals at all.
        EXPECT_GE(zahlen, 4);
        // Sample 700 is minute 70, which lies in both time ranges, so there is something to read
        // each time.
        for (const std::string &zeile : Ablesezeilen(s, 700))
            EXPECT_FALSE(std::regex_search(zeile, punktzahl)) << zeile;
        for (const Element &e : Ablesebild(s, 700)) {
            if (const auto *t = std::get_if<Textzeile>(&e)) {
                EXPECT_FALSE(std::regex_search(t->Text, punktzahl)) << t->Text;
            }
        }
    }
}

// M and B for the last course only; a hidden course is neither drawn nor read, and its legend
// entry says so; the legend's entries are where a click finds them.
TEST(Szene, MengenAusblendenLegende)
{
    Szenenauftrag a = Auftrag({ test::Gerechnet(60, 80, 60, true), test::Gerechnet(90, 120), test::Gerechnet() });
    a.Mengen = true;
    Szene s = SzeneAnordnen(a);
    // Three courses, and the M and B curves of the current one only.
    EXPECT_EQ(Kurvenzuege(s).size(), 3u + 2u);
    ASSERT_EQ(s.Kurven.size(), 3u);
    // The scene lists the courses in the reverse order of the request: the last calculation comes
    // first.
    EXPECT_TRUE(s.Kurven[0].Aktuell && s.Kurven[0].Mengen);
    EXPECT_FALSE(s.Kurven[1].Mengen || s.Kurven[2].Mengen);
    EXPECT_FALSE(s.Mengenachse.empty());
    const auto zeilen = Ablesezeilen(s, 1200);
    ASSERT_EQ(zeilen.size(), 4u);
    EXPECT_NE(zeilen[1].find(", M "), std::string::npos);
    EXPECT_EQ(zeilen[2].find(", M "), std::string::npos);
    ASSERT_EQ(s.Legende.size(), 3u);
    // The name holds weight, grams of alcohol, drinking time, deficit in percent and sex: 70 kg,
    // 100 g, 120 minutes, 10 %, male.
    EXPECT_EQ(s.Legende[0].Text, "GWTR-70-100-120-10-m · my gewichtsabhängig (zuletzt berechnet)");
    for (const Szene::Legendeneintrag &e : s.Legende) {
        const Szene::Legendeneintrag *gefunden
            = s.EintragBei({ e.Ort.X + e.Ort.Breite / 2, e.Ort.Y + e.Ort.Hoehe / 2 });
        ASSERT_NE(gefunden, nullptr);
        EXPECT_EQ(gefunden->Nummer, e.Nummer);
    }

    // The first course of the order is the last in the legend, hence index 2 below. Hiding takes
    // it out of Kurven and out of the reading, but its legend entry stays.
    a.Kurven[0].Ausgeblendet = true;
    s = SzeneAnordnen(a);
    EXPECT_EQ(Kurvenzuege(s).size(), 2u + 2u);
    EXPECT_EQ(s.Kurven.size(), 2u);
    EXPECT_EQ(Ablesezeilen(s, 1200).size(), 3u);
    EXPECT_TRUE(s.Legende[2].Ausgeblendet);
    EXPECT_EQ(s.Legende[2].Text, "GWTR-60-80-60-10-w · my gewichtsabhängig (ausgeblendet)");
    // The axis fits the courses shown.
    const auto viel = test::Gerechnet(300, 400);
    // The heavy course is hidden, so its peak must not stretch the axis. The braced list copies
    // entries 1 and 2 before the old list is replaced, so reading them here is fine.
    a.Kurven = { { viel, 5, true }, a.Kurven[1], a.Kurven[2] };
    s = SzeneAnordnen(a);
    EXPECT_GE(s.POben, Hoechster(*a.Kurven[1].Berechnung));
    EXPECT_LT(s.POben, Hoechster(*viel));
}

// At the smallest picture the title, the marks, the lines' captions and the notes keep apart and
// stay inside, each placed whole.
TEST(Szene, KleinstesBild)
{
    for (const Fall &fall : Faelle) {
        SCOPED_TRACE(fall.Name);
        const auto r = test::Gerechnet(fall.Trinkdauer, fall.Menge);
        const Szene s = SzeneAnordnen(Auftrag({ r }, MindestBreite, MindestHoehe));
        const auto &platz = s.Beschriftungen;
        ASSERT_FALSE(platz.empty());
        EXPECT_EQ(platz[0].Text, Bildtitel(*r));
        // Beschriftungen has a fixed order this test relies on: the title, then the captions of
        // marks and lines, then the lines of the notes. The captions collected here thus also tell
        // where the notes begin.
        std::vector<std::string> erwartet;
        for (const Szene::Markenplatz &m : s.Marken)
            erwartet.push_back(m.Text);
        for (const Bezugslinie &l : Bezugslinien)
            if (l.Promille <= s.POben)
                erwartet.emplace_back(l.Text);
        for (const std::string &text : erwartet)
            EXPECT_TRUE(std::any_of(platz.begin(), platz.end(), [&](const Szene::Platz &p) { return p.Text == text; }))
                << text;
        const auto marken = Marken(*r);
        // Even at this size no mark may be left out for want of room.
        EXPECT_EQ(s.Marken.size(),
            static_cast<std::size_t>(
                std::count_if(marken.begin(), marken.end(), [](const Marke &m) { return m.Vorhanden; })));
        // The notes' lines, put together, are the notes whole.
        std::string zeilen, hinweise;
        // The notes are wrapped at blanks, so joining their lines with one blank must give them
        // back exactly. A word that was dropped or shortened would show here.
        for (std::size_t i = 1 + erwartet.size(); i < platz.size(); ++i)
            zeilen += (zeilen.empty() ? "" : " ") + platz[i].Text;
        for (const std::string &h : s.Hinweise)
            hinweise += (hinweise.empty() ? "" : " ") + h;
        EXPECT_EQ(zeilen, hinweise);
        const Rechteck bild { 0, 0, MindestBreite, MindestHoehe };
        for (std::size_t i = 0; i < platz.size(); ++i) {
            EXPECT_TRUE(bild.Enthaelt(platz[i].Ort)) << platz[i].Text;
            // Comparing only with earlier captions takes each pair once and never a caption with
            // itself.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(platz[i].Ort.Schneidet(platz[j].Ort)) << platz[i].Text << " über " << platz[j].Text;
        }
    }
}

// The safety note is the last line of the notes, in the scene and in its SVG, at every size.
TEST(Szene, Sicherheitshinweis)
{
    for (const auto &[breite, hoehe] : { std::pair { MindestBreite, MindestHoehe }, std::pair { 1200, 800 } }) {
        const Szene s = SzeneAnordnen(Auftrag({ test::Gerechnet() }, breite, hoehe));
        ASSERT_FALSE(s.Hinweise.empty());
        EXPECT_EQ(s.Hinweise.back(), Sicherheitshinweis::Kurz);
        std::string svgTexte;
        const std::string svg = SzeneAlsSvg(s);
        // Collects the content of the text elements, each followed by a blank. A note wrapped over
        // several elements thus reads as one piece again and can be found whole, whatever the
        // width did to its lines.
        for (std::size_t stelle = svg.find("<text"); stelle != std::string::npos;
             stelle = svg.find("<text", stelle + 1)) {
            const std::size_t anfang = svg.find('>', stelle) + 1;
            svgTexte += svg.substr(anfang, svg.find("</text>", anfang) - anfang) + " ";
        }
        EXPECT_NE(svgTexte.find(std::string(Sicherheitshinweis::Kurz) + " "), std::string::npos)
            << "bei " << breite << "×" << hoehe << ": " << svgTexte;
    }
}

TEST(Svg, DasBildDerSzene)
{
    Szenenauftrag a = Auftrag({ test::Gerechnet(120, 100), test::Gerechnet(60, 50) });
    a.Mengen = true;
    const std::string svg = SzeneAlsSvg(SzeneAnordnen(a));
    // Laying out and writing the same order twice must give the same bytes, so nothing that
    // changes between runs may get into the file.
    EXPECT_EQ(svg, SzeneAlsSvg(SzeneAnordnen(a)));
    EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
    EXPECT_NE(svg.find(" width=\"800\" height=\"500\" viewBox=\"0 0 800 500\" font-family=\"DejaVu Sans, sans-serif\""),
        std::string::npos);
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    std::size_t kurven = 0;
    for (std::size_t stelle = svg.find("clip-path=\"url(#feld)\""); stelle != std::string::npos;
         stelle = svg.find("clip-path=\"url(#feld)\"", stelle + 1))
        ++kurven;
    // Two courses plus M and B of the current one, each clipped to the plotting area.
    EXPECT_EQ(kurven, 4u);
    EXPECT_NE(svg.find(">Blutalkohol in ‰</text>"), std::string::npos);
    EXPECT_NE(svg.find("transform=\"rotate(-90 "), std::string::npos);
    EXPECT_EQ(svg.find("&&"), std::string::npos);
}

// DejaVu Sans's advances at a size in pixels, without kerning; a character the font lacks counts as
// its replacement glyph.
TEST(Textmass, DejaVu)
{
    const Textmass &m = Schriftmass();
    // The font's em is 2048 units, so at 2048 pixels the widths are the plain advances from the
    // font, without any scaling to round.
    EXPECT_DOUBLE_EQ(m.Breite("0", 2048, false), 1303);
    EXPECT_DOUBLE_EQ(m.Breite("AV", 2048, false), 1401 + 1401);
    EXPECT_DOUBLE_EQ(m.Breite("‰", 2048, false), 2748);
    // Three digits, a comma and a blank at 651 each, and the per mille sign: 7959 units, at 12
    // pixels about 46.63.
    EXPECT_DOUBLE_EQ(m.Breite("0,29 ‰", 12, false), (1303 * 3 + 651 * 2 + 2748) * 12 / 2048.0);
    EXPECT_GT(m.Breite("Blutalkohol", 12, true), m.Breite("Blutalkohol", 12, false));
    // Three bytes but one character, so the replacement glyph counts once.
    EXPECT_DOUBLE_EQ(m.Breite("\xE4\xB8\x80", 2048, false), 1229); // a CJK character
    EXPECT_DOUBLE_EQ(m.Zeilenhoehe(2048), 1901 + 483);
    EXPECT_DOUBLE_EQ(m.Breite("", 12, false), 0);
}

// The shortening as it was first written: one character off at a time, the rest measured each time.
// Simple and clearly right, but its time grows with the square of the text's length.
std::string KuerzenSchrittweise(const std::string &text, double breite, int pixel, bool fett, const Textmass &mass)
{
    // A text that fits comes back untouched. The empty text is no exception at a negative width:
    // its width 0 is too much there, and the result is the ellipsis alone.
    if (mass.Breite(text, pixel, fett) <= breite)
        return text;
    std::string kurz = text;
    while (!kurz.empty()) {
        do
            kurz.pop_back();
        while (!kurz.empty() && (static_cast<unsigned char>(kurz.back()) & 0xC0) == 0x80);
        if (!kurz.empty() && (static_cast<unsigned char>(kurz.back()) & 0xC0) == 0xC0)
            kurz.pop_back();
        // Measured with the ellipsis, which takes up room as well. If nothing fits, the loop ends
        // with an empty rest and the ellipsis is returned although it is too wide.
        if (mass.Breite(kurz + "…", pixel, fett) <= breite)
            break;
    }
    return kurz + "…";
}

// The same cut as the step-by-step shortening for every text and width, also at widths between two
// characters' edges; and a name of 300 000 characters is shortened at once.
TEST(Textmass, KuerzenWieSchrittweise)
{
    const Textmass &m = Schriftmass();
    // Characters of one to four bytes, narrow beside wide letters, blanks only and the empty text:
    // the places where a cut by bytes or by an average width would differ.
    const std::vector<std::string> texte { "", "A", "Abend", "Blutalkoholverlauf des Abends: Hauptfenster",
        "Größe äöü ÄÖÜ ß – ‰ …", "\xE4\xB8\x80\xE4\xB8\x81 CJK und 😀 Emoji", "iiiiiiiiiiWWWWWWWWWW", "   ",
        std::string(500, 'x') + "ä" };
    for (const std::string &text : texte) {
        for (const bool fett : { false, true }) {
            const double voll = m.Breite(text, 12, fett);
            // About 300 widths a text, finer than a character's advance for all but the longest.
            const double schritt = std::max(0.75, voll / 300);
            // Begins at a width in which nothing fits and ends beyond the full width, where the
            // text must stay whole.
            for (double breite = -1; breite <= voll + 10; breite += schritt) {
                SCOPED_TRACE(text + (fett ? " fett, " : ", ") + std::to_string(breite));
                EXPECT_EQ(Kuerzen(text, breite, 12, fett, m), KuerzenSchrittweise(text, breite, 12, fett, m));
            }
        }
    }
    std::string lang;
    for (int i = 0; i < 100000; ++i)
        lang += "aä€";
    const std::string kurz = Kuerzen(lang, 300, 12, true, m);
    // One "aä€" is 6 bytes, so 600 bytes are 100 whole repeats and no character is split. These
    // 300 characters are already far wider than 300 pixels, so the slow way finds the same cut
    // from them alone.
    EXPECT_EQ(kurz, KuerzenSchrittweise(lang.substr(0, 600), 300, 12, true, m));
    EXPECT_LE(m.Breite(kurz, 12, true), 300);
}

// Beside the main window, right or left, wholly on the screen; over it only without room.
TEST(Fensterplatz, NebenDemHauptfenster)
{
    struct Platzfall {
        const char *Name;
        Fensterrechteck Haupt;
        Fensterrechteck Schirm;
        int Breite, Hoehe;
        Fensterrechteck Erwartet;
    };
    // The gap is 8 pixels: right of the main window X is 0 + 900 + 8 = 908, left of it 900 - 8 -
    // 800 = 92. A window reaching below the screen moves up, 1080 - 700 = 380, and one too tall is
    // cut to the screen's height. With no room on either side it keeps the main window's X, moved
    // in only as far as needed: 300 becomes 1280 - 1000 = 280.
    const Platzfall faelle[] = {
        { "rechts", { 0, 0, 900, 700 }, { 0, 0, 1920, 1080 }, 1000, 700, { 908, 0, 1000, 700 } },
        { "links", { 900, 100, 900, 700 }, { 0, 0, 1920, 1080 }, 800, 600, { 92, 100, 800, 600 } },
        { "hochgeschoben", { 0, 600, 900, 700 }, { 0, 0, 1920, 1080 }, 1000, 700, { 908, 380, 1000, 700 } },
        { "kleiner Schirm", { 0, 0, 900, 700 }, { 0, 30, 1280, 770 }, 1000, 900, { 0, 30, 1000, 770 } },
        { "zweiter Schirm", { 1930, 50, 900, 700 }, { 1920, 0, 1920, 1080 }, 1000, 700, { 2838, 50, 1000, 700 } },
        { "kein Platz daneben", { 100, 100, 900, 700 }, { 0, 0, 1280, 800 }, 1000, 700, { 100, 100, 1000, 700 } },
        { "kein Platz, am Rand", { 300, 100, 900, 700 }, { 0, 0, 1280, 800 }, 1000, 700, { 280, 100, 1000, 700 } },
    };
    for (const Platzfall &f : faelle) {
        SCOPED_TRACE(f.Name);
        const Fensterrechteck p = VerlaufPlatz(f.Haupt, f.Schirm, f.Breite, f.Hoehe);
        EXPECT_EQ(p.X, f.Erwartet.X);
        EXPECT_EQ(p.Y, f.Erwartet.Y);
        EXPECT_EQ(p.Breite, f.Erwartet.Breite);
        EXPECT_EQ(p.Hoehe, f.Erwartet.Hoehe);
        // Whatever the case, the result must lie wholly on its screen, also where that screen does
        // not start at 0.
        EXPECT_GE(p.X, f.Schirm.X);
        EXPECT_GE(p.Y, f.Schirm.Y);
        EXPECT_LE(p.X + p.Breite, f.Schirm.X + f.Schirm.Breite);
        EXPECT_LE(p.Y + p.Hoehe, f.Schirm.Y + f.Schirm.Hoehe);
    }
}

} // namespace
} // namespace pegel
