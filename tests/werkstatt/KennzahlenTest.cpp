#include "werkstatt/Kennzahlen.h"

#include "werkstatt/Anpassung.h"
#include "werkstatt/Laborausgabe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace pegel {
namespace {

// Widmark's course for 60 g with 10 % deficit in 80 kg at r 0.7, drunk from hour 0 to hour 1, falling
// by 0.16 ‰ an hour: c0 = 54 / 56 ‰. Before hour 3 the points lie below the straight line, as while
// the stomach still empties, and the last point is 0 (sober), which no straight line holds.
constexpr double Gramm = 60, Defizit = 10, Gewicht = 80, FaktorR = 0.7, Beta = 0.16;
constexpr double C0 = Gramm * (1 - Defizit / 100) / (FaktorR * Gewicht);

std::vector<Kennzahlpunkt> Widmarkpunkte()
{
    std::vector<Kennzahlpunkt> p;
    for (int viertel = 1; viertel <= 24; ++viertel) {
        const double t = viertel / 4.0;
        const double gerade = C0 - Beta * t;
        p.push_back({ t, t < 3 ? gerade * t / 3 : gerade });
    }
    p.push_back({ 6.5, 0 });
    return p;
}

TEST(Kennzahlen, WidmarksGeradeGibtBetaC0UndR)
{
    std::vector<Kennzahlpunkt> p = Widmarkpunkte();
    // The order of the points does not matter.
    std::reverse(p.begin(), p.end());
    const Kennzahlen k = KennzahlenBerechnen(p, Gramm, Defizit, Gewicht, 1);
    EXPECT_EQ(k.BetaAb, 3);
    EXPECT_EQ(k.RegressionsPunkte, 13u); // hours 3 to 6, without the 0
    ASSERT_TRUE(k.Beta && k.C0 && k.R && k.AbbauGrammJeStunde && k.Bestimmtheit);
    EXPECT_NEAR(*k.Beta, Beta, 1e-13);
    EXPECT_NEAR(*k.C0, C0, 1e-13);
    EXPECT_NEAR(*k.R, FaktorR, 1e-13);
    EXPECT_NEAR(*k.AbbauGrammJeStunde, Beta * FaktorR * Gewicht, 1e-12);
    EXPECT_NEAR(*k.Bestimmtheit, 1, 1e-13);
    EXPECT_TRUE(k.Warnungen.empty());
    EXPECT_EQ(k.AnzahlPunkte, 25u);
}

TEST(Kennzahlen, GewaehlteZeitenBegrenzenDieGerade)
{
    // From hour 4 the line falls more slowly; the window up to hour 4 still finds Widmark's β.
    std::vector<Kennzahlpunkt> p = Widmarkpunkte();
    for (Kennzahlpunkt &q : p)
        if (q.Stunde > 4 && q.Promille > 0)
            q.Promille = C0 - Beta * 4 - 0.05 * (q.Stunde - 4);
    Kennzahleinstellung e;
    const Kennzahlen ohne = KennzahlenBerechnen(p, Gramm, Defizit, Gewicht, 1, e);
    ASSERT_TRUE(ohne.Beta);
    EXPECT_GT(std::fabs(*ohne.Beta - Beta), 0.01);
    e.BetaAb = 2.5;
    e.BetaBis = 4;
    const Kennzahlen mit = KennzahlenBerechnen(p, Gramm, Defizit, Gewicht, 1, e);
    // Hours 3 to 4 only: the points at 2.5 and 2.75 still rise below the line.
    e.BetaAb = 3;
    const Kennzahlen genau = KennzahlenBerechnen(p, Gramm, Defizit, Gewicht, 1, e);
    EXPECT_EQ(genau.RegressionsPunkte, 5u);
    ASSERT_TRUE(genau.Beta && genau.R);
    EXPECT_NEAR(*genau.Beta, Beta, 1e-13);
    EXPECT_NEAR(*genau.R, FaktorR, 1e-13);
    EXPECT_EQ(mit.RegressionsPunkte, 7u);
    ASSERT_TRUE(mit.Bestimmtheit);
    EXPECT_LT(*mit.Bestimmtheit, 1);
}

TEST(Kennzahlen, Flaechen)
{
    const struct {
        const char *Fall;
        std::vector<Kennzahlpunkt> Punkte;
        double Linear, LogRunter;
    } tabelle[] = {
        // Up, down by half, down to 0: 0.5 + 1.5 + 0.25 ‰·h; falling by half over 2 h, log-down takes
        // 0.5 · 2 / ln 2, the fall to 0 stays linear.
        { "Vieleck", { { 0, 0 }, { 1, 1 }, { 3, 0.5 }, { 4, 0 } }, 2.25, 0.75 + 1 / std::log(2.0) },
        // A straight decline: the trapezoid is its exact area, log-down reads less.
        { "Gerade", { { 0, 1 }, { 2, 0.6 } }, 1.6, 0.4 * 2 / std::log(1 / 0.6) },
        // Equal values are one flat segment in both rules.
        { "eben", { { 1, 0.3 }, { 1.5, 0.3 } }, 0.15, 0.15 },
        { "ein Punkt", { { 1, 0.3 } }, 0, 0 },
    };
    for (const auto &f : tabelle) {
        SCOPED_TRACE(f.Fall);
        EXPECT_NEAR(FlaecheBerechnen(f.Punkte, Flaechenregel::Linear), f.Linear, 1e-15);
        EXPECT_NEAR(FlaecheBerechnen(f.Punkte, Flaechenregel::LinearHochLogRunter), f.LogRunter, 1e-15);
        const Kennzahlen k
            = KennzahlenBerechnen(f.Punkte, 10, 0, 70, 0, { Flaechenregel::LinearHochLogRunter, {}, {} });
        EXPECT_NEAR(k.Flaeche, f.LogRunter, 1e-15);
    }
    EXPECT_LT(0.4 * 2 / std::log(1 / 0.6), 1.6);
}

TEST(Kennzahlen, GipfelIstDerErsteVonGleichHohen)
{
    const std::vector<Kennzahlpunkt> p = { { 0.5, 0.2 }, { 1, 0.6 }, { 1.5, 0.6 }, { 2, 0.5 } };
    const Kennzahlen k = KennzahlenBerechnen(p, 10, 0, 70, 0);
    EXPECT_EQ(k.Cmax, 0.6);
    EXPECT_EQ(k.Tmax, 1);
}

TEST(Kennzahlen, OhneAbfallKeinBeta)
{
    const struct {
        const char *Fall;
        std::vector<Kennzahlpunkt> Punkte;
    } tabelle[] = {
        { "ein Punkt nach der Resorption", { { 1, 0.5 }, { 3, 0.3 } } },
        { "steigend", { { 3, 0.3 }, { 4, 0.4 }, { 5, 0.5 } } },
        { "nur Nullen", { { 3, 0 }, { 4, 0 } } },
    };
    for (const auto &f : tabelle) {
        SCOPED_TRACE(f.Fall);
        const Kennzahlen k = KennzahlenBerechnen(f.Punkte, 10, 0, 70, 0.5);
        EXPECT_FALSE(k.Beta);
        EXPECT_FALSE(k.R);
        EXPECT_FALSE(k.AbbauGrammJeStunde);
        EXPECT_EQ(k.Warnungen.size(), 1u);
    }
}

// The scenario's measured values are read like the model's course at the same minutes: given the
// course's own values, both columns agree bit for bit; the dose is all drinks, the time origin the
// first drink's start.
TEST(Kennzahlen, SzenarioStelltDasModellDaneben)
{
    Szenario s;
    Getraenk a, b;
    a.Beginn = 20 * 60 + 30;
    a.Dauer = 30;
    a.Gramm = 20;
    b.Beginn = 20 * 60;
    b.Dauer = 60;
    b.Milliliter = 500;
    b.Volumenprozent = 5;
    s.Getraenke = { a, b };
    for (int i = 0; i < 20; ++i)
        s.Messwerte.push_back({ 20 * 60 + 15 + 20 * i, 0, Messart::Blut });
    const std::vector<Messpunkt> punkte = MesspunkteBerechnen(s);
    for (std::size_t i = 0; i < punkte.size(); ++i)
        s.Messwerte[i].Wert = punkte[i].Modell;
    const Kennzahlvergleich v = KennzahlenVergleichen(s);
    EXPECT_EQ(v.Beginn, 20 * 60);
    EXPECT_EQ(v.Trinkende, 21 * 60);
    EXPECT_EQ(v.AlkoholGramm, 40);
    EXPECT_EQ(v.Gemessen.BetaAb, 3);
    ASSERT_TRUE(v.Gemessen.R && v.Modell.R);
    EXPECT_EQ(*v.Gemessen.R, *v.Modell.R);
    EXPECT_EQ(v.Gemessen.Flaeche, v.Modell.Flaeche);
    EXPECT_EQ(v.Gemessen.Cmax, v.Modell.Cmax);
    const std::string csv = KennzahlenCsv(v, CsvForm::International);
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "Kennzahl,Einheit,gemessen,Modell");
    const std::string deutsch = KennzahlenCsv(v, CsvForm::Tabellenkalkulation);
    EXPECT_EQ(deutsch.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(deutsch.find("AUC;‰·h;"), std::string::npos);
}

} // namespace
} // namespace pegel
