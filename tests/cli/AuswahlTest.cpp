/*
 * Checks how presets (--aufgabe) and single choices combine on the command line, by the labels in
 * the JSON output and by the refusals. One table pairs accepted arguments with four expected
 * labels, the other pairs locked choices with their message. Each row is a separate start of the
 * program, so no selection carries over from one row to the next.
 */
#include "tests/cli/Programmaufruf.h"

#include <gtest/gtest.h>

namespace pegel::test {
namespace {

// The labels are compared as text including their leading blanks: "  0.67" and " 10.00" are both
// six characters wide.
struct AuswahlFall {
    std::vector<std::string> Argumente;
    std::string Label1;
    std::string Label2;
    std::string Label3;
    std::string Label27;
};

// A fresh window has "männlich" and "leer" selected, so a preset's own deficit stays unless it
// is 2c, and a preset that disables options refuses every later choice among them.
TEST(CliAuswahl, VoreinstellungUndAuswahlWirkenWieImFrischenFenster)
{
    // Label27 joins weight, alcohol, duration, deficit and sex, so it shows the numbers the labels
    // came from. With 140 kg Label1 is 13.33, also after 2a, but stays 10.00 after preset 1.
    // Label3 follows the stomach: "leer" 10, "1/2" 20, "3/4" 25, "voll" 30; presets 1, 2a and 2b
    // set it to 0.
    const AuswahlFall faelle[] = {
        { {}, " 10.00", "  0.67", " 10.00", "GWTR-70-100-120-10-m.DAT" },
        { { "--geschlecht", "m", "--magen", "leer" }, " 10.00", "  0.67", " 10.00", "GWTR-70-100-120-10-m.DAT" },
        { { "--gewicht", "140" }, " 13.33", "  0.67", " 10.00", "GWTR-140-100-120-10-m.DAT" },
        { { "--magen", "1/2" }, " 10.00", "  0.67", " 20.00", "GWTR-70-100-120-20-m.DAT" },
        { { "--geschlecht", "w", "--magen", "voll" }, " 10.00", "  0.56", " 30.00", "GWTR-70-100-120-30-w.DAT" },
        { { "--aufgabe", "1" }, " 10.00", "  0.67", "  0.00", "GWTR-70-100-120-0-m.DAT" },
        { { "--aufgabe", "1", "--gewicht", "140" }, " 10.00", "  0.67", "  0.00", "GWTR-140-100-120-0-m.DAT" },
        { { "--aufgabe", "2a", "--gewicht", "140" }, " 13.33", "  0.67", "  0.00", "GWTR-140-100-120-0-m.DAT" },
        { { "--aufgabe", "2b", "--geschlecht", "w" }, " 10.00", "  0.56", "  0.00", "GWTR-70-100-120-0-w.DAT" },
        { { "--aufgabe", "2c" }, " 10.00", "  0.67", " 10.00", "GWTR-70-100-120-10-m.DAT" },
        { { "--aufgabe", "2c", "--geschlecht", "w", "--magen", "3/4" }, " 10.00", "  0.56", " 25.00",
            "GWTR-70-100-120-25-w.DAT" },
    };
    Arbeitsordner ordner;
    for (const AuswahlFall &fall : faelle) {
        std::string name;
        for (const std::string &a : fall.Argumente)
            name += a + " ";
        SCOPED_TRACE(name);
        std::vector<std::string> argumente = fall.Argumente;
        argumente.push_back("--json");
        const Lauf lauf = CliAufrufen(argumente, ordner.Pfad());
        // ASSERT ends the test here, as the output of a failed run would not hold the labels.
        ASSERT_EQ(lauf.Rueckgabe, 0) << lauf.Fehler;
        const nlohmann::json json = JsonLesen(lauf.Aus);
        // A missing label reads as "" and shows up as a mismatch instead of an exception.
        EXPECT_EQ(json.value("Label1", ""), fall.Label1);
        EXPECT_EQ(json.value("Label2", ""), fall.Label2);
        EXPECT_EQ(json.value("Label3", ""), fall.Label3);
        EXPECT_EQ(json.value("Label27", ""), fall.Label27);
    }
}

struct GesperrtFall {
    std::vector<std::string> Argumente;
    std::string Meldung;
};

TEST(CliAuswahl, GesperrteAuswahlWirdAbgelehnt)
{
    // In the last row --geschlecht w is allowed after 2b, as the table above shows, so the message
    // must name the stomach choice and not the first choice given.
    const GesperrtFall faelle[] = {
        { { "--aufgabe", "1", "--geschlecht", "w" }, "Die Auswahl „weiblich“ ist nach „Aufg. 1“ gesperrt.\n" },
        { { "--aufgabe", "1", "--geschlecht", "m" }, "Die Auswahl „männlich“ ist nach „Aufg. 1“ gesperrt.\n" },
        { { "--aufgabe", "1", "--magen", "leer" }, "Die Auswahl „leer“ ist nach „Aufg. 1“ gesperrt.\n" },
        { { "--aufgabe", "2a", "--magen", "voll" }, "Die Auswahl „voll“ ist nach „Aufg. 2a“ gesperrt.\n" },
        { { "--aufgabe", "2a", "--geschlecht", "w" }, "Die Auswahl „weiblich“ ist nach „Aufg. 2a“ gesperrt.\n" },
        { { "--aufgabe", "2b", "--geschlecht", "w", "--magen", "1/2" },
            "Die Auswahl „1/2“ ist nach „Aufg. 2b“ gesperrt.\n" },
    };
    Arbeitsordner ordner;
    for (const GesperrtFall &fall : faelle) {
        SCOPED_TRACE(fall.Meldung);
        for (const char *form : { "--json", "--csv" }) {
            std::vector<std::string> argumente = fall.Argumente;
            argumente.push_back(form);
            // The data file is requested so that the empty folder at the end shows that a refusal
            // comes before any writing.
            argumente.push_back("--datei");
            const Lauf lauf = CliAufrufen(argumente, ordner.Pfad());
            EXPECT_EQ(lauf.Rueckgabe, 2);
            EXPECT_EQ(lauf.Fehler, fall.Meldung);
            // JSON carries the message as its object; CSV has nothing to show.
            EXPECT_EQ(lauf.Aus,
                std::string(form) == "--json"
                    ? "{\"fehler\": \"" + fall.Meldung.substr(0, fall.Meldung.size() - 1) + "\"}\n"
                    : "");
        }
    }
    // The folder is shared by the rows, so one check covers the twelve runs (six rows, two forms).
    EXPECT_TRUE(ordner.Dateinamen().empty());
}

} // namespace
} // namespace pegel::test
