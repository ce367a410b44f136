/*
 * Runs the command-line program in a working folder and checks what it prints for its start
 * values, for two spellings of the same options and for its help. Each results test pins a few
 * literal texts and then compares the whole table with ReferenzTabelle, which formats a run of the
 * model in the test process with ZeitZelle and WertZelle. The literals catch a change in the model
 * or the cell format that would shift program and reference alike. The tests share no state, as
 * each makes its own Arbeitsordner.
 */
#include "tests/cli/Programmaufruf.h"

#include "cli/Optionen.h"

#include "output/DatenDatei.h"
#include "output/Ergebnistexte.h"
#include "verlauf/Mindestmass.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace pegel::test {
namespace {

// The four cell texts of every table row as the core's run hands them over.
std::array<std::array<std::string, 4>, AnzahlZeilen + 1> ReferenzTabelle(const Modellzustand &z)
{
    // Index 0 stays empty, so that row n of the table stands at index n.
    std::array<std::array<std::string, 4>, AnzahlZeilen + 1> tabelle;
    for (int n = 1; n <= AnzahlZeilen; ++n) {
        // The courses hold SchritteJeZeile steps for each table row, so row n shows the value at
        // the end of its n-th interval.
        const int i = n * SchritteJeZeile;
        tabelle[n] = { ZeitZelle(n), WertZelle(z.MagenVerlauf[i]), WertZelle(z.BlutVerlauf[i]),
            WertZelle(z.PromilleVerlauf[i]) };
    }
    return tabelle;
}

TEST(CliStartwerte, JsonHaeltGenauDieTexteDesFensters)
{
    Arbeitsordner ordner;
    const Lauf lauf = CliAufrufen({ "--json" }, ordner.Pfad());
    ASSERT_EQ(lauf.Rueckgabe, 0) << lauf.Fehler;
    EXPECT_EQ(lauf.Fehler, "");
    const nlohmann::json json = JsonLesen(lauf.Aus);
    ASSERT_TRUE(json.is_object());

    const std::pair<const char *, const char *> erwartet[] = {
        { "Label1", " 10.00" },
        { "Label2", "  0.67" },
        { "Label3", " 10.00" },
        { "Label27", "GWTR-70-100-120-10-m.DAT" },
        { "LTEnde", " 2 : 00" },
        { "LPEnde", "  0.99" },
        { "LTmax", " 3 : 06" },
        { "LPmax", "  1.29" },
        { "LT029", " 9 : 10" },
        { "LT000", "12 : 24" },
    };
    // These two keys are not among the expected texts. Together with the names added in the loop
    // they form the complete key set, so a new key in the JSON fails the comparison below until it
    // is listed here.
    std::set<std::string> namen { "werte", "tabelle" };
    for (const auto &[name, text] : erwartet) {
        SCOPED_TRACE(name);
        namen.insert(name);
        // The check must come before the access: json is const, and operator[] on a const object
        // requires the key to exist.
        ASSERT_TRUE(json.contains(name) && json[name].is_string());
        EXPECT_EQ(json[name].get<std::string>(), text);
    }
    std::set<std::string> vorhanden;
    for (const auto &[name, wert] : json.items())
        vorhanden.insert(name);
    EXPECT_EQ(vorhanden, namen);

    const nlohmann::json &tabelle = json["tabelle"];
    ASSERT_TRUE(tabelle.is_array());
    ASSERT_EQ(tabelle.size(), AnzahlZeilen);
    // Rows count from 1 as in ReferenzTabelle, while the JSON array counts from 0.
    const auto zeile = [&](int n) { return tabelle.at(n - 1).get<std::vector<std::string>>(); };
    // Row 20 at 0.10 per row is 2.00, the time LTEnde gives as 2 : 00, and its last cell is the
    // 0.99 of LPEnde.
    EXPECT_EQ(zeile(20), (std::vector<std::string> { "  2.00", "     30.43", "     46.38", "      0.99" }));
    EXPECT_EQ(zeile(1), (std::vector<std::string> { "  0.10", "      4.20", "      0.27", "      0.01" }));

    const auto referenz = ReferenzTabelle(*Berechnet());
    for (int n = 1; n <= AnzahlZeilen; ++n) {
        SCOPED_TRACE("Zeile " + std::to_string(n));
        EXPECT_EQ(zeile(n), std::vector<std::string>(referenz[n].begin(), referenz[n].end()));
    }
}

TEST(CliStartwerte, TextausgabeZeigtErgebnisseDateinameUndTabelle)
{
    Arbeitsordner ordner;
    const Lauf lauf = CliAufrufen({}, ordner.Pfad());
    ASSERT_EQ(lauf.Rueckgabe, 0) << lauf.Fehler;
    const std::vector<std::string> zeilen = Zeilen(lauf.Aus);

    const auto zeileMit = [&](const std::string &anfang) -> std::string {
        for (const std::string &z : zeilen)
            if (z.starts_with(anfang))
                return z;
        // ASSERT_* cannot be used in a lambda that returns a value. The empty string returned
        // instead makes the caller's search fail, which ends the test there.
        ADD_FAILURE() << "keine Zeile beginnt mit " << anfang;
        return {};
    };
    // Caption, then time, then concentration, on one line each.
    const std::pair<std::string, std::vector<std::string>> lesewerte[] = {
        { "Trinkende :", { " 2 : 00", "  0.99" } },
        { "konzentration :", { " 3 : 06", "  1.29" } },
        { "Fahrtüchtigkeit :", { " 9 : 10", "0,29" } },
        { "Ernüchterung :", { "12 : 24", "0,00" } },
        { "my   in g/h:", { " 10.00" } },
        { "Flüssigkeitshaushaltsfaktor :", { "  0.67" } },
        { "Resorbtionsdefizit  in % :", { " 10.00" } },
        { "Dateiname :", { " GWTR-70-100-120-10-m.DAT" } },
    };
    for (const auto &[beschriftung, texte] : lesewerte) {
        SCOPED_TRACE(beschriftung);
        const std::string z = zeileMit(beschriftung);
        // The search starts behind the caption and moves past each text found, so the texts must
        // follow one another in the listed order.
        std::size_t stelle = beschriftung.size();
        for (const std::string &text : texte) {
            stelle = z.find(text, stelle);
            ASSERT_NE(stelle, std::string::npos) << z;
            stelle += text.size();
        }
    }

    std::size_t kopf = 0;
    while (kopf < zeilen.size() && !zeilen[kopf].starts_with("     Zeit"))
        ++kopf;
    // Without a header kopf equals zeilen.size() and this fails. When it holds, the table ends the
    // output and kopf + n below stays in range.
    ASSERT_EQ(zeilen.size(), kopf + 1 + AnzahlZeilen);
    const auto referenz = ReferenzTabelle(*Berechnet());
    for (int n = 1; n <= AnzahlZeilen; ++n) {
        SCOPED_TRACE("Zeile " + std::to_string(n));
        const std::string &z = zeilen[kopf + n];
        ASSERT_TRUE(z.starts_with(referenz[n][0])) << z;
        std::size_t stelle = 0;
        for (const std::string &zelle : referenz[n]) {
            stelle = z.find(zelle, stelle);
            ASSERT_NE(stelle, std::string::npos) << z;
            stelle += zelle.size();
        }
        // Nothing may follow the last cell, not even a blank.
        EXPECT_EQ(stelle, z.size()) << z;
    }
}

TEST(CliStartwerte, WertMitGleichheitszeichenWirktWieGetrennterWert)
{
    Arbeitsordner ordner;
    const Lauf getrennt = CliAufrufen({ "--json", "--trinkdauer", "90", "--gewicht", "80", "--alkoholmenge", "60",
                                          "--geschlecht", "w", "--magen", "3/4", "--aufgabe", "2c" },
        ordner.Pfad());
    const Lauf verbunden = CliAufrufen({ "--json", "--trinkdauer=90", "--gewicht=80", "--alkoholmenge=60",
                                           "--geschlecht=w", "--magen=3/4", "--aufgabe=2c" },
        ordner.Pfad());
    ASSERT_EQ(getrennt.Rueckgabe, 0) << getrennt.Fehler;
    ASSERT_EQ(verbunden.Rueckgabe, 0) << verbunden.Fehler;
    EXPECT_EQ(getrennt.Aus, verbunden.Aus);
    // Equal outputs would also result if both forms were ignored; the name shows that weight 80,
    // amount 60, duration 90 and w arrived.
    EXPECT_EQ(JsonLesen(verbunden.Aus).value("Label27", ""), "GWTR-80-60-90-25-w.DAT");
}

// Every row of the option table stands in the help at the start of a line, as it is called there.
TEST(CliStartwerte, HilfeNenntJedeOption)
{
    Arbeitsordner ordner;
    const Lauf hilfe = CliAufrufen({ "--hilfe" }, ordner.Pfad());
    const Lauf help = CliAufrufen({ "--help" }, ordner.Pfad());
    EXPECT_EQ(hilfe.Rueckgabe, 0);
    EXPECT_EQ(help.Aus, hilfe.Aus);
    // With an empty table the loop would check nothing and pass.
    ASSERT_FALSE(Befehlszeilenoptionen().empty());
    for (const Optionszeile &zeile : Befehlszeilenoptionen()) {
        SCOPED_TRACE(zeile.Name);
        const std::string aufruf = "\n  " + zeile.Aufruf();
        const std::size_t stelle = hilfe.Aus.find(aufruf);
        ASSERT_NE(stelle, std::string::npos);
        // A call that is only the beginning of a longer one must not count as found. At the very
        // end of the text this reads the terminating null, which fails the check.
        const char danach = hilfe.Aus[stelle + aufruf.size()];
        EXPECT_TRUE(danach == ' ' || danach == '\n') << danach;
    }
    // The smallest picture that --plotgroesse takes.
    EXPECT_NE(hilfe.Aus.find("mindestens " + std::to_string(MindestBreite) + "x" + std::to_string(MindestHoehe)),
        std::string::npos);
}

} // namespace
} // namespace pegel::test
