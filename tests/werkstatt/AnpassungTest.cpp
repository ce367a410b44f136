/*
 * Makes artificial measurements from known constants and checks that the fit finds those constants
 * again. A case pairs a starting scenario with the true constants; its measurements are computed
 * with the true ones but stored in a scenario that still carries the starting ones, so the fit has
 * a real distance to cover. Exact points test the result itself, noisy ones test standard errors,
 * correlations and warnings. The remaining tests hold the fit to repeatable bits, to the course's
 * own samples and to word-for-word refusals that leave the scenario as it was.
 */
#include "tests/werkstatt/Werkstatthilfen.h"
#include "werkstatt/Anpassung.h"
#include "werkstatt/Szenariodatei.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

namespace pegel {
namespace {

using test::GrammGetraenk;
using test::VolumenGetraenk;

// Wahr replaces just the model constants of Start. Drinks and weight are the same on both sides,
// so a constant that differs between Start.Modell and Wahr must also be in Frei, or the fit cannot
// reach the truth.
struct Fall {
    const char *Name;
    Szenario Start; // the constants the fit starts from
    Modellkonstanten Wahr; // the constants that made the points
    // The order counts: the tests read the results' Konstanten and Korrelation by the position of
    // the constant in this list. An entry with two empty braces sets no bounds of its own.
    std::vector<FreieKonstante> Frei;
    std::vector<std::int32_t> Zeiten; // clock minutes of the points
    Messart Art = Messart::Blut;
};

// Evenly spaced clock minutes that run on past 1440 instead of wrapping at midnight: Alle(20 * 60
// + 20, 35, 12) goes from 1220 to 1220 + 11 × 35 = 1605, which is 02:45 on the next day.
std::vector<std::int32_t> Alle(std::int32_t von, std::int32_t schritt, int anzahl)
{
    std::vector<std::int32_t> z;
    for (int i = 0; i < anzahl; ++i)
        z.push_back(von + schritt * i);
    return z;
}

// Tests pick cases by index: 0 for the spread over many seeds, 1 for repeatability and the
// refusals, 3 for the warnings. A new case belongs at the end, otherwise those tests silently run
// on another one.
std::vector<Fall> Faelle()
{
    std::vector<Fall> f;
    {
        Fall a { "100 g in 2 h, Magenentleerung und Abbau", StartSzenario(), {}, {}, Alle(20 * 60 + 20, 35, 12) };
        // Starting from a copy keeps every constant that is not overwritten below equal to the
        // start value, so the freed constants alone account for the difference.
        a.Wahr = a.Start.Modell;
        a.Wahr.Resorbtionsrate = 0.046;
        a.Wahr.AbbauGrammProStunde = 13;
        a.Frei = { { Konstantenart::Magenentleerung, {}, {} }, { Konstantenart::Abbau, {}, {} } };
        f.push_back(a);
    }
    {
        Fall a { "zehn Getränke, drei Konstanten", test::Zehnerabend(), {}, {}, Alle(19 * 60 + 30, 40, 12) };
        a.Wahr = a.Start.Modell;
        a.Wahr.Resorbtionsrate = 0.08;
        a.Wahr.AbbauGrammProStunde = 8.5;
        a.Wahr.Fluessigkeitsfaktor = 0.6;
        a.Frei = { { Konstantenart::Magenentleerung, {}, {} }, { Konstantenart::Abbau, {}, {} },
            { Konstantenart::Fluessigkeitsfaktor, {}, {} } };
        f.push_back(a);
    }
    {
        // The one case with bounds of its own. The true values 0.12 and 0.5 lie well inside 0.001
        // to 1.0 and 0.3 to 0.9, so the bounds must not disturb the result.
        Szenario s;
        GeschlechtSetzen(s, false);
        s.Gewicht = 61.5;
        s.Modell.MyGewichtsabhaengig = false;
        s.Getraenke = { VolumenGetraenk(18 * 60, 20, 500, 5), VolumenGetraenk(18 * 60 + 40, 30, 200, 12) };
        Fall a { "Frau, Atemwerte, Magenentleerung und r in Grenzen", s, {}, {}, Alle(18 * 60 + 15, 20, 10),
            Messart::Atem };
        a.Wahr = s.Modell;
        a.Wahr.Resorbtionsrate = 0.12;
        a.Wahr.Fluessigkeitsfaktor = 0.5;
        a.Frei = { { Konstantenart::Magenentleerung, 0.001, 1.0 }, { Konstantenart::Fluessigkeitsfaktor, 0.3, 0.9 } };
        f.push_back(a);
    }
    {
        // Sixteen points from 20:30 to 04:00 reach far into the falling part of the course. The
        // Michaelis constant shows mainly at low concentrations, where elimination slows down, so
        // early points alone would say little about it.
        Fall a { "Serumwerte, Abbau und Michaeliskonstante", StartSzenario(), {}, {}, Alle(20 * 60 + 30, 30, 16),
            Messart::Serum };
        a.Wahr = a.Start.Modell;
        a.Wahr.AbbauGrammProStunde = 7;
        a.Wahr.Michaeliskonstante = 0.05;
        a.Frei = { { Konstantenart::Abbau, {}, {} }, { Konstantenart::Michaeliskonstante, {}, {} } };
        f.push_back(a);
    }
    {
        Szenario s = StartSzenario();
        s.Getraenke = { GrammGetraenk(21 * 60, 15, 40) };
        // With a deficit of 25 % the 40 g drink delivers 40 × 0.75 = 30 g. The first point comes 5
        // minutes after the start, while drinking still goes on, which helps to tell a slow
        // stomach from a smaller uptake.
        Fall a { "ein kurzes Getränk, Magenentleerung und Defizit", s, {}, {}, Alle(21 * 60 + 5, 15, 12) };
        a.Wahr = s.Modell;
        a.Wahr.Resorbtionsrate = 0.1;
        a.Wahr.Resorbtionsdefizit = 25;
        a.Frei = { { Konstantenart::Magenentleerung, {}, {} }, { Konstantenart::Resorbtionsdefizit, {}, {} } };
        f.push_back(a);
    }
    return f;
}

// The points of the course with the true constants, in the case's unit, plus noise in promille.
Szenario MitMesswerten(const Fall &fall, double streuung, std::uint64_t saat)
{
    // First pass: the true constants with placeholder values of 0 at the wanted times. Of the
    // resulting points just the time and the model's promille are used below; their residuals
    // against the placeholders mean nothing.
    Szenario wahr = fall.Start;
    wahr.Modell = fall.Wahr;
    for (std::int32_t z : fall.Zeiten)
        wahr.Messwerte.push_back({ z, 0, Messart::Blut });
    const std::vector<Messpunkt> punkte = MesspunkteBerechnen(wahr);
    // The same seed gives the same noise, so a failing case can be repeated.
    std::mt19937_64 zufall(saat);
    // A normal distribution needs a positive spread; without noise it is not drawn from.
    std::normal_distribution<double> rauschen(0, streuung > 0 ? streuung : 1);
    // Second pass: back to the starting constants. Copying from wahr instead would hand the fit
    // the solution.
    Szenario s = fall.Start;
    for (const Messpunkt &p : punkte) {
        // Noise can push a value near zero below it, and a negative concentration is no
        // measurement, so it is cut off at 0. The noise is added in blood promille before the unit
        // changes, so the spread means the same for all three kinds of measurement.
        const double promille = std::max(0.0, p.Modell + (streuung > 0 ? rauschen(zufall) : 0));
        Messwert m { p.Messung.Uhrzeit, promille, fall.Art };
        // Serum values are larger than blood values by this factor and breath values are divided
        // by theirs. The fit has to undo both; a wrong direction there would show up as wrong
        // constants.
        if (fall.Art == Messart::Serum)
            m.Wert = promille * SerumJeBlutpromille;
        if (fall.Art == Messart::Atem)
            m.Wert = promille / BlutpromilleJeAtem;
        s.Messwerte.push_back(m);
    }
    return s;
}

// The data hold no error here, so what remains is the optimizer's own inaccuracy.
TEST(Anpassung, OhneRauschenKommenDieWahrenKonstantenZurueck)
{
    for (const Fall &fall : Faelle()) {
        SCOPED_TRACE(fall.Name);
        const Szenario s = MitMesswerten(fall, 0, 0);
        const Anpassungsergebnis e = Anpassen(s, fall.Frei);
        ASSERT_TRUE(e.Wert) << e.Meldung;
        const Anpassung &a = *e.Wert;
        ASSERT_EQ(a.Konstanten.size(), fall.Frei.size());
        for (const AngepassteKonstante &k : a.Konstanten) {
            const double wahr = KonstanteLesen(fall.Wahr, k.Art);
            // Relative, because the constants differ widely in size: for an elimination of 13 g/h
            // it allows 0.000013, for a rate of 0.046 just 0.000000046.
            EXPECT_LT(std::fabs(k.Wert - wahr) / wahr, 1e-6) << Angabe(k.Art).Bezeichnung << ": " << k.Wert;
            EXPECT_EQ(KonstanteLesen(a.Modell, k.Art), k.Wert);
            EXPECT_EQ(k.Vorher, KonstanteLesen(fall.Start.Modell, k.Art));
        }
        // Guards against a test that passes without fitting: the start must miss the points
        // clearly. Afterwards a sum below 1e-16 over 12 points means a typical residual under 3e-9
        // promille.
        EXPECT_GT(a.RestquadratsummeVorher, 1e-4);
        EXPECT_LT(a.Restquadratsumme, 1e-16);
        EXPECT_EQ(a.AnzahlPunkte, fall.Zeiten.size());
        EXPECT_EQ(a.Punkte.size(), fall.Zeiten.size());
    }
}

// Two standard errors are no certainty: with normal noise about one constant in twenty falls
// outside. The fixed seed makes the outcome repeatable, but another seed or spread may fail with a
// correct fit.
TEST(Anpassung, MitRauschenLiegtJedeKonstanteInnerhalbZweierStandardfehler)
{
    for (const Fall &fall : Faelle()) {
        SCOPED_TRACE(fall.Name);
        const Szenario s = MitMesswerten(fall, 0.02, 20261215);
        const Anpassungsergebnis e = Anpassen(s, fall.Frei);
        ASSERT_TRUE(e.Wert) << e.Meldung;
        double summe = 0;
        for (const Messpunkt &p : e.Wert->Punkte) {
            EXPECT_EQ(p.Rest, p.Gemessen - p.Modell);
            summe += p.Rest * p.Rest;
        }
        // Exact equality works because the residuals are squared and added in the order of the
        // points; summing in another order could change the last bits.
        EXPECT_EQ(summe, e.Wert->Restquadratsumme);
        EXPECT_LT(e.Wert->Restquadratsumme, e.Wert->RestquadratsummeVorher);
        for (const AngepassteKonstante &k : e.Wert->Konstanten) {
            ASSERT_TRUE(k.Standardfehler);
            const double wahr = KonstanteLesen(fall.Wahr, k.Art);
            EXPECT_GT(*k.Standardfehler, 0);
            EXPECT_LT(std::fabs(k.Wert - wahr), 2 * *k.Standardfehler)
                << Angabe(k.Art).Bezeichnung << ": " << k.Wert << " ± " << *k.Standardfehler << ", wahr " << wahr;
        }
        for (std::size_t i = 0; i < fall.Frei.size(); ++i) {
            EXPECT_EQ(e.Wert->Korrelation[i][i], 1.0);
            for (std::size_t k = 0; k < fall.Frei.size(); ++k) {
                EXPECT_EQ(e.Wert->Korrelation[i][k], e.Wert->Korrelation[k][i]);
                EXPECT_LE(std::fabs(e.Wert->Korrelation[i][k]), 1.0);
            }
        }
    }
}

// The standard error against a second estimate: the spread of the fitted values over many noisy sets.
TEST(Anpassung, StandardfehlerPasstZurStreuungUeberVieleSaetze)
{
    // Case 0 frees gastric emptying first and elimination second, so index 1 below is the
    // elimination.
    const Fall fall = Faelle()[0];
    std::vector<double> werte;
    double fehler = 0;
    for (std::uint64_t saat = 1; saat <= 40; ++saat) {
        const Anpassungsergebnis e = Anpassen(MitMesswerten(fall, 0.02, saat), fall.Frei);
        ASSERT_TRUE(e.Wert) << e.Meldung;
        werte.push_back(e.Wert->Konstanten[1].Wert);
        // Adds up to the mean of the 40 reported errors, to be compared with one observed spread.
        fehler += *e.Wert->Konstanten[1].Standardfehler / 40;
    }
    double mittel = 0;
    for (double w : werte)
        mittel += w / 40;
    double varianz = 0;
    // Divided by 39, not 40, since the mean was estimated from the same values.
    for (double w : werte)
        varianz += (w - mittel) * (w - mittel) / 39;
    // A spread estimated from 40 values is itself uncertain by about 1 / √78, or 11 %, so a
    // tolerance of 35 % leaves room for roughly three times that.
    EXPECT_NEAR(std::sqrt(varianz) / fehler, 1.0, 0.35);
}

TEST(Anpassung, WarntVorKorrelationUndVorMichaeliskonstante)
{
    const Fall fall = Faelle()[3];
    const Anpassungsergebnis e = Anpassen(MitMesswerten(fall, 0.02, 7), fall.Frei);
    ASSERT_TRUE(e.Wert) << e.Meldung;
    ASSERT_FALSE(e.Wert->Warnungen.empty());
    EXPECT_EQ(e.Wert->Warnungen[0],
        "Michaeliskonstante lässt sich aus wenigen Messwerten kaum bestimmen; ihr Standardfehler zeigt, wie "
        "unsicher der Wert ist.");
    // Whether the second warning is due follows from the fitted correlation itself, so the test
    // holds on both sides of the threshold.
    const bool stark = std::fabs(e.Wert->Korrelation[0][1]) > StarkeKorrelation;
    EXPECT_EQ(e.Wert->Warnungen.size(), stark ? 2u : 1u);
    if (stark) {
        EXPECT_TRUE(e.Wert->Warnungen[1].starts_with("Abbau und Michaeliskonstante sind stark korreliert ("));
    }
}

// Each run of a fit gives the same bits, and "Übernehmen" is the only thing that changes a scenario.
TEST(Anpassung, GleicheBitsUndUebernehmen)
{
    const Fall fall = Faelle()[1];
    Szenario s = MitMesswerten(fall, 0.02, 3);
    // The scenario's text form serves as a snapshot for comparing all that it writes out at once.
    const std::string vorher = SzenarioText(s);
    const Anpassungsergebnis a = Anpassen(s, fall.Frei);
    const Anpassungsergebnis b = Anpassen(s, fall.Frei);
    ASSERT_TRUE(a.Wert && b.Wert);
    EXPECT_EQ(SzenarioText(s), vorher);
    for (std::size_t i = 0; i < a.Wert->Konstanten.size(); ++i) {
        // Comparing bit patterns is stricter than ==, which treats 0.0 and -0.0 as equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a.Wert->Konstanten[i].Wert),
            std::bit_cast<std::uint64_t>(b.Wert->Konstanten[i].Wert));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*a.Wert->Konstanten[i].Standardfehler),
            std::bit_cast<std::uint64_t>(*b.Wert->Konstanten[i].Standardfehler));
    }
    Uebernehmen(s, *a.Wert);
    EXPECT_NE(SzenarioText(s), vorher);
    EXPECT_EQ(s.Modell.Fluessigkeitsfaktor, a.Wert->Konstanten[2].Wert);
    EXPECT_EQ(s.Messwerte.size(), fall.Zeiten.size());
    // With the fitted constants the points are the model's own.
    const std::vector<Messpunkt> punkte = MesspunkteBerechnen(s);
    for (std::size_t i = 0; i < punkte.size(); ++i)
        EXPECT_EQ(punkte[i].Modell, a.Wert->Punkte[i].Modell);
}

// The model at a measurement is the course's sample, also after the course would have ended sober.
TEST(Anpassung, MesspunkteSindProbenDesVerlaufs)
{
    Szenario s = StartSzenario();
    const Abendverlauf v = AbendBerechnen(s);
    // Ten samples make a minute. The integer division drops a started minute, so ende is at or
    // just before the last sample.
    const std::int32_t ende = v.Beginn + static_cast<std::int32_t>(v.Promille.size() - 1) / 10;
    // Four positions: an hour before the first drink at 20:00, during the course, 3 minutes before
    // its end and 30 minutes after it.
    s.Messwerte = { { 19 * 60, 0.1, Messart::Blut }, { 21 * 60 + 7, 0.5, Messart::Blut },
        { ende - 3, 0.01, Messart::Blut }, { ende + 30, 0.0, Messart::Blut } };
    const std::vector<Messpunkt> p = MesspunkteBerechnen(s);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].Modell, 0.0);
    EXPECT_EQ(p[0].Rest, 0.1);
    // 21:07 is 67 minutes after the start at 20:00, hence sample 670.
    EXPECT_EQ(p[1].Modell, v.Promille[67 * 10]);
    EXPECT_EQ(p[2].Modell, v.Promille[static_cast<std::size_t>(ende - 3 - v.Beginn) * 10]);
    // Past the sober end the model must go on computing: a value of exactly 0 would mean it was
    // cut off there, and one not below the previous point that it was merely held.
    EXPECT_GT(p[3].Modell, 0.0);
    EXPECT_LT(p[3].Modell, p[2].Modell);
}

TEST(Anpassung, AblehnungenMitIhremText)
{
    const Fall fall = Faelle()[1];
    const Szenario gut = MitMesswerten(fall, 0.02, 5);
    Szenario zweiPunkte = gut;
    zweiPunkte.Messwerte.resize(2);
    Szenario ohne = gut;
    ohne.Messwerte.clear();
    // Ten hours at 3 promille: no elimination down to its bound describes that.
    Szenario hoch = StartSzenario();
    for (int i = 0; i < 10; ++i)
        hoch.Messwerte.push_back({ 21 * 60 + 60 * i, 3.0, Messart::Blut });
    Szenario spaet = gut;
    // 19 + 49 = 68 hours after midnight, which the message prints as 20:00 (+2).
    spaet.Messwerte.push_back({ 19 * 60 + 49 * 60, 0.0, Messart::Blut });
    // A deficit of 0 % sits exactly on its lower bound, and a start value has to lie strictly
    // between the bounds.
    Szenario defizitNull = gut;
    defizitNull.Modell.Resorbtionsdefizit = 0;
    const std::vector<FreieKonstante> abbau = { { Konstantenart::Abbau, {}, {} } };

    // S points to the scenarios above, so they must outlive the table. The messages are compared
    // word for word, including number format and units, and change together with the texts of the
    // fit.
    struct Ablehnung {
        const char *Name;
        const Szenario *S;
        std::vector<FreieKonstante> Frei;
        Anpassungsoptionen Optionen;
        std::string Meldung;
    };
    const Ablehnung faelle[] = {
        { "keine Konstante", &gut, {}, {}, "Keine Konstante zum Anpassen gewählt." },
        { "keine Messwerte", &ohne, fall.Frei, {},
            "Das Szenario hat keine Messwerte, an die angepasst werden kann." },
        { "zu wenige Punkte", &zweiPunkte, fall.Frei, {},
            "Zu wenige Messwerte: 2 Messwerte für 3 freie Konstanten (Magenentleerung, Abbau und Flüssigkeitsfaktor "
            "r); es braucht mindestens so viele Messwerte wie freie Konstanten. Die Konstanten des Szenarios bleiben "
            "unverändert." },
        // The limit counts the Jacobian's runs too and is checked after a trial step: three free
        // constants take 1 + 4 + 1 runs before the first check.
        { "konvergiert nicht", &gut, fall.Frei, { 3 },
            "Die Anpassung konvergiert nicht: nach 6 Läufen des Modells ist kein Minimum gefunden (Grenze 3 Läufe, "
            "die für die Jacobimatrix mitgezählt, geprüft nach jedem Schritt). Die Konstanten des Szenarios bleiben "
            "unverändert." },
        // Stopped on the way to a bound: the message names the constant; the last step's Jacobian and
        // trial carry the count past the limit.
        { "konvergiert nicht an der Grenze", &hoch, abbau, { 20 },
            "Die Anpassung konvergiert nicht: nach 22 Läufen des Modells ist kein Minimum gefunden (Grenze 20 "
            "Läufe, die für die Jacobimatrix mitgezählt, geprüft nach jedem Schritt); Abbau strebt dabei gegen die "
            "Grenze 0 g/h. Die Konstanten des Szenarios bleiben unverändert." },
        { "an der Grenze", &hoch, abbau, {},
            "Die Anpassung läuft an eine Grenze: Abbau strebt gegen 0 g/h; die Messwerte lassen sich mit "
            "diesen freien Konstanten nicht beschreiben. Die Konstanten des Szenarios bleiben unverändert." },
        { "zweimal", &gut, { abbau[0], abbau[0] }, {}, "Abbau ist zweimal als freie Konstante gewählt." },
        { "Startwert an der Grenze", &defizitNull, { { Konstantenart::Resorbtionsdefizit, {}, {} } }, {},
            "Der Startwert für Resorptionsdefizit, 0 %, liegt nicht zwischen den Grenzen 0 % und 100 %; bitte "
            "einen Startwert dazwischen setzen." },
        { "Grenzen verkehrt", &gut, { { Konstantenart::Abbau, 12.0, 6.0 } }, {},
            "Die Grenzen für Abbau, 12 g/h bis 6 g/h, müssen aufsteigen und in 0 g/h bis 1000 g/h liegen." },
        { "nach 48 Stunden", &spaet, abbau, {},
            "Der Messwert um 20:00 (+2) liegt mehr als 48 Stunden nach dem ersten Getränk; so weit rechnet das "
            "Modell nicht." },
    };
    for (const Ablehnung &a : faelle) {
        SCOPED_TRACE(a.Name);
        const std::string vorher = SzenarioText(*a.S);
        const Anpassungsergebnis e = Anpassen(*a.S, a.Frei, a.Optionen);
        // Not an ASSERT, so that the message and the unchanged scenario are still checked when a
        // fit unexpectedly succeeds.
        EXPECT_FALSE(e.Wert);
        EXPECT_EQ(e.Meldung, a.Meldung);
        EXPECT_EQ(SzenarioText(*a.S), vorher);
    }
}

} // namespace
} // namespace pegel
