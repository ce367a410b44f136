/*
 * Checks the exported data file from its name to its bytes on disk, and the texts made for I/O
 * error numbers. Names and contents are first tested on hand-made values, then on the course the
 * model computes for the start values. That course is computed once per test suite into a static
 * pointer that its tests share and only read. The write tests build on the same fixture, add a
 * working directory for each test, and compare the file read back with the text built in memory.
 */
#include "output/DatenDatei.h"

#include "model/Fehler.h"
#include "tests/Arbeitsordner.h"
#include "tests/Modellrechnung.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pegel {
namespace {

namespace fs = std::filesystem;

// One case for the name: the four numbers and the sex go into the model state, Soll is the
// expected file name.
struct NamensZeile {
    const char *Name;
    std::int32_t Gewicht;
    std::int32_t Alkoholmenge;
    std::int32_t Trinkdauer;
    std::int32_t Resorbtionsdefizit;
    bool Maennlich;
    const char *Soll;
};

TEST(DatenDateiName, Beispiele)
{
    // A minus sign is kept behind the separating hyphen, so -5 gives "--5". The smallest 32-bit
    // value is written as -2147483647 - 1 because the literal 2147483648 does not fit a 32-bit
    // int.
    const NamensZeile tabelle[] = {
        { "start values", 70, 100, 120, 10, true, "GWTR-70-100-120-10-m.DAT" },
        { "female full stomach", 60, 50, 30, 30, false, "GWTR-60-50-30-30-w.DAT" },
        { "negative drinking time", 70, 100, -5, 10, true, "GWTR-70-100--5-10-m.DAT" },
        { "zero everywhere", 0, 0, 0, 0, false, "GWTR-0-0-0-0-w.DAT" },
        { "extremes", -2147483647 - 1, 2147483647, 1, 25, true, "GWTR--2147483648-2147483647-1-25-m.DAT" },
    };
    for (const NamensZeile &z : tabelle) {
        SCOPED_TRACE(z.Name);
        Modellzustand m;
        m.Gewicht = z.Gewicht;
        m.Alkoholmenge = z.Alkoholmenge;
        m.Trinkdauer = z.Trinkdauer;
        m.Resorbtionsdefizit = z.Resorbtionsdefizit;
        m.Maennlich = z.Maennlich;
        EXPECT_EQ(DatenDateiNameBilden(m), z.Soll);
    }
}

// Splits at each CR LF and drops the line ends: "a\r\nb\r\n" gives "a" and "b", with anfang moving
// 0, 3, 6. A lone "\n" does not split and stays inside its line.
std::vector<std::string> Zeilen(const std::string &inhalt)
{
    std::vector<std::string> zeilen;
    std::size_t anfang = 0;
    for (std::size_t ende; (ende = inhalt.find("\r\n", anfang)) != std::string::npos; anfang = ende + 2)
        zeilen.push_back(inhalt.substr(anfang, ende - anfang));
    // After the last CR LF anfang equals the size, so a missing final line end or stray bytes show
    // up here. EXPECT is needed because the ASSERT macros only work in functions returning void.
    EXPECT_EQ(anfang, inhalt.size()) << "bytes after the last line end";
    return zeilen;
}

// The time field of line k, written from k's digits: k / 10 with one decimal and a trailing "0".
std::string ZeitFeld(int k)
{
    // For k = 7 this is "0.70", padded with two blanks to six characters; for k = 150 it is
    // "15.00" with one. The text must not exceed six characters, since 6 - s.size() is unsigned
    // and would wrap.
    std::string s = std::to_string(k / 10) + "." + std::to_string(k % 10) + "0";
    return std::string(6 - s.size(), ' ') + s;
}

// Line k holds sample 60k of each series, and a value too wide for its field pushes the rest right.
TEST(DatenDateiInhalt, ZeileKZeigtProbe60K)
{
    auto magen = std::make_unique<Verlauf>();
    auto blut = std::make_unique<Verlauf>();
    auto promille = std::make_unique<Verlauf>();
    for (std::size_t i = 0; i < magen->size(); ++i) {
        (*magen)[i] = static_cast<double>(i);
        (*blut)[i] = -static_cast<double>(i) / 1000;
        (*promille)[i] = static_cast<double>(i) / 9000;
    }
    (*magen)[120] = 1e8;
    const std::vector<std::string> zeilen = Zeilen(DatenDateiInhalt(*magen, *blut, *promille));
    ASSERT_EQ(zeilen.size(), 151u);
    const struct {
        std::size_t Zeile;
        const char *Text;
    } tabelle[] = {
        { 0, "  0.00      0.00     -0.00      0.00" },
        { 1, "  0.10     60.00     -0.06      0.01" },
        { 2, "  0.20100000000.00     -0.12      0.01" },
        { 75, "  7.50   4500.00     -4.50      0.50" },
        { 150, " 15.00   9000.00     -9.00      1.00" },
    };
    for (const auto &z : tabelle) {
        SCOPED_TRACE(z.Zeile);
        EXPECT_EQ(zeilen[z.Zeile], z.Text);
    }
}

// The course of the start values, computed by the model as the calculation does it.
class Startverlauf : public ::testing::Test {
protected:
    // googletest also calls this for the derived fixture's suite, so each of the two suites
    // computes its own course and releases it at its end.
    static void SetUpTestSuite() { Z = test::Berechnet(); }
    static void TearDownTestSuite() { Z.reset(); }
    static std::string Inhalt() { return DatenDateiInhalt(Z->MagenVerlauf, Z->BlutVerlauf, Z->PromilleVerlauf); }

    // Valid only between SetUpTestSuite and TearDownTestSuite. A test that changed it would alter
    // the input of the tests after it.
    static inline std::unique_ptr<Modellzustand> Z;
};

TEST_F(Startverlauf, DateiMit151ZeilenUnd5738Bytes)
{
    EXPECT_EQ(DatenDateiNameBilden(*Z), "GWTR-70-100-120-10-m.DAT");
    const std::string inhalt = Inhalt();
    // 151 lines of 36 characters plus CR LF: 151 * 38 = 5738.
    EXPECT_EQ(inhalt.size(), 5738u);
    const std::vector<std::string> zeilen = Zeilen(inhalt);
    ASSERT_EQ(zeilen.size(), 151u);
    EXPECT_EQ(zeilen[0], "  0.00      0.00      0.00      0.00");
    EXPECT_EQ(zeilen[20], "  2.00     30.43     46.38      0.99");
    EXPECT_EQ(zeilen[150], " 15.00      0.00      0.00      0.00");
    for (int k = 0; k <= 150; ++k) {
        SCOPED_TRACE(k);
        const std::string &zeile = zeilen[static_cast<std::size_t>(k)];
        // One field of 6 and three of 10 characters; a value too wide for its field would make the
        // line longer.
        ASSERT_EQ(zeile.size(), 36u);
        EXPECT_EQ(zeile.substr(0, 6), ZeitFeld(k));
        // Catches texts such as "Nan", "+Inf" or an exponent form, which could still have the
        // right width.
        EXPECT_EQ(zeile.find_first_not_of(" 0123456789.-"), std::string::npos);
    }
}

TEST_F(Startverlauf, ZeileEinsNachSechsMinuten)
{
    const std::vector<std::string> zeilen = Zeilen(Inhalt());
    ASSERT_EQ(zeilen.size(), 151u);
    EXPECT_EQ(zeilen[1], "  0.10      4.20      0.27      0.01");
}

using test::DateiLesen;

// Each test runs in a fresh working directory, since the writer uses the name relative to it; the
// former working directory is restored afterwards.
class DatenDateiSchreibenTest : public Startverlauf {
protected:
    void SetUp() override
    {
        // The old directory has to be saved before the change, or TearDown could not return to it.
        Vorher = fs::current_path();
        fs::current_path(Arbeit.Pfad());
    }
    // Runs before the fixture's members are destroyed, so the process has already left the
    // directory when Arbeit goes away.
    void TearDown() override { fs::current_path(Vorher); }
    // Passes the writer's result through; an exception from the writer reaches the calling test.
    static bool Schreiben(const std::string &name)
    {
        return DatenDateiSchreiben(name, Z->MagenVerlauf, Z->BlutVerlauf, Z->PromilleVerlauf);
    }
    std::vector<std::string> Eintraege() const { return Arbeit.Dateinamen(); }

    test::Arbeitsordner Arbeit;
    fs::path Vorher;
};

TEST_F(DatenDateiSchreibenTest, ZweiExporteGleicheBytes)
{
    const std::string name = DatenDateiNameBilden(*Z);
    ASSERT_TRUE(Schreiben(name));
    const std::string erste = DateiLesen(name);
    EXPECT_EQ(erste, Inhalt());
    ASSERT_TRUE(Schreiben(name));
    EXPECT_EQ(DateiLesen(name), erste);
    // The second export must reuse the same file and leave no other entry beside it.
    EXPECT_EQ(Eintraege(), std::vector<std::string> { name });
}

TEST_F(DatenDateiSchreibenTest, LaengereDateiWirdErsetzt)
{
    const std::string name = DatenDateiNameBilden(*Z);
    // 20000 bytes are more than the 5738 of the export, so a writer that did not truncate would
    // leave a tail of "x". The temporary stream closes at the end of this statement, before the
    // export starts.
    std::ofstream(name, std::ios::binary) << std::string(20000, 'x');
    ASSERT_TRUE(Schreiben(name));
    EXPECT_EQ(DateiLesen(name), Inhalt());
}

TEST_F(DatenDateiSchreibenTest, NamenOhneDatei)
{
    // POSIX allows a file name made of blanks, so the directory is checked as well as the result:
    // a refusal must leave nothing behind.
    for (const char *name : { " ", "   ", "" }) {
        SCOPED_TRACE(std::string("'") + name + "'");
        EXPECT_FALSE(Schreiben(name));
        EXPECT_TRUE(Eintraege().empty());
    }
}

// How the writer's outcomes reach the window and pegelrechner-cli; the writer's own cases (every kind
// of place it refuses, a size limit, devices) are tested with the writer. A refusal is false, the
// window's "Fehler beim Erzeugen der DatenDatei!"; a failure while writing throws the program's
// "E/A-Fehler n".
TEST_F(DatenDateiSchreibenTest, AblehnungUndSchreibfehlerDesSchreibers)
{
    const std::string name = DatenDateiNameBilden(*Z);
    fs::create_directory(name);
    EXPECT_FALSE(Schreiben(name));
    EXPECT_TRUE(fs::is_empty(name));
    // Frees the name for the symbolic link created next.
    fs::remove(name);

    // On Linux /dev/full can be opened, but writing to it fails with ENOSPC, so the error arises
    // during the write and not as a refusal.
    fs::create_symlink("/dev/full", name);
    try {
        Schreiben(name);
        // Reached when the call returns at all, whether with true or false; only the exception
        // counts as a pass.
        ADD_FAILURE() << "no failure on a full disk";
    } catch (const Fehler &f) {
        // The platform's number for a full disk: 28 on Linux, 51 in WebAssembly's C library.
        const std::string soll = "E/A-Fehler " + std::to_string(ENOSPC);
        EXPECT_EQ(f.what(), soll);
        EXPECT_EQ(MeldungsText(f.what()), soll + ".");
    }
}

struct FehlerZeile {
    int Nummer;
    const char *Text;
};

TEST(EAFehlerText, NachFehlernummer)
{
    // Several error numbers share one text, and a number without a text of its own, 0 included,
    // falls back to "E/A-Fehler n". The rows with 28 and 5 spell out Linux's values of the
    // constants, hence the guard.
    const FehlerZeile tabelle[] = {
        { ENOENT, "Datei nicht gefunden" },
        { ENOTDIR, "Ungültiger Dateiname" },
        { ENAMETOOLONG, "Ungültiger Dateiname" },
        { EMFILE, "Zu viele geöffnete Dateien" },
        { ENFILE, "Zu viele geöffnete Dateien" },
        { EACCES, "Dateizugriff verweigert" },
        { EPERM, "Dateizugriff verweigert" },
#ifdef __linux__
        { ENOSPC, "E/A-Fehler 28" },
        { EIO, "E/A-Fehler 5" },
#endif
        { 112, "E/A-Fehler 112" },
        { 0, "E/A-Fehler 0" },
    };
    for (const FehlerZeile &z : tabelle) {
        SCOPED_TRACE(z.Nummer);
        EXPECT_EQ(EAFehlerText(z.Nummer), z.Text);
    }
}

} // namespace
} // namespace pegel
