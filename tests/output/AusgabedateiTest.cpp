#include "output/Ausgabedatei.h"

#include "model/Fehler.h"
#include "tests/Arbeitsordner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace pegel {
namespace {

namespace fs = std::filesystem;

std::string Lesen(const fs::path &datei)
{
    return test::DateiLesen(datei);
}

void Anlegen(const fs::path &datei, const std::string &inhalt)
{
    std::ofstream(datei, std::ios::binary) << inhalt;
}

unsigned Rechte(const fs::path &datei)
{
    struct stat s = {};
    EXPECT_EQ(::stat(datei.c_str(), &s), 0);
    return s.st_mode & 07777;
}

class AusgabedateiTest : public ::testing::Test {
protected:
    // Every name in the folder, sorted: no hidden file may stay behind.
    std::vector<std::string> Eintraege() const { return Arbeit.Dateinamen(); }
    // The text of the failure, or nothing when the write did not throw.
    static std::optional<std::string> Fehlertext(const fs::path &datei, const std::string &inhalt)
    {
        try {
            AusgabedateiSchreiben(datei.string(), inhalt);
        } catch (const Fehler &f) {
            return f.what();
        }
        return std::nullopt;
    }

    test::Arbeitsordner Arbeit;
    const fs::path &Ordner = Arbeit.Pfad();
};

TEST_F(AusgabedateiTest, NeueDateiEntstehtGanz)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "WebAssembly's C library keeps a umask of its own that the files on disk do not get";
#endif
    const fs::path datei = Ordner / "neu.txt";
    EXPECT_TRUE(AusgabedateiSchreiben(datei.string(), "eins\r\nzwei\r\n"));
    EXPECT_EQ(Lesen(datei), "eins\r\nzwei\r\n");
    EXPECT_EQ(Eintraege(), std::vector<std::string> { "neu.txt" });
    // A new file gets the permission bits that the process's umask leaves of rw for everybody.
    const mode_t maske = ::umask(0);
    ::umask(maske);
    EXPECT_EQ(Rechte(datei), 0666u & ~maske);
}

// The new content replaces the old one whole, shorter or longer, and the file keeps its
// permission bits; through a symbolic link the file it points to is replaced and the link stays.
TEST_F(AusgabedateiTest, VorhandeneDateiWirdErsetzt)
{
    const fs::path datei = Ordner / "alt.txt";
    const fs::path verweis = Ordner / "verweis.txt";
    Anlegen(datei, std::string(10000, 'x'));
    fs::permissions(datei, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(AusgabedateiSchreiben(datei.string(), "kurz"));
    EXPECT_EQ(Lesen(datei), "kurz");
    EXPECT_EQ(Rechte(datei), 0640u);

    fs::create_symlink("alt.txt", verweis);
    ASSERT_TRUE(AusgabedateiSchreiben(verweis.string(), "durch den Verweis"));
    EXPECT_TRUE(fs::is_symlink(verweis));
    EXPECT_EQ(fs::read_symlink(verweis), "alt.txt");
    EXPECT_EQ(Lesen(datei), "durch den Verweis");
    EXPECT_EQ(Rechte(datei), 0640u);
    EXPECT_EQ(Eintraege(), (std::vector<std::string> { "alt.txt", "verweis.txt" }));
}

// Refused at once, with nothing written and nothing changed: a directory, a FIFO with or without a
// reader, a socket, a file without write permission (also for root), a dangling link, a missing
// folder. A FIFO must not block the writer: a hang here ends by the test's timeout.
TEST_F(AusgabedateiTest, WasKeineDateiWirdBleibtUnveraendert)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "WebAssembly's C library makes no FIFOs and no sockets";
#endif
    const fs::path verzeichnis = Ordner / "verzeichnis";
    fs::create_directory(verzeichnis);
    const fs::path fifo = Ordner / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const fs::path fifoMitLeser = Ordner / "fifo-mit-leser";
    ASSERT_EQ(::mkfifo(fifoMitLeser.c_str(), 0666), 0);
    const int leser = ::open(fifoMitLeser.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(leser, 0);
    const fs::path sockel = Ordner / "sockel";
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un adresse = {};
    adresse.sun_family = AF_UNIX;
    ASSERT_LT(sockel.string().size(), sizeof adresse.sun_path);
    sockel.string().copy(adresse.sun_path, sizeof adresse.sun_path - 1);
    ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr *>(&adresse), sizeof adresse), 0);
    const fs::path schreibgeschuetzt = Ordner / "schreibgeschuetzt";
    Anlegen(schreibgeschuetzt, "bleibt\r\n");
    fs::permissions(schreibgeschuetzt, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const fs::path haengend = Ordner / "haengend";
    fs::create_symlink("fehlt", haengend);

    const struct {
        fs::path Name;
        int Grund;
        const char *Text;
    } tabelle[] = {
        { verzeichnis, EISDIR, "Ist ein Verzeichnis" },
        { fifo, ENXIO, "Keine gewöhnliche Datei" },
        { fifoMitLeser, ENXIO, "Keine gewöhnliche Datei" },
        { sockel, ENXIO, "Keine gewöhnliche Datei" },
        { schreibgeschuetzt, EACCES, "Dateizugriff verweigert" },
        { haengend, Schreibgrund::VerweisInsLeere, "Der symbolische Verweis führt zu keiner Datei" },
        { Ordner / "fehlt" / "datei", ENOENT, "Datei nicht gefunden" },
    };
    const std::vector<std::string> vorher = Eintraege();
    for (const auto &zeile : tabelle) {
        SCOPED_TRACE(zeile.Name.filename().string());
        const Schreibergebnis ergebnis = AusgabedateiSchreiben(zeile.Name.string(), "neu");
        EXPECT_FALSE(ergebnis);
        EXPECT_EQ(ergebnis.Grund, zeile.Grund);
        EXPECT_EQ(GrundText(ergebnis.Grund), zeile.Text);
    }
    char puffer[8];
    EXPECT_EQ(::read(leser, puffer, sizeof puffer), 0) << "the FIFO's reader got data";
    ::close(leser);
    ::close(s);
    EXPECT_EQ(Eintraege(), vorher);
    EXPECT_TRUE(fs::is_empty(verzeichnis));
    EXPECT_EQ(Lesen(schreibgeschuetzt), "bleibt\r\n");
    EXPECT_TRUE(fs::is_symlink(haengend));
    EXPECT_FALSE(fs::exists(haengend));
}

// A character device is written directly: /dev/null takes everything, /dev/full reports a full
// disk, also through a link.
TEST_F(AusgabedateiTest, GeraetWirdDirektBeschrieben)
{
    EXPECT_EQ(Fehlertext("/dev/null", std::string(100000, 'x')), std::nullopt);
    const fs::path voll = Ordner / "voll";
    fs::create_symlink("/dev/full", voll);
    // The platform's number for a full disk: 28 on Linux, 51 in WebAssembly's C library.
    const std::string vollText = "E/A-Fehler " + std::to_string(ENOSPC);
    EXPECT_EQ(Fehlertext("/dev/full", "x"), vollText);
    EXPECT_EQ(Fehlertext(voll, "x"), vollText);
    EXPECT_TRUE(fs::is_symlink(voll));
}

// A file size limit stops the write part way. The failure is reported by its number (file too large),
// and the file is as it was before: an earlier content stays whole, a new file does not appear, no
// hidden file stays. The programs ignore the limit's signal from their start; this test runs the writer
// in its own process, so it does the same around the write.
TEST_F(AusgabedateiTest, GroessengrenzeLaesstDieAlteDateiStehen)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "WebAssembly's C library accepts setrlimit but limits nothing";
#endif
    const fs::path datei = Ordner / "datei";
    const struct {
        const char *Fall;
        std::optional<std::string> Vorher;
    } tabelle[] = {
        { "earlier content", "ein frueherer Export\r\n" },
        { "no file before", std::nullopt },
    };
    for (const auto &zeile : tabelle) {
        SCOPED_TRACE(zeile.Fall);
        fs::remove(datei);
        if (zeile.Vorher)
            Anlegen(datei, *zeile.Vorher);
        rlimit vorher {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &vorher), 0);
        rlimit grenze = vorher;
        grenze.rlim_cur = 1000;
        const auto signalVorher = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &grenze), 0);
        const std::optional<std::string> text = Fehlertext(datei, std::string(5000, 'x'));
        ::setrlimit(RLIMIT_FSIZE, &vorher);
        std::signal(SIGXFSZ, signalVorher);
        EXPECT_EQ(text, "E/A-Fehler " + std::to_string(EFBIG));
        if (zeile.Vorher) {
            EXPECT_EQ(Lesen(datei), *zeile.Vorher);
            EXPECT_EQ(Eintraege(), std::vector<std::string> { "datei" });
        } else {
            EXPECT_TRUE(Eintraege().empty());
        }
    }
}

TEST(GrundText, NachFehlernummer)
{
    const struct {
        int Nummer;
        const char *Text;
    } tabelle[] = {
        { EISDIR, "Ist ein Verzeichnis" },
        { ENXIO, "Keine gewöhnliche Datei" },
        { EACCES, "Dateizugriff verweigert" },
        { ENOENT, "Datei nicht gefunden" },
        { ENAMETOOLONG, "Ungültiger Dateiname" },
        { ENOSPC, "Der Datenträger ist voll" },
        { EFBIG, "Die Datei wird größer, als erlaubt ist" },
        { EROFS, "Das Dateisystem ist schreibgeschützt" },
        { ELOOP, "Die symbolischen Verweise bilden eine Schleife" },
        { Schreibgrund::FremderVerweis,
            "Dateizugriff verweigert: ein Verweis eines anderen Benutzers in einem gemeinsamen Ordner" },
        // A number the program has no reason for keeps the data file's form.
        { 9999, "E/A-Fehler 9999" },
    };
    for (const auto &z : tabelle) {
        SCOPED_TRACE(z.Nummer);
        EXPECT_EQ(GrundText(z.Nummer), z.Text);
    }
}

} // namespace
} // namespace pegel
