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

// Every name in a folder, sorted.
std::vector<std::string> Namen(const fs::path &ordner)
{
    std::vector<std::string> namen;
    for (const auto &eintrag : fs::directory_iterator(ordner))
        namen.push_back(eintrag.path().filename().string());
    std::sort(namen.begin(), namen.end());
    return namen;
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

    // A link as a folder on the way, and a link that leads to a link.
    fs::create_directory(Ordner / "innen");
    Anlegen(Ordner / "innen" / "tief.txt", "alt");
    fs::create_directory_symlink("innen", Ordner / "zu-innen");
    fs::create_symlink("zu-innen/tief.txt", Ordner / "kette.txt");
    ASSERT_TRUE(AusgabedateiSchreiben((Ordner / "zu-innen" / "tief.txt").string(), "durch den Ordner"));
    EXPECT_EQ(Lesen(Ordner / "innen" / "tief.txt"), "durch den Ordner");
    ASSERT_TRUE(AusgabedateiSchreiben((Ordner / "kette.txt").string(), "durch zwei Verweise"));
    EXPECT_EQ(Lesen(Ordner / "innen" / "tief.txt"), "durch zwei Verweise");
    ASSERT_TRUE(AusgabedateiSchreiben((Ordner / "zu-innen" / "neu.txt").string(), "neu"));
    EXPECT_EQ(Lesen(Ordner / "innen" / "neu.txt"), "neu");
    EXPECT_TRUE(fs::is_symlink(Ordner / "zu-innen"));
    EXPECT_EQ(Eintraege(), (std::vector<std::string> { "alt.txt", "innen", "kette.txt", "verweis.txt", "zu-innen" }));
    EXPECT_EQ(Namen(Ordner / "innen"), (std::vector<std::string> { "neu.txt", "tief.txt" }));
}

// Refused at once, with nothing written and nothing changed: a directory, a FIFO with or without a
// reader, a socket, a file without write permission (also for root), a dangling link, a missing
// folder, a file used as a folder, a loop of links, a pipe through /proc. A FIFO must not block the
// writer: a hang here ends by the test's timeout.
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
    const fs::path haengendImOrdner = Ordner / "haengend-im-ordner";
    fs::create_symlink("fehlt/datei", haengendImOrdner);
    fs::create_symlink("schleife-b", Ordner / "schleife-a");
    fs::create_symlink("schleife-a", Ordner / "schleife-b");
    int rohr[2] = { -1, -1 };
    ASSERT_EQ(::pipe(rohr), 0);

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
        { haengendImOrdner, Schreibgrund::VerweisInsLeere, "Der symbolische Verweis führt zu keiner Datei" },
        { Ordner / "fehlt" / "datei", ENOENT, "Datei nicht gefunden" },
        { Ordner / "schreibgeschuetzt" / "datei", ENOTDIR, "Ungültiger Dateiname" },
        { Ordner / "schleife-a", ELOOP, "Die symbolischen Verweise bilden eine Schleife" },
        { Ordner / "schleife-a" / "datei", ELOOP, "Die symbolischen Verweise bilden eine Schleife" },
        { Ordner / "verzeichnis" / "", EISDIR, "Ist ein Verzeichnis" },
        // What /dev/stdout leads to when the output goes into a pipe.
        { "/proc/self/fd/" + std::to_string(rohr[1]), ENXIO, "Keine gewöhnliche Datei" },
    };
    const std::vector<std::string> vorher = Eintraege();
    for (const auto &zeile : tabelle) {
        SCOPED_TRACE(zeile.Name.string());
        const Schreibergebnis ergebnis = AusgabedateiSchreiben(zeile.Name.string(), "neu");
        EXPECT_FALSE(ergebnis);
        EXPECT_EQ(ergebnis.Grund, zeile.Grund);
        EXPECT_EQ(GrundText(ergebnis.Grund), zeile.Text);
    }
    char puffer[8];
    EXPECT_EQ(::read(leser, puffer, sizeof puffer), 0) << "the FIFO's reader got data";
    ::close(leser);
    ::close(rohr[1]);
    EXPECT_EQ(::read(rohr[0], puffer, sizeof puffer), 0) << "the pipe's reader got data";
    ::close(rohr[0]);
    ::close(s);
    EXPECT_EQ(Eintraege(), vorher);
    EXPECT_TRUE(fs::is_empty(verzeichnis));
    EXPECT_EQ(Lesen(schreibgeschuetzt), "bleibt\r\n");
    EXPECT_TRUE(fs::is_symlink(haengend));
    EXPECT_FALSE(fs::exists(haengend));
}

// In a folder with the sticky bit that others may write to, only the user's own links and the
// folder owner's are followed: as the last name, as a folder on the way, and behind a link of one's
// own. A foreign link changes nothing in the private folder it leads to: no file there is replaced,
// none is created. Where the folder keeps others out, or where it has no sticky bit, a link of
// anybody is followed. Links of other users need root, who gives them away with lchown.
TEST_F(AusgabedateiTest, FremdeVerweiseImGeteiltenOrdner)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "WebAssembly's C library has no other users";
#endif
    if (::geteuid() != 0)
        GTEST_SKIP() << "links of other users need root";
    constexpr uid_t Besitzer = 64711; // owns the shared folders
    constexpr uid_t Fremder = 64712;
    const fs::path geheim = Ordner / "geheim";
    fs::create_directory(geheim);
    fs::permissions(geheim, fs::perms::owner_all);
    Anlegen(geheim / "ziel", "geheim\n");
    fs::permissions(geheim / "ziel", fs::perms::owner_read | fs::perms::owner_write);
    const auto ordner = [&](const char *name, mode_t modus) {
        const fs::path pfad = Ordner / name;
        fs::create_directory(pfad);
        EXPECT_EQ(::chown(pfad.c_str(), Besitzer, Besitzer), 0);
        EXPECT_EQ(::chmod(pfad.c_str(), modus), 0);
        return pfad;
    };
    const fs::path geteilt = ordner("geteilt", 01777);
    const fs::path gruppe = ordner("gruppe", 01770);
    const fs::path abgeschlossen = ordner("abgeschlossen", 01755);
    const fs::path offen = ordner("offen", 0777);
    const auto verweis = [](const fs::path &ziel, const fs::path &name, uid_t von) {
        fs::create_symlink(ziel, name);
        EXPECT_EQ(::lchown(name.c_str(), von, von), 0);
    };
    verweis(geheim, geteilt / "fremd", Fremder);
    verweis(geheim / "ziel", geteilt / "fremd-ziel", Fremder);
    verweis("fremd", geteilt / "eigen-zu-fremd", 0);
    verweis("fremd/ziel", geteilt / "eigen-zu-fremd-ziel", 0);
    verweis(geheim, gruppe / "fremd", Fremder);
    verweis(geheim, geteilt / "besitzer", Besitzer);
    verweis(geheim, geteilt / "eigen", 0);
    verweis(geheim, abgeschlossen / "fremd", Fremder);
    verweis(geheim, offen / "fremd", Fremder);

    const std::string fremd
        = "Dateizugriff verweigert: ein Verweis eines anderen Benutzers in einem gemeinsamen Ordner";
    const struct {
        fs::path Name;
        std::string Grund; // empty: written
    } tabelle[] = {
        { geteilt / "fremd" / "ziel", fremd },
        { geteilt / "fremd" / "neu", fremd },
        { geteilt / "fremd-ziel", fremd },
        { geteilt / "eigen-zu-fremd" / "ziel", fremd },
        { geteilt / "eigen-zu-fremd-ziel", fremd },
        { gruppe / "fremd" / "neu", fremd },
        { geteilt / "besitzer" / "vom-besitzer", "" },
        { geteilt / "eigen" / "eigen", "" },
        { geteilt / "eigen" / "ziel", "" },
        { abgeschlossen / "fremd" / "abgeschlossen", "" },
        { offen / "fremd" / "offen", "" },
    };
    for (const auto &zeile : tabelle) {
        SCOPED_TRACE(zeile.Name.lexically_relative(Ordner).string());
        const std::string inhalt = zeile.Name.filename().string();
        const std::vector<std::string> vorher = Namen(geheim);
        const Schreibergebnis ergebnis = AusgabedateiSchreiben(zeile.Name.string(), inhalt);
        EXPECT_EQ(ergebnis ? std::string() : GrundText(ergebnis.Grund), zeile.Grund);
        if (!zeile.Grund.empty()) {
            EXPECT_EQ(Namen(geheim), vorher);
            EXPECT_EQ(Lesen(geheim / "ziel"), "geheim\n");
        } else if (inhalt != "ziel") {
            EXPECT_EQ(Lesen(geheim / inhalt), inhalt);
        }
    }
    EXPECT_EQ(Namen(geheim), (std::vector<std::string> { "abgeschlossen", "eigen", "offen", "vom-besitzer", "ziel" }));
    EXPECT_EQ(Lesen(geheim / "ziel"), "ziel");
    EXPECT_EQ(Rechte(geheim / "ziel"), 0600u);
    EXPECT_EQ(Namen(geteilt),
        (std::vector<std::string> {
            "besitzer", "eigen", "eigen-zu-fremd", "eigen-zu-fremd-ziel", "fremd", "fremd-ziel" }));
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
