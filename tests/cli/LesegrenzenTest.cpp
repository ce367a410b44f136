#include "tests/cli/Programmaufruf.h"

#include "werkstatt/Eingabe.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The files that pegelrechner-cli reads, as they are handed around: too deep, too large, too many,
// from a spreadsheet; and what --json prints for each failure. Every run is the real program.

namespace pegel::test {
namespace {

namespace fs = std::filesystem;

const std::string Abend = "{\"format\": \"pegelrechner-szenario\", \"version\": 1, \"name\": \"Abend\", "
                          "\"person\": {\"geschlecht\": \"maennlich\", \"gewichtKg\": 70}, \"getraenke\": [";
const std::string Getraenk = "{\"beginn\": \"20:00\", \"dauerMinuten\": 30, \"gramm\": 20}";

std::string Wiederholt(std::string_view teil, std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += teil;
    return s;
}

void Anlegen(const fs::path &datei, const std::string &inhalt)
{
    std::ofstream(datei, std::ios::binary) << inhalt;
}

std::string Beschreibung(const std::vector<std::string> &argumente)
{
    std::string s;
    for (const std::string &a : argumente)
        s += (s.empty() ? "" : " ") + a.substr(0, 60);
    return s;
}

// Standard error without the lines that are no failure's: the pointer to the help, the remarks.
std::string Meldungen(const std::string &fehler)
{
    std::string s;
    for (const std::string &zeile : Zeilen(fehler))
        if (!zeile.starts_with("Hilfe: ") && !zeile.starts_with("Hinweis: "))
            s += (s.empty() ? "" : "\n") + zeile;
    return s;
}

// Each failure says why in German lines on standard error, with its exit code; with --json the same
// lines stand in one {"fehler": …} on standard output, as the help promises, and nothing else does.
TEST(CliLesegrenzen, JedeAblehnungNenntIhrenGrundAuchInJson)
{
    Arbeitsordner ordner;
    const fs::path &o = ordner.Pfad();
    Anlegen(o / "leer.pegel.json", "{}");
    Anlegen(
        o / "tief30000.pegel.json", "{\"x\":" + Wiederholt("[", 30000) + Wiederholt("]", 30000) + ",\"a\":1,\"b\":2}");
    Anlegen(
        o / "tief90000.pegel.json", "{\"x\":" + Wiederholt("[", 90000) + Wiederholt("]", 90000) + ",\"a\":1,\"b\":2}");
    Anlegen(o / "name.pegel.json",
        Abend.substr(0, Abend.find("\"Abend\"")) + Wiederholt("[", 100000) + Wiederholt("]", 100000)
            + Abend.substr(Abend.find("\"Abend\"") + 7) + Getraenk + "]}");
    Anlegen(o / "gross.pegel.json", Abend + Getraenk + "]}");
    fs::resize_file(o / "gross.pegel.json", std::uintmax_t(4) << 30);
    Anlegen(o / "gross.csv", "21:00;0,5\n");
    fs::resize_file(o / "gross.csv", std::uintmax_t(4) << 30);
    Anlegen(o / "200.pegel.json", Abend + Getraenk + Wiederholt("," + Getraenk, 199) + "]}");
    Anlegen(o / "version.pegel.json",
        "{\"format\": \"pegelrechner-szenario\", \"version\": 18446744073709551615, \"name\": \"A\"}");
    Anlegen(o / "doppelt.pegel.json",
        "{\"format\": \"pegelrechner-szenario\", \"version\": 99, \"version\": 1, \"name\": \"A\"}");
    Anlegen(o / "werte.csv", Wiederholt("21:00;0,5\n", Grenzen::Messwerte + 1));
    const std::string kopf = "Das Szenario „";
    const std::string offen = "“ kann nicht geöffnet werden: ";
    const std::string tief = "ist tiefer verschachtelt, als eine Szenario-Datei sein kann (höchstens 8 Ebenen).";
    const struct {
        std::vector<std::string> Argumente;
        int Rueckgabe;
        std::string Meldung; // standard error's failure lines
    } faelle[] = {
        { { "--szenario", "leer.pegel.json" }, 2,
            kopf + "leer.pegel.json" + offen
                + "Die Datei ist keine Szenario-Datei des Pegelrechners: ihr fehlt \"format\": "
                  "\"pegelrechner-szenario\"." },
        { { "--szenario", "fehlt.pegel.json" }, 2, kopf + "fehlt.pegel.json" + offen + "Datei nicht gefunden." },
        { { "--szenario", "tief30000.pegel.json" }, 2,
            kopf + "tief30000.pegel.json" + offen + "Bei „x[1][1][1][1][1][1][1]“: " + tief },
        { { "--szenario", "tief90000.pegel.json" }, 2,
            kopf + "tief90000.pegel.json" + offen + "Bei „x[1][1][1][1][1][1][1]“: " + tief },
        { { "--szenario", "name.pegel.json" }, 2,
            kopf + "name.pegel.json" + offen + "Bei „name[1][1][1][1][1][1][1]“: " + tief },
        { { "--szenario", "gross.pegel.json" }, 2,
            kopf + "gross.pegel.json" + offen + "Die Datei ist zu groß (4096 MB; höchstens 4 MB)." },
        { { "--getraenk", "20:00/30/20g", "--messwerte", "gross.csv" }, 2,
            "Die Messwerte „gross.csv“ können nicht gelesen werden: Die Datei ist zu groß (4096 MB; höchstens 4 MB)." },
        { { "--getraenk", "20:00/30/20g", "--messwerte", "werte.csv" }, 2,
            "„werte.csv“, Zeile 3001: mehr als 3000 Messwerte; erlaubt sind höchstens 3000." },
        { { "--szenario", "200.pegel.json", "--getraenk", "21:00/30/20g" }, 2,
            "Das Szenario (die Datei und --getraenk) hat 201 Getränke; erlaubt sind höchstens 200." },
        { { "--getraenk", "20:00/30/20g", "--name", Wiederholt("ä", 201) }, 2,
            "--name hat 201 Zeichen; erlaubt sind höchstens 200." },
        { { "--szenario", "version.pegel.json" }, 2,
            kopf + "version.pegel.json" + offen
                + "Bei „version“: ist 18446744073709551615: die Datei stammt von einer neueren Version des Programms, "
                  "das Version 3 liest." },
        { { "--szenario", "doppelt.pegel.json" }, 2,
            kopf + "doppelt.pegel.json" + offen
                + "Bei „version“: steht zweimal in seinem Objekt; jeder Eintrag darf nur einmal vorkommen." },
        { { "--getraenk", "99:99/5/20g", "--gewicht", "7a" }, 2,
            "Gewicht in kg: „7a“ ist keine Zahl.\n--getraenk 99:99/5/20g: Beginn: „99:99“ ist keine Uhrzeit: erwartet "
            "wird SS:MM von 00:00 bis 23:59, nach Mitternacht mit „(+1)“ dahinter." },
        { { "--getraenk", "20:00/30/20g", "--speichern", "" }, 2,
            "Die Option --speichern verlangt einen Dateinamen, der Wert ist leer." },
        { { "--bogus" }, 2, "Unbekannte Option „--bogus“." },
        { { "--getraenk", "20:00/30/20g", "--rueckrechnung", "01:00+1/0,5", "--tat", "02:00+1" }, 1,
            "Die Blutprobe (01:00 (+1)) liegt vor der Tat (02:00 (+1)): Zurückgerechnet wird nur von einer Probe, "
            "die nach der Tat entnommen wurde." },
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(Beschreibung(f.Argumente));
        const Lauf text = CliAufrufen(f.Argumente, o);
        EXPECT_EQ(text.Rueckgabe, f.Rueckgabe);
        EXPECT_EQ(Meldungen(text.Fehler), f.Meldung);
        EXPECT_EQ(text.Aus, "");
        std::vector<std::string> mitJson = f.Argumente;
        mitJson.push_back("--json");
        const Lauf json = CliAufrufen(mitJson, o);
        EXPECT_EQ(json.Rueckgabe, f.Rueckgabe);
        EXPECT_EQ(json.Fehler, text.Fehler);
        EXPECT_EQ(JsonLesen(json.Aus), nlohmann::json({ { "fehler", f.Meldung } }));
    }
}

// A file that cannot be written after a scenario's result: with --json the result comes after the
// files and names their failures in "fehler", as the main window's calculation does.
TEST(CliLesegrenzen, JsonNenntAuchDateienDieNichtGeschriebenWurden)
{
    Arbeitsordner ordner;
    const std::vector<std::string> szenario { "--getraenk", "20:00/30/20g", "--json" };
    const struct {
        std::vector<std::string> Argumente;
        const char *Ergebnis; // a member of the result that must be there too
    } faelle[] = {
        { { "--speichern", "fehlt/a.pegel.json" }, "szenario" },
        { { "--plot", "fehlt/a.svg" }, "szenario" },
        { { "--speichern", "fehlt/a.pegel.json", "--plot", "fehlt/a.svg" }, "szenario" },
        { { "--streuung", "20", "--plot", "fehlt/a.svg" }, "szenario" },
        { { "--rueckrechnung", "23:00/0,4", "--tat", "22:00", "--plot", "fehlt/a.svg" }, "rueckrechnung" },
    };
    for (const auto &f : faelle) {
        std::vector<std::string> argumente = szenario;
        argumente.insert(argumente.end(), f.Argumente.begin(), f.Argumente.end());
        SCOPED_TRACE(Beschreibung(argumente));
        const Lauf l = CliAufrufen(argumente, ordner.Pfad());
        EXPECT_EQ(l.Rueckgabe, 1);
        const nlohmann::json j = JsonLesen(l.Aus);
        EXPECT_EQ(j.value("fehler", ""), Meldungen(l.Fehler));
        EXPECT_NE(Meldungen(l.Fehler).find("fehlt/a."), std::string::npos) << l.Fehler;
        EXPECT_TRUE(j.contains(f.Ergebnis)) << l.Aus.substr(0, 300);
    }
}

// Memory that runs out ends the run with one German line and exit code 1, not with the C++ runtime's
// English text and a signal: a scenario file within the size bound whose name alone is 4 MB needs
// more than 16 MB of address space to be read and refused.
TEST(CliLesegrenzen, ZuWenigSpeicherIstEineZeile)
{
    if (test::MitAdressSanitizer)
        GTEST_SKIP() << "die Sanitizer brauchen mehr Adressraum als jede Grenze";
    Arbeitsordner ordner;
    const std::string name = "\"name\": \"Abend\"";
    std::string inhalt = Abend + Getraenk + "]}";
    inhalt.replace(inhalt.find(name), name.size(),
        "\"name\": \"" + std::string(Grenzen::DateiBytes - inhalt.size() - 100, 'x') + "\"");
    Anlegen(ordner.Pfad() / "lang.pegel.json", inhalt);
    Bedingungen eng;
    eng.Adressraum = 16u << 20;
    const std::string zeile = "Zu wenig Arbeitsspeicher: die Rechnung bricht ab.";
    const Lauf text = CliAufrufen({ "--szenario", "lang.pegel.json" }, ordner.Pfad(), eng);
    EXPECT_EQ(text.Rueckgabe, 1);
    EXPECT_EQ(text.Fehler, zeile + "\n");
    const Lauf json = CliAufrufen({ "--szenario", "lang.pegel.json", "--json" }, ordner.Pfad(), eng);
    EXPECT_EQ(json.Rueckgabe, 1);
    EXPECT_EQ(JsonLesen(json.Aus), nlohmann::json({ { "fehler", zeile } }));
    // With room, the same file is refused for its name.
    const Lauf genug = CliAufrufen({ "--szenario", "lang.pegel.json" }, ordner.Pfad());
    EXPECT_EQ(genug.Rueckgabe, 2);
    EXPECT_NE(genug.Fehler.find("Bei „name“: hat "), std::string::npos) << genug.Fehler;
}

// Measured values as spreadsheets save them: CR alone at the end of a line ("CSV (Macintosh)"), and
// "Unicode text" in UTF-16 with its byte order mark, either byte order.
TEST(CliLesegrenzen, MesswerteAusTabellenkalkulationen)
{
    Arbeitsordner ordner;
    const std::u16string zeilen = u"Uhrzeit\tWert\r\n20:30\t0,5\r\n21:00\t0,6\r\n";
    const auto utf16 = [&](bool gross) {
        std::string s = gross ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t c : zeilen) {
            const char hoch = static_cast<char>(c >> 8);
            const char tief = static_cast<char>(c & 0xFF);
            s += gross ? hoch : tief;
            s += gross ? tief : hoch;
        }
        return s;
    };
    Anlegen(ordner.Pfad() / "cr.csv", "Uhrzeit;Wert\r20:30;0,5\r21:00;0,6\r");
    Anlegen(ordner.Pfad() / "le.txt", utf16(false));
    Anlegen(ordner.Pfad() / "be.txt", utf16(true));
    Anlegen(ordner.Pfad() / "zitiert.csv", "Uhrzeit;Wert\r\n\"20:30\";\"0,5\"\r\n\"21:00\";\"0,6\"\r\n");
    for (const char *datei : { "cr.csv", "le.txt", "be.txt", "zitiert.csv" }) {
        SCOPED_TRACE(datei);
        const Lauf l = CliAufrufen({ "--getraenk", "20:00/30/20g", "--messwerte", datei, "--json" }, ordner.Pfad());
        EXPECT_EQ(l.Rueckgabe, 0);
        EXPECT_EQ(l.Fehler, "");
        const nlohmann::json j = JsonLesen(l.Aus);
        EXPECT_EQ(
            j["szenario"]["messwerte"], nlohmann::json::parse(R"([{"uhrzeit": "20:30", "art": "blut", "wert": 0.5},
                {"uhrzeit": "21:00", "art": "blut", "wert": 0.6}])"));
    }
}

// A control character from a file (an escape sequence, a NUL) is quoted in a message as U+FFFD on
// standard error, so that it neither steers the terminal nor breaks the line; JSON escapes it.
TEST(CliLesegrenzen, SteuerzeichenErreichenDasTerminalNicht)
{
    Arbeitsordner ordner;
    const std::string nul(1, '\0');
    Anlegen(ordner.Pfad() / "steuer.csv", "20:30;0,5\x1B[2J\n21:00;0" + nul + ",6\n");
    const Lauf l = CliAufrufen({ "--getraenk", "20:00/30/20g", "--messwerte", "steuer.csv", "--json" }, ordner.Pfad());
    EXPECT_EQ(l.Rueckgabe, 2);
    EXPECT_EQ(l.Fehler,
        "„steuer.csv“, Zeile 1: Messwert in ‰ (Blut): „0,5\uFFFD[2J“ ist keine Zahl.\n"
        "„steuer.csv“, Zeile 2: Messwert in ‰ (Blut): „0\uFFFD,6“ ist keine Zahl.\n");
    EXPECT_EQ(JsonLesen(l.Aus).value("fehler", ""),
        "„steuer.csv“, Zeile 1: Messwert in ‰ (Blut): „0,5\x1B[2J“ ist keine Zahl.\n"
        "„steuer.csv“, Zeile 2: Messwert in ‰ (Blut): „0"
            + nul + ",6“ ist keine Zahl.");
}

// What a file holds besides the scenario and the run does not compute is said in a line each; the
// exit code and standard output stay as they are.
TEST(CliLesegrenzen, BandUndRueckrechnungDerDateiWerdenGenannt)
{
    Arbeitsordner ordner;
    Anlegen(ordner.Pfad() / "v3.pegel.json",
        "{\"format\": \"pegelrechner-szenario\", \"version\": 3, \"name\": \"Abend\", \"person\": {\"geschlecht\": "
        "\"maennlich\", \"gewichtKg\": 70}, \"getraenke\": ["
            + Getraenk
            + "], \"streuung\": {\"laeufe\": 50}, \"rueckrechnung\": {\"probe\": \"23:00\", \"wert\": 0.5, \"art\": "
              "\"blut\", \"tat\": \"22:00\"}}");
    const std::string band
        = "Hinweis: Die Datei enthält Einstellungen für das Band der Streuung; gerechnet wird es nur "
          "mit --streuung, dann mit diesen Einstellungen.\n";
    const std::string rueck = "Hinweis: Die Rückrechnung der Datei (Blutprobe 23:00, Tat 22:00) rechnet "
                              "pegelrechner-cli nicht; ";
    const struct {
        std::vector<std::string> Argumente;
        std::string Fehler;
    } faelle[] = {
        { { "--szenario", "v3.pegel.json", "--json" },
            band + rueck + "dafür --rueckrechnung UHRZEIT/WERT --tat UHRZEIT angeben.\n" },
        { { "--szenario", "v3.pegel.json", "--streuung", "--json" },
            rueck + "dafür --rueckrechnung UHRZEIT/WERT --tat UHRZEIT angeben.\n" },
        { { "--szenario", "v3.pegel.json", "--rueckrechnung", "23:30/0,4", "--tat", "22:30" },
            band + rueck + "es gelten --rueckrechnung und --tat.\n" },
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(Beschreibung(f.Argumente));
        const Lauf l = CliAufrufen(f.Argumente, ordner.Pfad());
        EXPECT_EQ(l.Rueckgabe, 0);
        EXPECT_EQ(l.Fehler, f.Fehler);
        EXPECT_FALSE(l.Aus.empty());
    }
}

} // namespace
} // namespace pegel::test
