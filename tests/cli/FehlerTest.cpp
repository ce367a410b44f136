#include "tests/cli/Programmaufruf.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pegel::test {
namespace {

struct FehlerFall {
    std::vector<std::string> Argumente;
    std::string Meldung; // the message box text, with its "."
};

std::string Name(const std::vector<std::string> &argumente)
{
    std::string name;
    for (const std::string &a : argumente)
        name += "[" + a + "]";
    return name;
}

// The message box text, on standard error; with --json also as {"fehler": ...}; exit code 1.
TEST(CliFehler, GescheiterteBerechnungMeldetDenTextDesFensters)
{
    const FehlerFall faelle[] = {
        { { "--trinkdauer", "abc" }, "'abc' ist kein gültiger Integerwert." },
        { { "--alkoholmenge=1 " }, "'1 ' ist kein gültiger Integerwert." },
        { { "--gewicht=" }, "'' ist kein gültiger Integerwert." },
        { { "--gewicht=-" }, "'-' ist kein gültiger Integerwert." },
        { { "--alkoholmenge=2147483648" }, "'2147483648' ist kein gültiger Integerwert." },
        // The fields are read in the order Edit1, Edit3, Edit2.
        { { "--alkoholmenge=z", "--gewicht=y", "--trinkdauer=x" }, "'x' ist kein gültiger Integerwert." },
        { { "--alkoholmenge=z", "--gewicht=y" }, "'y' ist kein gültiger Integerwert." },
        { { "--trinkdauer", "0" }, "Gleitkommadivision durch Null." },
        { { "--trinkdauer", "0", "--alkoholmenge", "0" }, "Ungültige Gleitkommaoperation." },
        { { "--gewicht=-70" }, "Gleitkommadivision durch Null." },
        { { "--gewicht", "0" }, "Ungültige Gleitkommaoperation." },
        { { "--aufgabe", "1", "--gewicht", "0" }, "Ungültige Gleitkommaoperation." },
        // The texts a user typed reach JSON intact: quotes, backslashes, control characters.
        { { "--trinkdauer=a\"b\\c\td\n" }, "'a\"b\\c\td\n' ist kein gültiger Integerwert." },
    };
    Arbeitsordner ordner;
    for (const FehlerFall &fall : faelle) {
        SCOPED_TRACE(Name(fall.Argumente));
        std::vector<std::string> argumente = fall.Argumente;
        const Lauf text = CliAufrufen(argumente, ordner.Pfad());
        EXPECT_EQ(text.Rueckgabe, 1);
        EXPECT_EQ(text.Fehler, fall.Meldung + "\n");
        EXPECT_EQ(text.Aus, "");

        argumente.push_back("--json");
        const Lauf json = CliAufrufen(argumente, ordner.Pfad());
        EXPECT_EQ(json.Rueckgabe, 1);
        EXPECT_EQ(json.Fehler, fall.Meldung + "\n");
        EXPECT_EQ(JsonLesen(json.Aus), nlohmann::json({ { "fehler", fall.Meldung } })) << json.Aus;
    }
}

// A byte that is no UTF-8 stays raw on standard error; JSON cannot carry it and gets U+FFFD.
TEST(CliFehler, JsonBleibtGueltigBeiBytesOhneUtf8)
{
    Arbeitsordner ordner;
    const Lauf lauf = CliAufrufen({ "--json", "--gewicht=7\xFF\xC3" }, ordner.Pfad());
    EXPECT_EQ(lauf.Rueckgabe, 1);
    EXPECT_EQ(lauf.Fehler, "'7\xFF\xC3' ist kein gültiger Integerwert.\n");
    EXPECT_EQ(JsonLesen(lauf.Aus), nlohmann::json({ { "fehler", "'7\uFFFD\uFFFD' ist kein gültiger Integerwert." } }))
        << lauf.Aus;
}

struct AufrufFall {
    std::vector<std::string> Argumente;
    std::string Hinweis; // a part of the message that names the problem
};

TEST(CliFehler, FehlerhafterAufrufEndetMitZwei)
{
    const AufrufFall faelle[] = {
        { { "--unbekannt" }, "--unbekannt" },
        { { "70" }, "70" },
        { { "--gewicht" }, "--gewicht" },
        { { "--gewicht", "-70" }, "--gewicht=-70" },
        { { "--aufgabe", "3" }, "„3“" },
        { { "--geschlecht", "x" }, "m, w" },
        { { "--magen", "halb" }, "leer, 1/4, 1/2, 3/4, voll" },
        { { "--json", "--csv" }, "--csv" },
        { { "--csv", "--csv-dezimalkomma" }, "--csv-dezimalkomma" },
        { { "--json", "--json" }, "--json" },
        { { "--json=ja" }, "--json" },
        { { "--plot", "bild.jpg" }, "bild.jpg" },
        { { "--plot", "bild.png", "--plotgroesse", "800*500" }, "800*500" },
        { { "--plot", "bild.png", "--plotgroesse", "99x500" }, "99x500" },
        // Smaller, the title and the marks would run into each other.
        { { "--plot", "bild.png", "--plotgroesse", "479x500" }, "die Breite 480 bis 10000, die Höhe 360 bis 10000" },
        { { "--plot", "bild.png", "--plotgroesse", "800x359" }, "800x359" },
        { { "--plot", "bild.png", "--plotgroesse", "100x100" }, "100x100" },
        { { "--plotgroesse", "800x500" }, "--plot" },
    };
    Arbeitsordner ordner;
    for (const AufrufFall &fall : faelle) {
        SCOPED_TRACE(Name(fall.Argumente));
        const Lauf lauf = CliAufrufen(fall.Argumente, ordner.Pfad());
        EXPECT_EQ(lauf.Rueckgabe, 2);
        // With --json the message as a JSON object, otherwise nothing.
        const bool json = std::find(fall.Argumente.begin(), fall.Argumente.end(), "--json") != fall.Argumente.end();
        if (json)
            EXPECT_EQ(lauf.Aus, "{\"fehler\": \"" + lauf.Fehler.substr(0, lauf.Fehler.find('\n')) + "\"}\n");
        else
            EXPECT_EQ(lauf.Aus, "");
        EXPECT_NE(lauf.Fehler.find(fall.Hinweis), std::string::npos) << lauf.Fehler;
    }
    EXPECT_TRUE(ordner.Dateinamen().empty());
}

} // namespace
} // namespace pegel::test
