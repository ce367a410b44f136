/*
 * Runs the command line program on cases whose results are known beforehand and compares its
 * output in text, JSON and CSV. The first test writes a file of measured values lying exactly on a
 * straight line and expects the program to recover the slope, intercept and r that built it. The
 * second follows r computed from body measures, first as a mere comparison, then as the value the
 * scenario uses. The last expects refusals with exit code 2. Each test has its own Arbeitsordner
 * and shares only constants, so the order of the tests does not matter.
 */
#include "tests/cli/Programmaufruf.h"

#include "werkstatt/Kennzahlen.h"
#include "werkstatt/Verteilungsfaktor.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>

namespace pegel {
namespace {

using test::Arbeitsordner;
using test::CliAufrufen;
using test::Lauf;

// Widmark's straight line for 60 g, 10 % deficit, 80 kg, r 0.7, β 0.16 ‰/h from 20:00, written every
// 15 minutes from 23:00 (two hours after the drink's end at 21:00) with 15 digits; before it two points
// of the absorption, which the line leaves out.
constexpr double Beta = 0.16, FaktorR = 0.7;
// The deficit leaves 54 of the 60 g, so C0 is 54 / 56, about 0.964 promille, the line's value at
// 20:00.
constexpr double C0 = 54 / (FaktorR * 80);

std::string Widmarkdatei()
{
    // These two points count as measured values but not for the line; 0.60 is also the file's
    // highest value, which makes 21:30 the expected tmax.
    std::string text = "Uhrzeit;BAK\n20:30;0,30\n21:30;0,60\n";
    // Quarter hours count from 20:00: 12 is 23:00 with 0.964 - 0.48 = 0.484, 20 is 01:00+1 with
    // 0.164. That gives nine points, all above 0.
    for (int viertel = 12; viertel <= 20; ++viertel) {
        const int minute = 20 * 60 + 15 * viertel;
        char zeile[80];
        std::snprintf(zeile, sizeof zeile, "%02d:%02d%s;%.15g\n", minute / 60 % 24, minute % 60,
            minute >= 24 * 60 ? "+1" : "", C0 - Beta * viertel / 4.0);
        text += zeile;
    }
    return text;
}

// The test appends the output format as the last element and later swaps or removes it through
// back() and pop_back(), so nothing may be added after it.
const std::vector<std::string> Widmarkabend
    = { "--getraenk", "20:00/60/60g", "--gewicht", "80", "--defizit", "10", "--messwerte", "w.csv", "--kennzahlen" };

TEST(CliLabor, KennzahlenLesenWidmarksGerade)
{
    Arbeitsordner ordner;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program starts.
    std::ofstream(ordner.Pfad() / "w.csv", std::ios::binary) << Widmarkdatei();
    std::vector<std::string> a = Widmarkabend;
    a.push_back("--json");
    const Lauf json = CliAufrufen(a, ordner.Pfad());
    ASSERT_EQ(json.Rueckgabe, 0) << json.Fehler;
    const nlohmann::json j = nlohmann::json::parse(json.Aus);
    const nlohmann::json &g = j["kennzahlen"]["gemessen"];
    // Eleven values are read, and the two from the absorption must not enter the regression.
    EXPECT_EQ(g["regressionsPunkte"], 9);
    // The file holds 15 digits, so the figures come back to about 1e-14.
    EXPECT_NEAR(g["betaPromilleJeStunde"].get<double>(), Beta, 1e-13);
    EXPECT_NEAR(g["c0Promille"].get<double>(), C0, 1e-13);
    EXPECT_NEAR(g["r"].get<double>(), FaktorR, 1e-13);
    // 0.16 * 0.7 * 80 is 8.96 g per hour; the weight and r scale up the error of the slope, hence
    // the wider tolerance.
    EXPECT_NEAR(g["abbauGrammJeStunde"].get<double>(), Beta * FaktorR * 80, 1e-11);
    EXPECT_EQ(g["tmax"]["uhrzeit"], "21:30");
    EXPECT_EQ(j["kennzahlen"]["alkoholGramm"], 60.0);
    EXPECT_EQ(j["kennzahlen"]["flaechenregel"], "linear");
    EXPECT_TRUE(j["kennzahlen"]["modell"]["r"].is_number());
    EXPECT_EQ(j["szenario"]["messwerte"].size(), 11u);

    a.back() = "--csv";
    const Lauf csv = CliAufrufen(a, ordner.Pfad());
    ASSERT_EQ(csv.Rueckgabe, 0) << csv.Fehler;
    EXPECT_EQ(csv.Aus.substr(0, csv.Aus.find('\n')), "Kennzahl,Einheit,gemessen,Modell");
    // The leading newline ties the match to the start of a row, and the empty field is the unit.
    // The match is four characters long, so r + 4 is where the measured value begins.
    const std::size_t r = csv.Aus.find("\nr,,");
    ASSERT_NE(r, std::string::npos) << csv.Aus;
    EXPECT_NEAR(std::stod(csv.Aus.substr(r + 4)), FaktorR, 1e-13);

    a.back() = "--csv-dezimalkomma";
    const Lauf deutsch = CliAufrufen(a, ordner.Pfad());
    ASSERT_EQ(deutsch.Rueckgabe, 0) << deutsch.Fehler;
    EXPECT_EQ(deutsch.Aus.substr(0, deutsch.Aus.find('\n')), "\xEF\xBB\xBFKennzahl;Einheit;gemessen;Modell");
    EXPECT_NE(deutsch.Aus.find("\nr;;0,"), std::string::npos) << deutsch.Aus;

    // Without a format option the program prints text. The window from 23:30 to 01:00+1 drops
    // 23:00 and 23:15, leaving 7 of the 9 points, and r must still come out as 0.7.
    a.pop_back();
    a.insert(a.end(), { "--auc", "linlog", "--beta-ab", "23:30", "--beta-bis", "01:00+1" });
    const Lauf text = CliAufrufen(a, ordner.Pfad());
    ASSERT_EQ(text.Rueckgabe, 0) << text.Fehler;
    EXPECT_NE(text.Aus.find("r                           0,7000"), std::string::npos) << text.Aus;
    EXPECT_NE(text.Aus.find("Messwerte über 0 ab 23:30 bis 01:00 (+1)"), std::string::npos) << text.Aus;
    EXPECT_NE(text.Aus.find("Punkte der Geraden          7 "), std::string::npos) << text.Aus;
    EXPECT_NE(text.Aus.find("fallend logarithmisch"), std::string::npos);
}

TEST(CliLabor, FaktorAusKoerpermassen)
{
    Arbeitsordner ordner;
    const std::vector<std::string> frau = { "--getraenk", "20:00/60/40g", "--geschlecht", "w", "--gewicht", "100",
        "--groesse", "160", "--alter", "40" };
    // Height and age alone only add the comparison of the formulas; the course keeps r = 0.56.
    const Lauf vergleich = CliAufrufen(frau, ordner.Pfad());
    ASSERT_EQ(vergleich.Rueckgabe, 0) << vergleich.Fehler;
    EXPECT_NE(vergleich.Aus.find("Warnung: Seidl ergibt r = 0,3822"), std::string::npos) << vergleich.Aus;
    EXPECT_NE(vergleich.Aus.find("Warnung: Forrest ergibt r = 0,3892"), std::string::npos);
    EXPECT_NE(vergleich.Aus.find("Spannweite der Formeln: 0,3822 bis 0,5500"), std::string::npos);
    EXPECT_NE(vergleich.Aus.find("Das Szenario rechnet weiter mit r = 0,5600;"), std::string::npos);

    std::vector<std::string> a = frau;
    a.insert(a.end(), { "--faktor-formel", "watson", "--json" });
    const Lauf json = CliAufrufen(a, ordner.Pfad());
    ASSERT_EQ(json.Rueckgabe, 0) << json.Fehler;
    const nlohmann::json j = nlohmann::json::parse(json.Aus);
    const double watson = *Verteilungsfaktor(Faktorformel::Watson, { false, 100, 160, 40 });
    // Compared exactly, so the program must neither round r before using it nor shorten it in the
    // JSON.
    EXPECT_EQ(j["szenario"]["modell"]["fluessigkeitsfaktor"].get<double>(), watson) << j["szenario"].dump();
    EXPECT_EQ(j["verteilungsfaktor"]["gewaehlt"], "watson");
    // A formula without a result stays in the list with null, so the positions of the others do
    // not shift.
    EXPECT_EQ(j["verteilungsfaktor"]["formeln"][4]["r"], nullptr);
    EXPECT_EQ(j["verteilungsfaktor"]["warnungen"].size(), 2u);
    // The course is the one computed with that r.
    const Lauf direkt = CliAufrufen(
        { "--getraenk", "20:00/60/40g", "--geschlecht", "w", "--gewicht", "100", "--json" }, ordner.Pfad());
    const nlohmann::json d = nlohmann::json::parse(direkt.Aus);
    EXPECT_NE(j["maximum"]["promille"], d["maximum"]["promille"]);
    // The peak goes roughly with 1 / r, so peak times r nearly agrees between the runs.
    // Elimination lowers the course independently of r, hence the tolerance of 0.02.
    EXPECT_NEAR(j["maximum"]["promille"].get<double>() * watson, d["maximum"]["promille"].get<double>() * 0.56, 0.02);
}

TEST(CliLabor, Ablehnungen)
{
    Arbeitsordner ordner;
    const struct {
        const char *Name;
        std::vector<std::string> Argumente;
        std::string Fehler;
    } faelle[] = {
        { "Formel ohne Maße", { "--faktor-formel", "seidl" },
            "--faktor-formel verlangt auch --groesse CM und --alter JAHRE." },
        { "Größe ohne Alter", { "--groesse", "170" }, "--groesse und --alter gelten nur zusammen." },
        { "Ulrich für eine Frau",
            { "--geschlecht", "w", "--groesse", "170", "--alter", "30", "--faktor-formel", "ulrich" },
            "--faktor-formel ulrich: Ulrichs Formel gilt nur für Männer." },
        { "Formel und Faktor", { "--groesse", "170", "--alter", "30", "--faktor-formel", "watson", "--faktor", "0.6" },
            "--faktor und --faktor-formel geben dieselbe Konstante an; nur eine von beiden." },
        { "AUC ohne Kennzahlen", { "--auc", "linear" }, "--auc gilt nur zusammen mit --kennzahlen." },
        { "Kennzahlen ohne Messwerte", { "--kennzahlen" },
            "--kennzahlen verlangt Messwerte: --messwerte DATEI oder ein Szenario mit Messwerten." },
        { "unbekannte Formel", { "--faktor-formel", "hume" },
            "Unbekannter Wert „hume“ für --faktor-formel (erlaubt: widmark, watson, seidl, forrest, ulrich, mittel)." },
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Name);
        // The drink alone is a valid call, so the refusal comes from the options added to it.
        std::vector<std::string> a = { "--getraenk", "20:00/60/40g" };
        a.insert(a.end(), f.Argumente.begin(), f.Argumente.end());
        const Lauf l = CliAufrufen(a, ordner.Pfad());
        EXPECT_EQ(l.Rueckgabe, 2);
        // Only the first line is compared, but in full; further lines may follow it.
        EXPECT_EQ(l.Fehler.substr(0, l.Fehler.find('\n')), f.Fehler);
    }
}

} // namespace
} // namespace pegel
