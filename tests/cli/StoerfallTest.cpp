#include "tests/cli/Programmaufruf.h"

#include "output/DatenDatei.h"
#include "tests/Modellrechnung.h"

#include <QImage>
#include <QLibraryInfo>
#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>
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
    EXPECT_EQ(lauf.Aus,
        "{\"fehler\": \"Die Option --trinkdauer verlangt einen Wert, es folgt aber „--json“. Ein Wert, der mit „-“ "
        "beginnt, wird als --trinkdauer=WERT angegeben.\"}\n");
    EXPECT_EQ(lauf.Fehler,
        "Die Option --trinkdauer verlangt einen Wert, es folgt aber „--json“. Ein Wert, der mit „-“ beginnt, wird als "
        "--trinkdauer=WERT angegeben.\nHilfe: pegelrechner-cli --hilfe\n");
    EXPECT_EQ(lauf.Fehler.find("--trinkdauer=--json"), std::string::npos);
}

Bedingungen Mit(std::vector<std::pair<std::string, std::optional<std::string>>> umgebung)
{
    Bedingungen b = Unter(Ausgabeziel::Datei);
    b.Umgebung = std::move(umgebung);
    return b;
}

// Both forms (text and JSON) of the command line and of the whole course fit a stack of 64 KB:
// the form with its three courses lives on the heap.
TEST(CliStoerfall, KleinerStapel)
{
    Arbeitsordner ordner;
    Bedingungen b = Unter(Ausgabeziel::Datei);
    b.Stapel = 64u << 10;
    const Lauf json = CliAufrufen({ "--json", "--datei", "--plot", "v.png" }, ordner.Pfad(), b);
    EXPECT_EQ(json.Rueckgabe, 0) << "a signal ends the program with 128 + its number; SIGSEGV is " << SIGSEGV;
    EXPECT_EQ(json.Fehler, "");
    EXPECT_NE(JsonLesen(json.Aus).value("LT000", ""), "");
    EXPECT_EQ(DateiLesen(ordner.Pfad() / Datendatei), StartwerteDatei());
    PngPruefen(ordner.Pfad() / "v.png");
    const Lauf text = CliAufrufen({ "--plot", "v.svg" }, ordner.Pfad(), b);
    EXPECT_EQ(text.Rueckgabe, 0) << text.Fehler;
}

// When Qt cannot start for the picture, the program says why in one German line and ends with 1;
// standard output and the data file are written before. The JSON names the failure too.
TEST(CliStoerfall, QtStartetNichtFuerDasBild)
{
    const std::string bild = "Das Bild „v.png“ konnte nicht gezeichnet werden: ";
    struct Zeile {
        const char *Fall;
        Bedingungen Unter;
        std::string Meldung;
    };
    std::vector<Zeile> tabelle;
    // Qt warns that XDG_RUNTIME_DIR is missing; the variable makes that warning fatal.
    tabelle.push_back(
        { "QT_FATAL_WARNINGS=1", Mit({ { "QT_FATAL_WARNINGS", "1" }, { "XDG_RUNTIME_DIR", std::nullopt } }),
            bild + "Qt hat gewarnt, und QT_FATAL_WARNINGS bzw. QT_FATAL_CRITICALS macht daraus einen Abbruch.\n" });
    Bedingungen dateien = Unter(Ausgabeziel::Datei);
    dateien.Dateien = 4;
    tabelle.push_back({ "ulimit -n 4", dateien,
        bild
            + "Die Qt-Plattform „offscreen“ kann nicht geladen werden: Es sind zu viele Dateien offen, ulimit -n ist "
              "zu "
              "klein.\n" });
    if (::geteuid() == 0) {
        Bedingungen ohne = Unter(Ausgabeziel::Datei);
        ohne.Einblenden = { { "", QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms" } };
        tabelle.push_back({ "no platform plugins", ohne,
            bild
                + "Die Qt-Plattform „offscreen“ ist nicht installiert; es fehlen Qts Plattform-Module, das "
                  "Debian-Paket qt6-qpa-plugins.\n" });
    }
    for (const Zeile &zeile : tabelle) {
        SCOPED_TRACE(zeile.Fall);
        Arbeitsordner ordner;
        const Lauf lauf = CliAufrufen({ "--datei", "--plot", "v.png", "--json" }, ordner.Pfad(), zeile.Unter);
        EXPECT_EQ(lauf.Rueckgabe, 1) << "a signal ends the program with 128 + its number; SIGABRT is " << SIGABRT;
        EXPECT_EQ(lauf.Fehler, zeile.Meldung);
        const nlohmann::json json = JsonLesen(lauf.Aus);
        EXPECT_EQ(json.value("fehler", "") + "\n", zeile.Meldung);
        EXPECT_TRUE(json.contains("LT000"));
        EXPECT_EQ(ordner.Dateinamen(), std::vector<std::string> { Datendatei });
    }
}

// The drawing module is found from the program's own place only. Without /proc that place is
// unknown: the program refuses, and a module on LD_LIBRARY_PATH (here one that would abort) is
// not loaded. A module that exists but cannot load names its reason, memory as such, and no
// English note of the loader or of a library appears, also when a library aborts while loading.
TEST(CliStoerfall, ZeichenmodulLaden)
{
    const fs::path attrappe = PEGEL_ATTRAPPE_PFAD;
    const fs::path plot = fs::path(PEGEL_CLI_PFAD).parent_path() / "pegelrechner-plot.so";
    const std::string nichtGeladen = "Das Zeichenmodul pegelrechner-plot.so konnte nicht geladen werden:\n  ";

    Arbeitsordner ordner;
    Bedingungen speicher = Unter(Ausgabeziel::Nullgeraet, std::nullopt, 40u << 20);
    const Lauf eng = CliAufrufen({ "--plot", "v.png" }, ordner.Pfad(), speicher);
    EXPECT_EQ(eng.Rueckgabe, 1);
    EXPECT_EQ(eng.Fehler, nichtGeladen + plot.string() + ": zu wenig Arbeitsspeicher.\n");

    // A copy of the program with the aborting module beside it.
    fs::create_directory(ordner.Pfad() / "kopie");
    fs::copy_file(PEGEL_CLI_PFAD, ordner.Pfad() / "kopie" / "pegelrechner-cli");
    fs::copy_file(attrappe, ordner.Pfad() / "kopie" / "pegelrechner-plot.so");
    Bedingungen kopie = Unter(Ausgabeziel::Nullgeraet);
    kopie.Programm = (ordner.Pfad() / "kopie" / "pegelrechner-cli").string();
    const Lauf abbruch = CliAufrufen({ "--plot", "v.png" }, ordner.Pfad(), kopie);
    EXPECT_EQ(abbruch.Rueckgabe, 1) << "a signal ends the program with 128 + its number; SIGABRT is " << SIGABRT;
    EXPECT_EQ(
        abbruch.Fehler, nichtGeladen + "eine Bibliothek brach beim Laden ab, wohl aus Mangel an Arbeitsspeicher.\n");

    if (::geteuid() != 0)
        GTEST_SKIP() << "hiding /proc needs a mount namespace, which needs root";
    Bedingungen ohneProc = Unter(Ausgabeziel::Nullgeraet);
    ohneProc.Einblenden = { { "", "/proc" } };
    ohneProc.Umgebung = { { "LD_LIBRARY_PATH", attrappe.parent_path().string() } };
    const Lauf ohne = CliAufrufen({ "--plot", "v.png" }, ordner.Pfad(), ohneProc);
    EXPECT_EQ(ohne.Rueckgabe, 1);
    EXPECT_EQ(ohne.Fehler,
        nichtGeladen
            + "Der Ort des Programms ist unbekannt (/proc/self/exe ist nicht lesbar), und anderswo wird das Modul "
              "nicht gesucht.\n");
}

// With --json, standard output is a JSON object also for a command line the program cannot
// follow, a locked selection (both exit code 2) and a file that could not be written (1):
// "fehler" holds the message that standard error shows.
TEST(CliStoerfall, JsonAuchBeiFehlern)
{
    const struct {
        std::vector<std::string> Argumente;
        int Rueckgabe;
        bool MitErgebnis; // the results are there too
    } tabelle[] = {
        { { "--json", "--aufgabe", "2A" }, 2, false },
        { { "--json", "--json" }, 2, false },
        { { "--plotgroesse", "480x", "--plot", "v.png", "--json" }, 2, false },
        { { "--json", "--csv" }, 2, false },
        { { "--aufgabe", "1", "--magen", "voll", "--json" }, 2, false },
        { { "--json", "--plot", "fehlt/v.svg" }, 1, true },
        { { "--json", "--datei", "--plot", "ordner.png" }, 1, true },
    };
    for (const auto &zeile : tabelle) {
        std::string fall;
        for (const std::string &a : zeile.Argumente)
            fall += a + " ";
        SCOPED_TRACE(fall);
        Arbeitsordner ordner;
        fs::create_directory(ordner.Pfad() / "ordner.png");
        fs::create_directory(ordner.Pfad() / Datendatei);
        const Lauf lauf = CliAufrufen(zeile.Argumente, ordner.Pfad());
        EXPECT_EQ(lauf.Rueckgabe, zeile.Rueckgabe);
        const nlohmann::json json = JsonLesen(lauf.Aus);
        std::string erwartet = lauf.Fehler;
        if (zeile.Rueckgabe == 2)
            erwartet = erwartet.substr(0, erwartet.find('\n'));
        else
            erwartet.pop_back();
        EXPECT_EQ(json.value("fehler", ""), erwartet);
        EXPECT_FALSE(erwartet.empty());
        EXPECT_EQ(json.contains("LT000"), zeile.MitErgebnis);
    }
}

// In a Latin-1 locale (built with localedef, as a user's system has it) messages come in Latin-1,
// the German quotation marks replaced; the data on standard output stays UTF-8, byte for byte as in C.
TEST(CliStoerfall, MeldungenImZeichensatzDesTerminals)
{
    Arbeitsordner ordner;
    const fs::path orte = ordner.Pfad() / "locales";
    fs::create_directory(orte);
    const std::string befehl
        = "localedef -i de_DE -f ISO-8859-1 '" + (orte / "de_DE.ISO-8859-1").string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(befehl.c_str()), 0) << "localedef and Debian's locale sources (package locales) are needed";
    const Bedingungen latin1 = Mit({ { "LOCPATH", orte.string() }, { "LC_ALL", "de_DE.ISO-8859-1" } });
    const Bedingungen c = Mit({ { "LC_ALL", "C" } });

    const Lauf wert = CliAufrufen({ "--gewicht", "12a" }, ordner.Pfad(), latin1);
    EXPECT_EQ(wert.Rueckgabe, 1);
    EXPECT_EQ(wert.Fehler, "'12a' ist kein g\xFCltiger Integerwert.\n");
    const Lauf bild = CliAufrufen({ "--plot", "fehlt/x.png" }, ordner.Pfad(), latin1);
    // „ and “ are not in Latin-1; the C library puts its nearest signs in their place.
    EXPECT_EQ(bild.Fehler.find("\xE2\x80"), std::string::npos) << bild.Fehler;
    EXPECT_TRUE(bild.Fehler.starts_with("Das Bild ")) << bild.Fehler;
    EXPECT_TRUE(bild.Fehler.ends_with("fehlt/x.png\xAB konnte nicht geschrieben werden: Datei nicht gefunden.\n")
        || bild.Fehler.ends_with("fehlt/x.png\" konnte nicht geschrieben werden: Datei nicht gefunden.\n"))
        << bild.Fehler;
    const Lauf gesperrt = CliAufrufen({ "--aufgabe", "1", "--geschlecht", "w" }, ordner.Pfad(), latin1);
    EXPECT_EQ(gesperrt.Rueckgabe, 2);
    EXPECT_EQ(gesperrt.Fehler.find('\xC3'), std::string::npos) << gesperrt.Fehler;

    for (const std::vector<std::string> &argumente :
        { std::vector<std::string> { "--json", "--gewicht", "12a" }, { "--json" }, { "--csv" } }) {
        SCOPED_TRACE(argumente.front());
        const Lauf inLatin1 = CliAufrufen(argumente, ordner.Pfad(), latin1);
        const Lauf inC = CliAufrufen(argumente, ordner.Pfad(), c);
        EXPECT_EQ(inLatin1.Aus, inC.Aus);
        EXPECT_TRUE(IstGueltigesUtf8(inLatin1.Aus));
    }
    const Lauf text = CliAufrufen({}, ordner.Pfad(), c);
    EXPECT_TRUE(IstGueltigesUtf8(text.Aus)) << "the C locale keeps UTF-8";
}

} // namespace
} // namespace pegel::test
