/*
 * Checks the data file and the CSV output of the command line program against the file the core
 * writes for the same inputs. DateiFaelle gives each case twice, as arguments for the program and
 * as Eingaben for ReferenzDatei, which calculates in process. The data file must match byte for
 * byte; the CSV is split by Felder and compared number by number through Zahl. Two further tests
 * cover a file that cannot be created and a calculation that fails.
 */
#include "tests/cli/Programmaufruf.h"

#include "output/DatenDatei.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>

namespace pegel::test {
namespace {

// Argumente and Werte must describe the same calculation, or the comparison with the reference
// fails for no fault of the program.
struct DateiFall {
    std::vector<std::string> Argumente;
    Eingaben Werte;
    std::string Name;
};

// Werte lists duration, alcohol, weight, sex, deficit, while the name starts with the weight: {
// 30, 50, 60, false, 30 } gives 60-50-30-30-w. The third case tries other spellings of numbers:
// "$1F4" is hexadecimal, 256 + 240 + 4 = 500, and a plus sign or leading blanks are accepted.
const DateiFall DateiFaelle[] = {
    { {}, {}, "GWTR-70-100-120-10-m.DAT" },
    { { "--geschlecht", "w", "--magen", "voll", "--gewicht", "60", "--alkoholmenge", "50", "--trinkdauer", "30" },
        { 30, 50, 60, false, 30 }, "GWTR-60-50-30-30-w.DAT" },
    { { "--magen", "1/4", "--alkoholmenge", "$1F4", "--trinkdauer=+45", "--gewicht=  95" }, { 45, 500, 95, true, 15 },
        "GWTR-95-500-45-15-m.DAT" },
};

// The core's writer, run in a folder of its own, for the same inputs.
std::string ReferenzDatei(const Eingaben &werte, const std::string &name)
{
    Arbeitsordner ordner;
    const auto zustand = Berechnet(werte);
    const Modellzustand &z = *zustand;
    // The writer gets a bare file name, which resolves against the working folder. That belongs to
    // the whole process, so it is put back before the result is checked and before `ordner` is
    // removed.
    const std::filesystem::path vorher = std::filesystem::current_path();
    std::filesystem::current_path(ordner.Pfad());
    const bool geschrieben = DatenDateiSchreiben(name, z.MagenVerlauf, z.BlutVerlauf, z.PromilleVerlauf);
    std::filesystem::current_path(vorher);
    EXPECT_TRUE(geschrieben);
    return DateiLesen(ordner.Pfad() / name);
}

// A blank as separator counts in runs and yields no empty fields: "  1  2" gives "1" and "2". Any
// other separator keeps them, so "1,,2" gives three fields and a doubled or missing value changes
// the count. A CR is dropped.
std::vector<std::string> Felder(std::string_view zeile, char trenner)
{
    std::vector<std::string> felder;
    std::string feld;
    for (char c : zeile) {
        if (c == trenner) {
            if (trenner != ' ' || !feld.empty())
                felder.push_back(feld);
            feld.clear();
        } else if (c != '\r') {
            feld.push_back(c);
        }
    }
    // The last field has no separator after it; "1," therefore ends with an empty second field.
    if (!feld.empty() || trenner != ' ')
        felder.push_back(feld);
    return felder;
}

double Zahl(const std::string &text)
{
    double wert = 0;
    // from_chars ignores the locale and accepts no leading blank. The check of `ende` also rejects
    // text left over after the number, such as "1.5x".
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    EXPECT_TRUE(fehler == std::errc {} && ende == text.data() + text.size()) << "keine Zahl: " << text;
    return wert;
}

TEST(CliDateien, DateiGleichtDerDesKernsByteFuerByte)
{
    for (const DateiFall &fall : DateiFaelle) {
        SCOPED_TRACE(fall.Name);
        Arbeitsordner ordner;
        std::vector<std::string> argumente = fall.Argumente;
        argumente.push_back("--datei");
        argumente.push_back("--json");
        const Lauf lauf = CliAufrufen(argumente, ordner.Pfad());
        ASSERT_EQ(lauf.Rueckgabe, 0) << lauf.Fehler;
        EXPECT_EQ(lauf.Fehler, "");
        EXPECT_NE(lauf.Aus.find("\"Label27\": \"" + fall.Name + "\""), std::string::npos);
        // Exactly one entry: a leftover temporary file would fail here too.
        ASSERT_EQ(ordner.Dateinamen(), std::vector<std::string> { fall.Name });
        const std::string datei = DateiLesen(ordner.Pfad() / fall.Name);
        // 151 lines of 38 bytes each, line end included: 5738 bytes.
        EXPECT_EQ(datei.size(), 151u * 38u);
        // A plain true or false, so that a difference does not print both files in full.
        EXPECT_TRUE(datei == ReferenzDatei(fall.Werte, fall.Name));
    }
}

TEST(CliDateien, DateiDieNichtEntstehenKannWirdGemeldet)
{
    Arbeitsordner ordner;
    // A folder that already has the file's name blocks its creation, even for a user whom missing
    // rights would not stop.
    std::filesystem::create_directory(ordner.Pfad() / "GWTR-70-100-120-10-m.DAT");
    const Lauf lauf = CliAufrufen({ "--datei", "--csv" }, ordner.Pfad());
    EXPECT_EQ(lauf.Rueckgabe, 1);
    EXPECT_EQ(lauf.Fehler, "Fehler beim Erzeugen der DatenDatei!\n");
    // The calculation itself succeeded, so its output is complete.
    EXPECT_EQ(Zeilen(lauf.Aus).size(), 152u);
}

TEST(CliDateien, GescheiterteBerechnungSchreibtKeineDatei)
{
    Arbeitsordner ordner;
    // A duration of 0 makes the calculation divide by zero. The file is requested, so the empty
    // folder shows that nothing is written before the calculation has succeeded.
    const Lauf lauf = CliAufrufen({ "--datei", "--trinkdauer", "0" }, ordner.Pfad());
    EXPECT_EQ(lauf.Rueckgabe, 1);
    EXPECT_EQ(lauf.Fehler, "Gleitkommadivision durch Null.\n");
    EXPECT_TRUE(ordner.Dateinamen().empty());
}

// Each CSV line holds the numbers of the data file's line, in the same order: with "," and a
// decimal point, or for a spreadsheet with German settings after a byte order mark with ";" and a
// decimal comma.
TEST(CliDateien, CsvGibtDieZahlenDerDateiZurueck)
{
    struct Form {
        const char *Option;
        char Trenner;
        // The start of the output including the first column's heading; for the decimal comma form
        // the byte order mark comes before it.
        std::string_view Anfang;
    };
    for (const Form form :
        { Form { "--csv", ',', "Zeit in h," }, Form { "--csv-dezimalkomma", ';', "\xEF\xBB\xBFZeit in h;" } })
        for (const DateiFall &fall : DateiFaelle) {
            SCOPED_TRACE(std::string(form.Option) + " " + fall.Name);
            Arbeitsordner ordner;
            std::vector<std::string> argumente = fall.Argumente;
            argumente.push_back(form.Option);
            const Lauf lauf = CliAufrufen(argumente, ordner.Pfad());
            ASSERT_EQ(lauf.Rueckgabe, 0) << lauf.Fehler;
            EXPECT_TRUE(lauf.Aus.starts_with(form.Anfang)) << lauf.Aus.substr(0, 20);
            const std::vector<std::string> csv = Zeilen(lauf.Aus);
            const std::vector<std::string> datei = Zeilen(ReferenzDatei(fall.Werte, fall.Name));
            ASSERT_EQ(csv.size(), 152u);
            ASSERT_EQ(datei.size(), 151u);
            EXPECT_EQ(Felder(csv[0], form.Trenner).size(), 4u);
            // The CSV has a heading and the data file has none, so line k of the file belongs to
            // CSV line k + 1.
            for (std::size_t k = 0; k < datei.size(); ++k) {
                SCOPED_TRACE("Zeile " + std::to_string(k));
                std::vector<std::string> zahlen = Felder(csv[k + 1], form.Trenner);
                const std::vector<std::string> spalten = Felder(datei[k], ' ');
                ASSERT_EQ(zahlen.size(), 4u) << csv[k + 1];
                ASSERT_EQ(spalten.size(), 4u) << datei[k];
                for (std::size_t s = 0; s < 4; ++s) {
                    // No point may be left in the decimal comma form. The comma is then turned
                    // into a point because Zahl reads nothing else.
                    if (form.Trenner == ';') {
                        EXPECT_EQ(zahlen[s].find('.'), std::string::npos) << csv[k + 1];
                        std::replace(zahlen[s].begin(), zahlen[s].end(), ',', '.');
                    }
                    // Equality without tolerance: both texts must read as the same double, though
                    // their digits may be written differently.
                    EXPECT_EQ(Zahl(zahlen[s]), Zahl(spalten[s])) << csv[k + 1] << " / " << datei[k];
                }
            }
        }
}

} // namespace
} // namespace pegel::test
