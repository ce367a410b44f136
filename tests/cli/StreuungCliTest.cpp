#include "tests/cli/Programmaufruf.h"

#include "werkstatt/Abendlauf.h"
#include "werkstatt/Eingabe.h"
#include "werkstatt/Streuungsausgabe.h"
#include "werkstatt/Szenariodatei.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace pegel {
namespace {

using test::Arbeitsordner;
using test::CliAufrufen;
using test::Lauf;
using test::MitAdressSanitizer;

Szenario ZweiGetraenke()
{
    Szenario s;
    GeschlechtSetzen(s, false);
    s.Gewicht = 61;
    s.Getraenke.push_back(*GetraenkLesen("20:00/30/bier05").Wert);
    s.Getraenke.push_back(*GetraenkLesen("21:00/5/schnaps2cl").Wert);
    return s;
}

const std::vector<std::string> Szenarioargumente { "--getraenk", "20:00/30/bier05", "--getraenk", "21:00/5/schnaps2cl",
    "--geschlecht", "w", "--gewicht", "61" };

// The program prints what the workshop library computes and writes, byte for byte: it only binds
// the options to it.
TEST(StreuungCli, JsonTextUndCsvSindDieDerWerkstatt)
{
    Arbeitsordner ordner;
    const Szenario s = ZweiGetraenke();
    Streuungseinstellung e;
    e.Laeufe = 300;
    e.Saat = 4;
    e.Streuung[1] = 0.18;
    e.Streuung[3] = 0.6;
    const Abendverlauf v = AbendBerechnen(s);
    const Streuungsergebnis r = StreuungBerechnen(s, e);
    std::vector<std::string> a = Szenarioargumente;
    for (const char *x : { "--streuung", "300", "--saat=4", "--streuung-abbau", "18", "--streuung-km", "0,6" })
        a.push_back(x);
    struct Form {
        const char *Option;
        std::string Erwartet;
    };
    for (const Form &f : { Form { "--json", StreuungJson(s, e, v, r) }, Form { "--csv", StreuungCsv(r) } }) {
        SCOPED_TRACE(f.Option);
        std::vector<std::string> mit = a;
        mit.push_back(f.Option);
        const Lauf l = CliAufrufen(mit, ordner.Pfad());
        EXPECT_EQ(l.Rueckgabe, 0) << l.Fehler;
        EXPECT_EQ(l.Aus, f.Erwartet);
    }
    const Lauf text = CliAufrufen(a, ordner.Pfad());
    EXPECT_EQ(text.Rueckgabe, 0);
    EXPECT_TRUE(text.Aus.ends_with(StreuungText(s, e, v, r))) << text.Aus;
}

// Without a number --streuung takes 1000 runs, also when an option follows it.
TEST(StreuungCli, OhneZahlTausendLaeufe)
{
    Arbeitsordner ordner;
    std::vector<std::string> a = Szenarioargumente;
    a.push_back("--streuung");
    a.push_back("--csv");
    const Lauf l = CliAufrufen(a, ordner.Pfad());
    ASSERT_EQ(l.Rueckgabe, 0) << l.Fehler;
    Streuungseinstellung e;
    EXPECT_EQ(l.Aus, StreuungCsv(StreuungBerechnen(ZweiGetraenke(), e)));
}

// The band's bytes do not depend on the threads it runs on: one, more than this machine has CPUs,
// and as many as the system will start when it allows fewer than asked for (a user who may have only
// two threads; the others' share goes to those that run). PEGEL_THREADS that is no count is refused
// before anything is computed.
TEST(StreuungCli, JedeFadenzahlGibtDieselbenBytes)
{
    Arbeitsordner ordner;
    std::vector<std::string> a = Szenarioargumente;
    for (const char *x : { "--streuung", "2000", "--saat=9", "--streuung-abbau", "18", "--json" })
        a.push_back(x);
    const Lauf vorgabe = CliAufrufen(a, ordner.Pfad());
    ASSERT_EQ(vorgabe.Rueckgabe, 0) << vorgabe.Fehler;
    struct Zeile {
        const char *Faeden;
        bool WenigeErlaubt;
        std::optional<rlim_t> Adressraum;
    };
    std::vector<Zeile> zeilen { { "1", false, {} }, { "64", false, {} }, { "256", false, {} } };
    const passwd *niemand = ::getpwnam("nobody");
    if (::geteuid() == 0 && niemand)
        zeilen.push_back({ "64", true, {} });
    // That user runs a copy of the program in a folder anyone may enter: the build may lie in a folder
    // only root can (a clone in a fresh temporary folder).
    Arbeitsordner fuerAlle;
    namespace fs = std::filesystem;
    fs::permissions(fuerAlle.Pfad(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
            | fs::perms::others_read | fs::perms::others_exec);
    const fs::path kopie = fuerAlle.Pfad() / "pegelrechner-cli";
    fs::copy_file(PEGEL_CLI_PFAD, kopie);
    // 64 threads with their stacks and bundles would need some 300 MB; under a limit of 120 MB the
    // band takes as many as fit. The sanitizers reserve far more address space than that for
    // themselves, so there the limit cannot be tried.
    if (!MitAdressSanitizer)
        zeilen.push_back({ "64", false, rlim_t { 120 } << 20 });
    for (const Zeile &z : zeilen) {
        SCOPED_TRACE(testing::Message() << "PEGEL_THREADS=" << z.Faeden << (z.WenigeErlaubt ? ", ulimit -u 2" : "")
                                        << (z.Adressraum ? ", ulimit -v" : ""));
        test::Bedingungen b;
        b.Umgebung.emplace_back("PEGEL_THREADS", z.Faeden);
        b.Adressraum = z.Adressraum;
        if (z.WenigeErlaubt) {
            b.Benutzer = niemand->pw_uid;
            b.Prozesse = 2;
            b.Programm = kopie.string();
        }
        const Lauf l = CliAufrufen(a, ordner.Pfad(), b);
        EXPECT_EQ(l.Rueckgabe, 0) << l.Fehler;
        EXPECT_TRUE(l.Aus == vorgabe.Aus) << "andere Ausgabe";
    }
    for (const char *falsch : { "0", "-2", "zwei", "", "257", "4x", " 4" }) {
        SCOPED_TRACE(testing::Message() << "PEGEL_THREADS=„" << falsch << "“");
        test::Bedingungen b;
        b.Umgebung.emplace_back("PEGEL_THREADS", falsch);
        const Lauf l = CliAufrufen(a, ordner.Pfad(), b);
        const std::string meldung = std::string("PEGEL_THREADS=„") + falsch
            + "“ ist keine gültige Anzahl von Threads: erwartet wird eine ganze Zahl von 1 bis 256.";
        EXPECT_EQ(l.Rueckgabe, 2);
        EXPECT_EQ(l.Fehler, meldung + "\n");
        EXPECT_EQ(test::JsonLesen(l.Aus)["fehler"], meldung);
    }
}

TEST(StreuungCli, UnbrauchbareAngabenWerdenAbgelehnt)
{
    struct Zeile {
        std::vector<std::string> Argumente;
        std::string Meldung;
    };
    const std::vector<Zeile> zeilen {
        { { "--streuung", "10" }, "--streuung gilt nur für ein Szenario" },
        { { "--getraenk", "20:00/30/20g", "--saat", "3" }, "--saat und --streuung-… gelten nur zusammen mit --streuung." },
        { { "--getraenk", "20:00/30/20g", "--streuung", "0" }, "--streuung: „0“ muss mindestens 1 sein." },
        { { "--getraenk", "20:00/30/20g", "--streuung=10001" }, "--streuung: „10001“ darf höchstens 10000 sein." },
        { { "--getraenk", "20:00/30/20g", "--streuung", "--streuung-r", "101" }, "--streuung-r: „101“ darf höchstens 100 sein." },
        { { "--getraenk", "20:00/30/20g", "--streuung", "--streuung-magen", "x" }, "--streuung-magen: „x“ ist keine Zahl." },
        { { "--getraenk", "20:00/30/20g", "--streuung", "--streuung", "5" }, "Die Option --streuung ist mehrfach angegeben." },
        { { "--getraenk", "20:00/30/20g", "--streuung", "--streuung-q", "5" }, "Unbekannte Option „--streuung-q“." },
    };
    Arbeitsordner ordner;
    for (const Zeile &z : zeilen) {
        SCOPED_TRACE(z.Argumente.back());
        const Lauf l = CliAufrufen(z.Argumente, ordner.Pfad());
        EXPECT_EQ(l.Rueckgabe, 2);
        EXPECT_NE(l.Fehler.find(z.Meldung), std::string::npos) << l.Fehler;
        EXPECT_TRUE(l.Aus.empty());
    }
}

// A scenario file saved with the band's settings: --streuung starts from them, an option overrides one,
// and --speichern keeps what the file had besides the scenario.
TEST(StreuungCli, EinstellungenAusDerSzenariodatei)
{
    Arbeitsordner ordner;
    const Szenario s = ZweiGetraenke();
    Werkstattzusatz zusatz;
    Streuungseinstellung e;
    e.Laeufe = 80;
    e.Saat = 7;
    e.Streuung[0] = 0.2;
    zusatz.Band = e;
    zusatz.Rueckrechnung = Rueckrechnungsfall { 23 * 60, 0.4, Probenart::Vollblut, 22 * 60, 21 * 60 + 5 };
    const std::string datei = (ordner.Pfad() / "abend.pegel.json").string();
    ASSERT_EQ(SzenarioSpeichern(s, datei, zusatz), "");
    const Abendverlauf v = AbendBerechnen(s);

    const Lauf gespeichert = CliAufrufen({ "--szenario", datei, "--streuung", "--json" }, ordner.Pfad());
    EXPECT_EQ(gespeichert.Rueckgabe, 0) << gespeichert.Fehler;
    EXPECT_EQ(gespeichert.Aus, StreuungJson(s, e, v, StreuungBerechnen(s, e)));

    Streuungseinstellung mehr = e;
    mehr.Laeufe = 90;
    const Lauf ueberschrieben = CliAufrufen(
        { "--szenario", datei, "--streuung", "90", "--csv", "--speichern", "neu.pegel.json" }, ordner.Pfad());
    EXPECT_EQ(ueberschrieben.Rueckgabe, 0) << ueberschrieben.Fehler;
    EXPECT_EQ(ueberschrieben.Aus, StreuungCsv(StreuungBerechnen(s, mehr)));
    zusatz.Band = mehr;
    EXPECT_EQ(test::DateiLesen((ordner.Pfad() / "neu.pegel.json").string()), SzenarioText(s, zusatz));
}

} // namespace
} // namespace pegel
