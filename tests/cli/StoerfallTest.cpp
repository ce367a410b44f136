#include "tests/cli/Programmaufruf.h"

#include "output/DatenDatei.h"
#include "tests/Rechnung.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <fstream>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The command-line program under the conditions a user's system may set up: files that are no
// files, limits, a full disk, a closed pipe, no memory, odd names. Each run is the real program in
// a process of its own and is killed when it hangs.

namespace pegel::test {
namespace {

namespace fs = std::filesystem;

const std::string Datendatei = "GWTR-70-100-120-10-m.DAT";

std::string StartwerteDatei()
{
    const auto z = Berechnet();
    return DatenDateiInhalt(z->MagenVerlauf, z->BlutVerlauf, z->PromilleVerlauf);
}

void Anlegen(const fs::path &datei, const std::string &inhalt)
{
    std::ofstream(datei, std::ios::binary) << inhalt;
}

Bedingungen Unter(Ausgabeziel ausgabe, std::optional<rlim_t> dateigroesse = std::nullopt,
    std::optional<rlim_t> adressraum = std::nullopt)
{
    Bedingungen b;
    b.Ausgabe = ausgabe;
    b.Dateigroesse = dateigroesse;
    b.Adressraum = adressraum;
    return b;
}

bool IstGueltigesUtf8(const std::string &bytes)
{
    const QByteArray roh = QByteArray::fromStdString(bytes);
    return QString::fromUtf8(roh).toUtf8() == roh;
}

void PngPruefen(const fs::path &datei)
{
    QImage bild;
    EXPECT_TRUE(bild.load(QString::fromStdString(datei.string()), "PNG")) << datei;
    EXPECT_EQ(bild.size(), QSize(800, 500));
}

// A FIFO (whether anybody reads it or not) or a socket under the name of an output: refused at
// once; the program neither waits for a reader nor writes into it.
TEST(CliStoerfall, FifoUndSocketWerdenSofortAbgelehnt)
{
    Arbeitsordner ordner;
    const fs::path daten = ordner.Pfad() / Datendatei;
    ASSERT_EQ(::mkfifo(daten.c_str(), 0666), 0);
    ASSERT_EQ(::mkfifo((ordner.Pfad() / "v.png").c_str(), 0666), 0);
    const int sockel = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un adresse = {};
    adresse.sun_family = AF_UNIX;
    const std::string sockelPfad = (ordner.Pfad() / "s.svg").string();
    ASSERT_LT(sockelPfad.size(), sizeof adresse.sun_path);
    sockelPfad.copy(adresse.sun_path, sizeof adresse.sun_path - 1);
    ASSERT_EQ(::bind(sockel, reinterpret_cast<const sockaddr *>(&adresse), sizeof adresse), 0);

    const Lauf lauf = CliAufrufen({ "--datei", "--plot", "v.png", "--json" }, ordner.Pfad());
    ASSERT_FALSE(lauf.Haengt) << "the program waited for a reader of the FIFO";
    EXPECT_EQ(lauf.Rueckgabe, 1);
    EXPECT_EQ(lauf.Fehler,
        "Fehler beim Erzeugen der DatenDatei!\n"
        "Das Bild „v.png“ konnte nicht geschrieben werden: Keine gewöhnliche Datei.\n");
    EXPECT_NE(lauf.Aus.find("\"LT000\""), std::string::npos);
    EXPECT_TRUE(fs::is_fifo(daten));
    EXPECT_TRUE(fs::is_fifo(ordner.Pfad() / "v.png"));

    const Lauf svg = CliAufrufen({ "--plot", "s.svg" }, ordner.Pfad());
    ASSERT_FALSE(svg.Haengt);
    EXPECT_EQ(svg.Rueckgabe, 1);
    EXPECT_EQ(svg.Fehler, "Das Bild „s.svg“ konnte nicht geschrieben werden: Keine gewöhnliche Datei.\n");
    EXPECT_TRUE(fs::is_socket(sockelPfad));
    ::close(sockel);
}

// Under a file size limit (ulimit -f 2: 2048 bytes) the program lives on and says why; an
// earlier, complete output stays byte for byte, a new one does not appear.
TEST(CliStoerfall, DateigroessengrenzeGibtEAFehler27)
{
    const std::string gut = "eine gute frühere Datei\r\n";
    const struct {
        const char *Fall;
        std::vector<std::string> Argumente;
        std::string Datei;
        bool Vorhanden;
        std::string Meldung;
    } tabelle[] = {
        { "new data file", { "--datei" }, Datendatei, false, "E/A-Fehler 27.\n" },
        { "earlier data file", { "--datei" }, Datendatei, true, "E/A-Fehler 27.\n" },
        { "new image", { "--plot", "v.png" }, "v.png", false,
            "Das Bild „v.png“ konnte nicht geschrieben werden: Die Datei wird größer, als erlaubt ist.\n" },
        { "earlier image", { "--plot", "v.svg" }, "v.svg", true,
            "Das Bild „v.svg“ konnte nicht geschrieben werden: Die Datei wird größer, als erlaubt ist.\n" },
    };
    for (const auto &zeile : tabelle) {
        SCOPED_TRACE(zeile.Fall);
        Arbeitsordner ordner;
        if (zeile.Vorhanden)
            Anlegen(ordner.Pfad() / zeile.Datei, gut);
        const Lauf lauf = CliAufrufen(zeile.Argumente, ordner.Pfad(), Unter(Ausgabeziel::Nullgeraet, 2048));
        EXPECT_EQ(lauf.Rueckgabe, 1) << "a signal ends the program with 128 + its number; SIGXFSZ is " << SIGXFSZ;
        EXPECT_EQ(lauf.Fehler, zeile.Meldung);
        if (zeile.Vorhanden) {
            EXPECT_EQ(DateiLesen(ordner.Pfad() / zeile.Datei), gut);
        }
        EXPECT_EQ(ordner.Dateinamen(),
            zeile.Vorhanden ? std::vector<std::string> { zeile.Datei } : std::vector<std::string> {});
    }

    // The standard output itself beyond the limit: the files are still written.
    Arbeitsordner ordner;
    const Lauf lauf = CliAufrufen({ "--datei" }, ordner.Pfad(), Unter(Ausgabeziel::Datei, 6000));
    EXPECT_EQ(lauf.Rueckgabe, 1);
    EXPECT_EQ(lauf.Fehler, "Die Ausgabe konnte nicht geschrieben werden.\n");
    EXPECT_EQ(DateiLesen(ordner.Pfad() / Datendatei), StartwerteDatei());
}

// A full disk (/dev/full behind the name) gives "E/A-Fehler 28." for the data file and its German
// reason for the image; the link stays a link. A
// successful export through a link replaces the file it points to, whole, and keeps its
// permission bits.
TEST(CliStoerfall, VolleDiskUndVerweise)
{
    Arbeitsordner ordner;
    fs::create_symlink("/dev/full", ordner.Pfad() / Datendatei);
    fs::create_symlink("/dev/full", ordner.Pfad() / "v.png");
    const Lauf voll = CliAufrufen({ "--datei", "--plot", "v.png" }, ordner.Pfad(), Unter(Ausgabeziel::Nullgeraet));
    EXPECT_EQ(voll.Rueckgabe, 1);
    EXPECT_EQ(
        voll.Fehler, "E/A-Fehler 28.\nDas Bild „v.png“ konnte nicht geschrieben werden: Der Datenträger ist voll.\n");
    EXPECT_TRUE(fs::is_symlink(ordner.Pfad() / Datendatei));
    EXPECT_TRUE(fs::is_symlink(ordner.Pfad() / "v.png"));

    fs::remove(ordner.Pfad() / Datendatei);
    fs::remove(ordner.Pfad() / "v.png");
    Anlegen(ordner.Pfad() / "ziel.dat", std::string(20000, 'x'));
    fs::permissions(ordner.Pfad() / "ziel.dat", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("ziel.dat", ordner.Pfad() / Datendatei);
    const Lauf gut = CliAufrufen({ "--datei" }, ordner.Pfad(), Unter(Ausgabeziel::Nullgeraet));
    EXPECT_EQ(gut.Rueckgabe, 0) << gut.Fehler;
    EXPECT_TRUE(fs::is_symlink(ordner.Pfad() / Datendatei));
    EXPECT_EQ(DateiLesen(ordner.Pfad() / "ziel.dat"), StartwerteDatei());
    EXPECT_EQ(fs::status(ordner.Pfad() / "ziel.dat").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ordner.Dateinamen().size(), 2u);
}

// A reader that has gone before anything was written, as `| true` may: the program says that its
// output was lost, still writes the data file and the image, and ends with 1.
TEST(CliStoerfall, GeschlossenesRohrVerliertKeineDateien)
{
    for (const char *form : { "--json", "--csv", "--datei" }) {
        SCOPED_TRACE(form);
        Arbeitsordner ordner;
        std::vector<std::string> argumente = { "--datei", "--plot", "v.png" };
        if (std::string(form) != "--datei")
            argumente.push_back(form);
        const Lauf lauf = CliAufrufen(argumente, ordner.Pfad(), Unter(Ausgabeziel::GeschlossenesRohr));
        EXPECT_EQ(lauf.Rueckgabe, 1) << "a signal ends the program with 128 + its number; SIGPIPE is " << SIGPIPE;
        EXPECT_EQ(lauf.Fehler, "Die Ausgabe konnte nicht geschrieben werden.\n");
        EXPECT_EQ(DateiLesen(ordner.Pfad() / Datendatei), StartwerteDatei());
        PngPruefen(ordner.Pfad() / "v.png");
    }
}

// A file name is a string of bytes: it is written exactly as given, also when it is no UTF-8.
TEST(CliStoerfall, BildnameAlsBytes)
{
    for (const std::string name : { "bild\xFF.png", "bild\xC3.svg", "Blutalkohol ä€🍺.png" }) {
        SCOPED_TRACE(name);
        Arbeitsordner ordner;
        const Lauf lauf = CliAufrufen({ "--plot", name }, ordner.Pfad(), Unter(Ausgabeziel::Nullgeraet));
        EXPECT_EQ(lauf.Rueckgabe, 0) << lauf.Fehler;
        EXPECT_EQ(lauf.Fehler, "");
        EXPECT_EQ(ordner.Dateinamen(), std::vector<std::string> { name });
    }
}

// Every failure of the image is one German line on standard error with its reason, nothing else,
// however long the name.
TEST(CliStoerfall, BildfehlerEineZeileMitGrund)
{
    const std::string langerName = "fehlt/" + [] {
        std::string s;
        for (int i = 0; i < 700; ++i)
            s += "ä";
        return s;
    }() + ".png";
    const struct {
        const char *Fall;
        std::vector<std::string> Argumente;
        std::string Meldung;
    } tabelle[] = {
        { "missing folder, PNG", { "--plot", "fehlt/v.png" },
            "Das Bild „fehlt/v.png“ konnte nicht geschrieben werden: Datei nicht gefunden.\n" },
        { "missing folder, SVG", { "--plot", "fehlt/v.svg" },
            "Das Bild „fehlt/v.svg“ konnte nicht geschrieben werden: Datei nicht gefunden.\n" },
        { "a folder of that name", { "--plot", "ordner.svg" },
            "Das Bild „ordner.svg“ konnte nicht geschrieben werden: Ist ein Verzeichnis.\n" },
        { "a name of 1406 bytes", { "--plot", langerName },
            "Das Bild „" + langerName + "“ konnte nicht geschrieben werden: Datei nicht gefunden.\n" },
    };
    for (const auto &zeile : tabelle) {
        SCOPED_TRACE(zeile.Fall);
        Arbeitsordner ordner;
        fs::create_directory(ordner.Pfad() / "ordner.svg");
        const Lauf lauf = CliAufrufen(zeile.Argumente, ordner.Pfad(), Unter(Ausgabeziel::Nullgeraet));
        EXPECT_EQ(lauf.Rueckgabe, 1);
        EXPECT_EQ(lauf.Fehler, zeile.Meldung);
        EXPECT_TRUE(IstGueltigesUtf8(lauf.Fehler));
    }
}

// 10000 × 10000 pixels take 400 MB; within 300 MB of address space, enough for Qt and a picture
// of the usual size, the program says so in one line instead of Qt's warnings.
TEST(CliStoerfall, BildOhneSpeicher)
{
    constexpr rlim_t Grenze = 300u << 20;
    Arbeitsordner ordner;
    const Lauf klein
        = CliAufrufen({ "--plot", "klein.png" }, ordner.Pfad(), Unter(Ausgabeziel::Nullgeraet, std::nullopt, Grenze));
    EXPECT_EQ(klein.Rueckgabe, 0) << klein.Fehler;
    const Lauf gross = CliAufrufen({ "--plot", "gross.png", "--plotgroesse", "10000x10000" }, ordner.Pfad(),
        Unter(Ausgabeziel::Nullgeraet, std::nullopt, Grenze));
    EXPECT_EQ(gross.Rueckgabe, 1);
    EXPECT_EQ(gross.Fehler,
        "Das Bild „gross.png“ konnte nicht gezeichnet werden: Der Arbeitsspeicher reicht nicht für ein Bild von "
        "10000 × 10000 Pixeln.\n");
    EXPECT_EQ(ordner.Dateinamen(), std::vector<std::string> { "klein.png" });
}

// The data file's rule holds for the image too: a file without any write permission bit is
// refused and stays as it is, also when the program runs as root.
TEST(CliStoerfall, SchreibgeschuetzteDateienBleiben)
{
    const struct {
        std::vector<std::string> Argumente;
        std::string Datei;
        std::string Meldung;
    } tabelle[] = {
        { { "--datei" }, Datendatei, "Fehler beim Erzeugen der DatenDatei!\n" },
        { { "--plot", "v.png" }, "v.png",
            "Das Bild „v.png“ konnte nicht geschrieben werden: Dateizugriff verweigert.\n" },
        { { "--plot", "v.svg" }, "v.svg",
            "Das Bild „v.svg“ konnte nicht geschrieben werden: Dateizugriff verweigert.\n" },
    };
    for (const auto &zeile : tabelle) {
        SCOPED_TRACE(zeile.Datei + (::geteuid() == 0 ? " as root" : ""));
        Arbeitsordner ordner;
        Anlegen(ordner.Pfad() / zeile.Datei, "alt");
        fs::permissions(
            ordner.Pfad() / zeile.Datei, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const Lauf lauf = CliAufrufen(zeile.Argumente, ordner.Pfad(), Unter(Ausgabeziel::Nullgeraet));
        EXPECT_EQ(lauf.Rueckgabe, 1);
        EXPECT_EQ(lauf.Fehler, zeile.Meldung);
        EXPECT_EQ(DateiLesen(ordner.Pfad() / zeile.Datei), "alt");
        EXPECT_EQ(ordner.Dateinamen(), std::vector<std::string> { zeile.Datei });
    }
}

// An option whose value is missing, followed by another option: the message says first that the
// value is missing, and names the "=" form without taking the next option for the value.
TEST(CliStoerfall, FehlenderWertWirdGenannt)
{
    Arbeitsordner ordner;
    const Lauf lauf = CliAufrufen({ "--trinkdauer", "--json" }, ordner.Pfad());
    EXPECT_EQ(lauf.Rueckgabe, 2);
    EXPECT_EQ(lauf.Aus, "");
    EXPECT_EQ(lauf.Fehler,
        "Die Option --trinkdauer verlangt einen Wert, es folgt aber „--json“. Ein Wert, der mit „-“ beginnt, wird als "
        "--trinkdauer=WERT angegeben.\nHilfe: pegelrechner-cli --hilfe\n");
    EXPECT_EQ(lauf.Fehler.find("--trinkdauer=--json"), std::string::npos);
}

} // namespace
} // namespace pegel::test
