/*
 * Runs the command line program with --json and compares its "werte" object with the same
 * calculation made inside the test process. Each table row pairs arguments with equivalent inputs;
 * Berechnet and Auswerten turn the inputs into the expected values, and ZahlPruefen holds these
 * against the JSON key by key. The null entries are also checked against the readout texts of the
 * same output. A second test searches the raw output, because the digits chosen for a number are
 * lost once it is parsed.
 */
#include "tests/cli/Programmaufruf.h"

#include "model/Auswertung.h"
#include "output/Ergebnistexte.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>

namespace pegel::test {
namespace {

// Argumente and Eingabe must describe the same calculation. An input left out of both takes its
// default on each side, so the row without arguments compares the defaults themselves.
struct WerteFall {
    std::vector<std::string> Argumente;
    Eingaben Eingabe;
};

// The number must read back to exactly the model's double: same bits, not merely close.
void ZahlPruefen(const nlohmann::json &werte, const char *name, std::optional<double> erwartet)
{
    SCOPED_TRACE(name);
    // ASSERT leaves just this helper, so after a missing key the caller goes on with the next one.
    // The check has to come first, since operator[] on a const json needs an existing key.
    ASSERT_TRUE(werte.contains(name)) << "fehlt";
    const nlohmann::json &wert = werte[name];
    if (!erwartet) {
        EXPECT_TRUE(wert.is_null()) << "kein null";
        return;
    }
    ASSERT_TRUE(wert.is_number()) << "keine Zahl";
    const double zahl = wert.get<double>();
    EXPECT_EQ(std::bit_cast<std::uint64_t>(zahl), std::bit_cast<std::uint64_t>(*erwartet)) << zahl << " statt " << *erwartet;
}

// A double holds each 32-bit integer exactly, so the comparison of bits also works for whole
// minutes.
std::optional<double> AlsDouble(std::optional<std::int32_t> minuten)
{
    return minuten ? std::optional<double>(*minuten) : std::nullopt;
}

// "werte" holds the numbers behind the readouts and programmer labels, taken from the model and
// its evaluation; null exactly where the window shows "  ----" or "> 15 : 00".
TEST(CliWerte, ZahlenSindDieDoublesDesModells)
{
    // The rows with 900 and 901 minutes lie on both sides of the end of the course: the first
    // still has a value at the end of drinking, the second has none.
    const WerteFall faelle[] = {
        { {}, {} },
        { { "--aufgabe", "2b" }, { .Resorbtionsdefizit = 0 } },
        { { "--geschlecht", "w", "--magen", "3/4", "--gewicht", "60", "--alkoholmenge", "80", "--trinkdauer", "45" },
            { .Trinkdauer = 45, .Alkoholmenge = 80, .Gewicht = 60, .Maennlich = false, .Resorbtionsdefizit = 25 } },
        { { "--trinkdauer", "60", "--alkoholmenge", "20" }, { .Trinkdauer = 60, .Alkoholmenge = 20 } },
        { { "--trinkdauer", "900" }, { .Trinkdauer = 900 } },
        { { "--trinkdauer", "901" }, { .Trinkdauer = 901 } },
        { { "--trinkdauer=-30" }, { .Trinkdauer = -30 } },
        { { "--alkoholmenge", "400" }, { .Alkoholmenge = 400 } },
        { { "--alkoholmenge", "0" }, { .Alkoholmenge = 0 } },
    };
    Arbeitsordner ordner;
    bool ohnePEnde = false;
    bool ohneT029 = false;
    for (const WerteFall &fall : faelle) {
        std::string name;
        for (const std::string &a : fall.Argumente)
            name += a + " ";
        SCOPED_TRACE(name);
        std::vector<std::string> argumente = fall.Argumente;
        argumente.push_back("--json");
        const Lauf lauf = CliAufrufen(argumente, ordner.Pfad());
        ASSERT_EQ(lauf.Rueckgabe, 0) << lauf.Fehler;
        const nlohmann::json json = JsonLesen(lauf.Aus);
        ASSERT_TRUE(json.is_object() && json.contains("werte") && json["werte"].is_object());
        const nlohmann::json &werte = json["werte"];

        const auto modell = Berechnet(fall.Eingabe);
        const Modellzustand &z = *modell;
        const Auswertung a = Auswerten(z);
        ZahlPruefen(werte, "TEndeMinuten", a.TEnde);
        ZahlPruefen(werte, "PEndePromille", a.PEnde);
        ZahlPruefen(werte, "TmaxMinuten", a.Tmax);
        ZahlPruefen(werte, "PmaxPromille", a.Pmax);
        ZahlPruefen(werte, "T029Minuten", AlsDouble(a.T029));
        ZahlPruefen(werte, "T000Minuten", AlsDouble(a.T000));
        ZahlPruefen(werte, "MyGrammProMinute", z.My);
        ZahlPruefen(werte, "Fluessigkeitsfaktor", z.Fluessigkeitsfaktor);
        ZahlPruefen(werte, "ResorbtionsdefizitProzent", z.Resorbtionsdefizit);
        std::vector<std::string> namen;
        for (const auto &eintrag : werte.items())
            namen.push_back(eintrag.key());
        // The program does not write the keys alphabetically, so they are sorted before the
        // comparison. A surplus key fails here just as a missing one does.
        std::sort(namen.begin(), namen.end());
        EXPECT_EQ(namen,
            (std::vector<std::string> { "Fluessigkeitsfaktor", "MyGrammProMinute", "PEndePromille", "PmaxPromille",
                "ResorbtionsdefizitProzent", "T000Minuten", "T029Minuten", "TEndeMinuten", "TmaxMinuten" }));

        // null stands exactly where the window shows no number.
        const auto text = [&](const char *label) { return json.value(label, ""); };
        // Comparing two truth values fails in both directions: for null beside a printed number
        // and for a number beside the placeholder text.
        EXPECT_EQ(werte["PEndePromille"].is_null(), text("LPEnde") == Texte::KeinWert);
        EXPECT_EQ(werte["T029Minuten"].is_null(), text("LT029") == Texte::NichtUnterschritten);
        EXPECT_EQ(werte["T000Minuten"].is_null(), text("LT000") == Texte::NichtUnterschritten);
        ohnePEnde = ohnePEnde || !a.PEnde;
        ohneT029 = ohneT029 || !a.T029;
    }
    // The table must reach both kinds of readout without a sample.
    EXPECT_TRUE(ohnePEnde);
    EXPECT_TRUE(ohneT029);
}

// The shortest text that reads back to the same double, as a script would see it.
TEST(CliWerte, ZahlenStehenInKuerzesterForm)
{
    Arbeitsordner ordner;
    const Lauf lauf = CliAufrufen({ "--json", "--aufgabe", "1" }, ordner.Pfad());
    ASSERT_EQ(lauf.Rueckgabe, 0) << lauf.Fehler;
    // Line break, indent and comma belong to the searched text, so 120.0 in place of 120 would not
    // match. The last entry has no comma because it closes the object.
    for (const char *zeile : { "\n    \"TEndeMinuten\": 120,\n", "\n    \"MyGrammProMinute\": 0.16666666666666666,\n",
             "\n    \"Fluessigkeitsfaktor\": 0.6666666666666666,\n", "\n    \"ResorbtionsdefizitProzent\": 0\n" }) {
        SCOPED_TRACE(zeile);
        EXPECT_NE(lauf.Aus.find(zeile), std::string::npos);
    }
}

} // namespace
} // namespace pegel::test
