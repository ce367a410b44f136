/*
 * Runs the command line program on drinking scenarios and compares its exit code, output and error
 * output with what the workshop library gives for a scenario built by hand. The builders at the
 * top pair argument lists with the scenario they should produce, and the tests compute that
 * scenario in their own process and expect the same bytes from the program. Since both sides use
 * the same library, a match shows that options and files are read correctly, not that the model
 * itself is right. The tests that expect a refusal compare the whole error text instead. Each test
 * works in its own folder, which is also where relative file names given to the program end up.
 */
#include "tests/cli/Programmaufruf.h"

#include "werkstatt/Abendausgabe.h"
#include "werkstatt/Abendlauf.h"
#include "werkstatt/Eingabe.h"
#include "werkstatt/Szenariodatei.h"
#include "werkstatt/Werkstatt.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace pegel {
namespace {

using test::Arbeitsordner;
using test::CliAufrufen;
using test::Lauf;

// Joins the arguments with single spaces, so that a failure inside a loop over cases shows which
// command line it belongs to. It does no quoting: an argument with a space in it, such as
// „--getraenk=00:10 (+1)/2/schnaps2cl“, looks like two.
std::string Beschreibung(const std::vector<std::string> &argumente)
{
    std::string s;
    for (const std::string &a : argumente)
        s += (s.empty() ? "" : " ") + a;
    return s;
}

// Builds the drink that a form like „20:00/120/100g“ should be read as. Just the start, the
// duration and the grams are set; name, volume and strength keep their defaults, and the expected
// text and JSON depend on that. The start counts in minutes from the first day's midnight, so
// 20:00 is 1200.
Getraenk Gramm(std::int32_t beginn, std::int32_t dauer, double gramm)
{
    Getraenk g;
    g.Beginn = beginn;
    g.Dauer = dauer;
    g.Gramm = gramm;
    return g;
}

// Takes name, volume and strength from the library's own table of drinks, so a changed entry there
// changes the expectation with it. Grams stay at their default, as the volume and strength
// describe the drink. A short name that is not in the table throws, which fails the calling test
// instead of comparing against an empty drink.
Getraenk Kurzname(std::int32_t beginn, std::int32_t dauer, std::string_view kurz)
{
    for (const Getraenkeart &a : Getraenkearten)
        if (a.Kurzname == kurz) {
            Getraenk g;
            g.Name = a.Name;
            g.Beginn = beginn;
            g.Dauer = dauer;
            g.Milliliter = a.Milliliter;
            g.Volumenprozent = a.Volumenprozent;
            return g;
        }
    throw std::logic_error("kein Kurzname");
}

// One command line and the scenario it must amount to. What the arguments do not mention has to
// stay at the default of Szenario on both sides.
struct Fall {
    std::vector<std::string> Argumente;
    Szenario Erwartet;
};

// The order matters: other tests pick entries by index, [1] for the evening that passes midnight
// and [2] for the one with changed model constants. Add new cases at the end.
std::vector<Fall> Faelle()
{
    std::vector<Fall> f;
    {
        Szenario s;
        s.Getraenke = { Gramm(20 * 60, 120, 100) };
        f.push_back({ { "--getraenk", "20:00/120/100g" }, s });
    }
    {
        // The last drink starts at 00:10 on the following day, which is 24 * 60 + 10 = 1450 and
        // not 10. Its argument also covers the „--option=value“ spelling and the bracketed day
        // mark after a space.
        Szenario s;
        s.Name = "Feier";
        GeschlechtSetzen(s, false);
        s.Gewicht = 61.5;
        s.Getraenke = { Kurzname(19 * 60 + 30, 20, "bier05"), Kurzname(20 * 60, 45, "wein02"),
            Kurzname(24 * 60 + 10, 2, "schnaps2cl") };
        f.push_back({ { "--name", "Feier", "--geschlecht", "w", "--gewicht", "61,5", "--getraenk", "19:30/20/bier05",
                          "--getraenk", "20:00/45/wein02", "--getraenk=00:10 (+1)/2/schnaps2cl" },
            s });
    }
    {
        Szenario s;
        // The preset goes first and the single constants after it, so that they win over whatever
        // the preset sets. The program has to give the options the same precedence.
        WieAufgabe(s, Aufgabe::Aufgabe1);
        s.Modell.Resorbtionsrate = RateAusHalbwertszeit(20);
        s.Modell.AbbauGrammProStunde = 8.5;
        s.Modell.Michaeliskonstante = 0.05;
        s.Modell.Fluessigkeitsfaktor = 0.7;
        s.Modell.Resorbtionsdefizit = 12.5;
        s.Gewicht = 80;
        Getraenk g;
        g.Beginn = 18 * 60;
        g.Dauer = 30;
        g.Milliliter = 330;
        g.Volumenprozent = 4.8;
        s.Getraenke = { g };
        f.push_back({ { "--aufgabe", "1", "--halbwertszeit", "20", "--abbau", "8,5", "--michaeliskonstante", "0.05",
                          "--faktor", "0,7", "--defizit", "12,5", "--gewicht", "80", "--getraenk", "18:00/30/330ml/4,8%" },
            s });
    }
    {
        Szenario s;
        s.Modell.MyGewichtsabhaengig = true;
        s.Modell.Bezugsgewicht = 75;
        // The option takes the rate per hour while the model keeps it per minute: 2 becomes 2.0 /
        // 60, about 0.0333. Writing the division out gives the full double, which the JSON
        // comparison needs; a rounded literal would differ.
        s.Modell.Resorbtionsrate = 2.0 / 60;
        s.Getraenke = { Gramm(21 * 60, 10, 40) };
        f.push_back({ { "--abbauregel", "gewicht", "--bezugsgewicht", "75", "--resorbtionsrate", "2",
                          "--getraenk", "21:00/10/40g" },
            s });
    }
    return f;
}

// The program prints for each form exactly what the workshop library gives for the same scenario.
TEST(CliSzenario, GibtAusWasDieWerkstattRechnet)
{
    Arbeitsordner ordner;
    for (const Fall &f : Faelle()) {
        SCOPED_TRACE(Beschreibung(f.Argumente));
        const Abendverlauf v = AbendBerechnen(f.Erwartet);
        // The null pointer stands for no option at all, which selects the text form. The course is
        // computed once per case and all three forms are written from it.
        const std::pair<const char *, std::string> formen[] = {
            { nullptr, AbendText(f.Erwartet, v) },
            { "--json", AbendJson(f.Erwartet, v) },
            { "--csv", AbendCsv(v) },
        };
        for (const auto &[form, erwartet] : formen) {
            std::vector<std::string> argumente = f.Argumente;
            if (form)
                argumente.push_back(form);
            const Lauf l = CliAufrufen(argumente, ordner.Pfad());
            EXPECT_EQ(l.Rueckgabe, 0) << l.Fehler;
            // Even a successful run must keep the error output empty, so a question or hint that
            // appears for one of these ordinary scenarios fails here.
            EXPECT_EQ(l.Fehler, "");
            EXPECT_EQ(l.Aus, erwartet) << (form ? form : "Text");
        }
    }
}

// The JSON carries the readouts as clock text and minutes, and every number reads back to the
// course's own double.
TEST(CliSzenario, JsonMitUhrzeitenUndVollerGenauigkeit)
{
    Arbeitsordner ordner;
    // This case is taken because its last drink starts after midnight, so sobriety falls on the
    // second day and the check for at least 24 * 60 minutes has something to test.
    const Fall f = Faelle()[1];
    const Lauf l = CliAufrufen([&] {
        auto a = f.Argumente;
        a.push_back("--json");
        return a;
    }(),
        ordner.Pfad());
    ASSERT_EQ(l.Rueckgabe, 0) << l.Fehler;
    const nlohmann::json j = nlohmann::json::parse(l.Aus);
    const Abendverlauf v = AbendBerechnen(f.Erwartet);
    const Abendwerte w = AbendAuswerten(v);
    EXPECT_EQ(j["maximum"]["minute"].get<std::int32_t>(), w.Tmax);
    EXPECT_EQ(j["maximum"]["uhrzeit"].get<std::string>(), Uhrzeit(w.Tmax));
    // Compares bit patterns, so a number printed with too few digits fails even if it is off by
    // just the last bit.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(j["maximum"]["promille"].get<double>()), std::bit_cast<std::uint64_t>(w.Pmax));
    // Has to stop the test when it fails, as the next lines dereference the optional.
    ASSERT_TRUE(w.T000.Ab);
    EXPECT_EQ(j["ernuechterung"]["minute"].get<std::int32_t>(), *w.T000.Ab);
    EXPECT_GE(*w.T000.Ab, 24 * 60); // after midnight: the minutes count on
    const auto &tabelle = j["tabelle"];
    // The table holds every 60th value of the course, starting with the first: 601 values give 600
    // / 60 + 1 = 11 rows, the last of them at index 600. The assertion must stop the test, because
    // the loop below runs over the table's length and would otherwise read past the end of the
    // course.
    ASSERT_EQ(tabelle.size(), (v.Promille.size() - 1) / 60 + 1);
    for (std::size_t k = 0; k < tabelle.size(); ++k) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(tabelle[k]["promille"].get<double>()),
            std::bit_cast<std::uint64_t>(v.Promille[k * 60]))
            << k;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(tabelle[k]["blutGramm"].get<double>()),
            std::bit_cast<std::uint64_t>(v.Blut[k * 60]))
            << k;
    }
}

// A scenario saved by the program and given back to it: the same file, the same output.
TEST(CliSzenario, SpeichernUndWiederLesen)
{
    Arbeitsordner ordner;
    // This case sets a preset, nearly every model constant and a drink without a name, so a field
    // lost in saving or reading shows up in the file or in the second output.
    const Fall f = Faelle()[2];
    std::vector<std::string> argumente = f.Argumente;
    argumente.insert(argumente.end(), { "--json", "--speichern", "a.pegel.json" });
    const Lauf erst = CliAufrufen(argumente, ordner.Pfad());
    ASSERT_EQ(erst.Rueckgabe, 0) << erst.Fehler;
    const std::string datei = test::DateiLesen(ordner.Pfad() / "a.pegel.json");
    EXPECT_EQ(datei, SzenarioText(f.Erwartet));

    const Lauf wieder = CliAufrufen({ "--szenario", "a.pegel.json", "--json", "--speichern", "b.pegel.json" }, ordner.Pfad());
    ASSERT_EQ(wieder.Rueckgabe, 0) << wieder.Fehler;
    EXPECT_EQ(wieder.Aus, erst.Aus);
    // Reading and saving again must not change a byte, which also rules out numbers drifting a
    // little with every round trip.
    EXPECT_EQ(test::DateiLesen(ordner.Pfad() / "b.pegel.json"), datei);

    // Options change the file's scenario: another drink, another weight.
    const Lauf mehr = CliAufrufen({ "--szenario", "a.pegel.json", "--getraenk", "19:00/10/20g", "--gewicht", "90", "--csv" },
        ordner.Pfad());
    ASSERT_EQ(mehr.Rueckgabe, 0) << mehr.Fehler;
    // Starting from the saved scenario states what the options must leave alone: the file's model
    // constants and its first drink remain, the weight goes from 80 to 90, and the new drink is
    // added behind the existing one rather than replacing it.
    Szenario s = f.Erwartet;
    s.Gewicht = 90;
    s.Getraenke.push_back(Gramm(19 * 60, 10, 20));
    EXPECT_EQ(mehr.Aus, AbendCsv(AbendBerechnen(s)));
}

// Exit code 2 stands for refused input and 1 for a file that could not be written.
struct Fehlerfall {
    std::vector<std::string> Argumente;
    int Rueckgabe;
    std::string Fehler; // the whole error output
};

TEST(CliSzenario, UnbrauchbaresWirdGenanntUndNichtsGerechnet)
{
    Arbeitsordner ordner;
    // The weight is the string "70" and not a number, so the reader has to reject the wrong JSON
    // type instead of converting it. The temporary stream closes at the end of the statement, so
    // the content is on disk before the program starts.
    std::ofstream(ordner.Pfad() / "kaputt.pegel.json") << "{\"format\": \"pegelrechner-szenario\", \"version\": 1,\n"
                                                         "\"name\": \"x\", \"person\": {\"geschlecht\": \"maennlich\", "
                                                         "\"gewichtKg\": \"70\"}, \"getraenke\": []}\n";
    // The first case has three mistakes and expects all three in one run, in a fixed order that is
    // not that of the command line: deficit, weight, drink. Options that do not fit together add
    // the line pointing to the help, while bad values do not. Saving to „.“ fails because it is a
    // directory, which holds for root as well, unlike a missing write permission.
    const Fehlerfall faelle[] = {
        { { "--getraenk", "25:00/30/20g", "--gewicht", "7a", "--defizit=-5" }, 2,
            "Resorptionsdefizit in %: „-5“ darf nicht negativ sein.\n"
            "Gewicht in kg: „7a“ ist keine Zahl.\n"
            "--getraenk 25:00/30/20g: Beginn: „25:00“ ist keine Uhrzeit: erwartet wird SS:MM von 00:00 bis 23:59, "
            "nach Mitternacht mit „(+1)“ dahinter.\n" },
        { { "--getraenk", "20:00/30/-20g" }, 2,
            "--getraenk 20:00/30/-20g: Alkohol in g: „-20“ darf nicht negativ sein.\n" },
        { { "--szenario", "kaputt.pegel.json" }, 2,
            "Das Szenario „kaputt.pegel.json“ kann nicht geöffnet werden: Bei „person.gewichtKg“: muss eine Zahl sein "
            "(Gewicht in kg).\n" },
        { { "--szenario", "fehlt.pegel.json" }, 2,
            "Das Szenario „fehlt.pegel.json“ kann nicht geöffnet werden: Datei nicht gefunden.\n" },
        { { "--getraenk", "20:00/30/20g", "--trinkdauer", "30" }, 2,
            "Die Option --trinkdauer gilt nur für die Rechnung des Hauptfensters, nicht für ein Szenario (--szenario, "
            "--getraenk).\nHilfe: pegelrechner-cli --hilfe\n" },
        { { "--abbau", "8" }, 2,
            "Die Option --abbau gilt nur für ein Szenario: dazu gehört --szenario DATEI oder mindestens ein "
            "--getraenk.\nHilfe: pegelrechner-cli --hilfe\n" },
        { { "--getraenk", "20:00/30/20g", "--halbwertszeit", "20", "--resorbtionsrate", "2" }, 2,
            "--halbwertszeit und --resorbtionsrate geben dieselbe Konstante an; nur eine von beiden.\n"
            "Hilfe: pegelrechner-cli --hilfe\n" },
        { { "--getraenk", "20:00/30/20g", "--speichern", "." }, 1,
            "Das Szenario „.“ konnte nicht geschrieben werden: Ist ein Verzeichnis.\n" },
    };
    for (const Fehlerfall &f : faelle) {
        SCOPED_TRACE(Beschreibung(f.Argumente));
        const Lauf l = CliAufrufen(f.Argumente, ordner.Pfad());
        EXPECT_EQ(l.Rueckgabe, f.Rueckgabe);
        EXPECT_EQ(l.Fehler, f.Fehler);
        // Refused input must leave the output empty, so that a script cannot take a partial result
        // for an answer. For exit code 1 the output is left unchecked.
        if (f.Rueckgabe == 2) {
            EXPECT_EQ(l.Aus, "");
        }
    }
}

// What the model cannot compute in steps of 0.1 min lies outside the rules, and a file holding it is
// refused with the field and its bound named, not computed into a bare "Gleitkommaüberlauf.".
TEST(CliSzenario, WasDasModellNichtRechnetVerbietenDieRegeln)
{
    Arbeitsordner ordner;
    // Person and Modell are raw JSON members that are pasted between the braces of their objects;
    // an empty Modell gives an empty object.
    struct Randfall {
        const char *Datei;
        const char *Person;
        const char *Modell;
        const char *Fehler;
    };
    // 5e-324 is the smallest positive double, so a check for „greater than zero“ would let it
    // through; just a real lower bound stops it. The upper bound appears rounded in the message,
    // 16,667 for 1000 / 60.
    const Randfall faelle[] = {
        { "gewicht.pegel.json", "\"gewichtKg\": 5e-324", "",
            "Bei „person.gewichtKg“: Gewicht in kg muss mindestens 1 sein." },
        { "r.pegel.json", "\"gewichtKg\": 70", "\"fluessigkeitsfaktor\": 5e-324",
            "Bei „modell.fluessigkeitsfaktor“: Flüssigkeitsfaktor r muss mindestens 0,1 sein." },
        { "ka.pegel.json", "\"gewichtKg\": 70", "\"resorbtionsrateProMinute\": 100, \"abbauGrammProStunde\": 0",
            "Bei „modell.resorbtionsrateProMinute“: Magenentleerung, Rate in 1/min darf höchstens 16,667 sein." },
    };
    for (const Randfall &f : faelle) {
        SCOPED_TRACE(f.Datei);
        std::ofstream(ordner.Pfad() / f.Datei)
            << "{\"format\": \"pegelrechner-szenario\", \"version\": 1, \"name\": \"Abend\", \"person\": "
               "{\"geschlecht\": \"maennlich\", "
            << f.Person << "}, \"getraenke\": [{\"beginn\": \"20:00\", \"dauerMinuten\": 30, \"gramm\": 20}], "
            << "\"modell\": {" << f.Modell << "}}\n";
        const Lauf l = CliAufrufen({ "--szenario", f.Datei }, ordner.Pfad());
        EXPECT_EQ(l.Rueckgabe, 2);
        EXPECT_EQ(l.Fehler,
            std::string("Das Szenario „") + f.Datei + "“ kann nicht geöffnet werden: " + f.Fehler + "\n");
        EXPECT_EQ(l.Aus, "");
    }
    // The largest rate the rule allows is computed.
    std::ofstream(ordner.Pfad() / "hoechste.pegel.json")
        << "{\"format\": \"pegelrechner-szenario\", \"version\": 1, \"name\": \"Abend\", \"person\": "
           "{\"geschlecht\": \"maennlich\", \"gewichtKg\": 1}, \"getraenke\": [{\"beginn\": \"20:00\", "
           "\"dauerMinuten\": 30, \"gramm\": 20}], \"modell\": {\"resorbtionsrateProMinute\": 16.666666666666668, "
           "\"fluessigkeitsfaktor\": 0.1, \"abbauGrammProStunde\": 1000}}\n";
    // Combines the highest rate with a weight of 1 and a factor of 0.1, the lowest values allowed,
    // so the concentrations become extreme. The run just has to succeed; its numbers are not
    // compared.
    const Lauf hoechste = CliAufrufen({ "--szenario", "hoechste.pegel.json", "--json" }, ordner.Pfad());
    EXPECT_EQ(hoechste.Rueckgabe, 0) << hoechste.Fehler;
}

// What the workshop asks or refuses, the command line says: an ambiguous "1.000" is refused naming both
// readings; a clock time more than 12 hours before the one it follows is asked about on the error
// output and computed as given; a preset keeps the person and, for a woman, says that the main window
// computes it for men only.
TEST(CliSzenario, SagtWasDieWerkstattFragt)
{
    Arbeitsordner ordner;
    Szenario frau;
    GeschlechtSetzen(frau, false);
    frau.Gewicht = 62;
    frau.Getraenke = { Gramm(20 * 60, 60, 30) };
    ASSERT_EQ(SzenarioSpeichern(frau, (ordner.Pfad() / "frau.pegel.json").string(), {}), "");
    const std::string nachsatz(TagesfrageNachsatz);
    // An empty Gerechnet means that the input is refused and nothing may be printed. With a
    // scenario the run must succeed and print its text, even when Fehler holds a question or hint.
    struct Hinweisfall {
        std::vector<std::string> Argumente;
        int Rueckgabe;
        std::string Fehler;
        std::optional<Szenario> Gerechnet; // the output is that of this scenario
    };
    // The second drink starts at minute 30, before the first at 1170. The gap of 1140 minutes is
    // the 19 hours named in the question. The program asks but computes the drink as given, on the
    // first day; folgetag is the same evening with the day mark, 1470, and raises no question.
    Szenario spaet;
    spaet.Getraenke = { Kurzname(19 * 60 + 30, 30, "bier05"), Kurzname(30, 30, "bier05") };
    Szenario folgetag = spaet;
    folgetag.Getraenke[1].Beginn = 24 * 60 + 30;
    Szenario frauAufgabe1 = frau;
    WieAufgabe(frauAufgabe1, Aufgabe::Aufgabe1);
    // The two presets differ on purpose: the first comes with a hint for a woman, while „2c“ must
    // stay silent and give the same output as her scenario without a preset.
    const Hinweisfall faelle[] = {
        { { "--getraenk", "20:00/30/20g", "--gewicht", "1.000" }, 2,
            "Gewicht in kg: „1.000“ ist mehrdeutig: 1 oder 1000? Den Dezimalwert mit Komma schreiben („1,000“), den "
            "Tausender ohne Punkt („1000“).\n",
            std::nullopt },
        { { "--getraenk", "20:00/30/1.500ml/5%" }, 2,
            "--getraenk 20:00/30/1.500ml/5%: Menge in ml: „1.500“ ist mehrdeutig: 1,5 oder 1500? Den Dezimalwert mit "
            "Komma schreiben („1,500“), den Tausender ohne Punkt („1500“).\n",
            std::nullopt },
        { { "--getraenk", "19:30/30/bier05", "--getraenk", "00:30/30/bier05" }, 0,
            "Getränk 2, Beginn 00:30: liegt 19 Std. vor Getränk 1 – gemeint 00:30 (+1)?" + nachsatz + "\n", spaet },
        { { "--getraenk", "19:30/30/bier05", "--getraenk", "00:30+1/30/bier05" }, 0, "", folgetag },
        { { "--szenario", "frau.pegel.json", "--aufgabe", "1" }, 0,
            VoreinstellungHinweis(Aufgabe::Aufgabe1, false) + "\n", frauAufgabe1 },
        { { "--szenario", "frau.pegel.json", "--aufgabe", "2c" }, 0, "", frau },
    };
    for (const Hinweisfall &f : faelle) {
        SCOPED_TRACE(Beschreibung(f.Argumente));
        const Lauf l = CliAufrufen(f.Argumente, ordner.Pfad());
        EXPECT_EQ(l.Rueckgabe, f.Rueckgabe);
        EXPECT_EQ(l.Fehler, f.Fehler);
        if (f.Gerechnet) {
            const Szenario &erwartet = *f.Gerechnet;
            EXPECT_EQ(l.Aus, AbendText(erwartet, AbendBerechnen(erwartet)));
        } else {
            EXPECT_EQ(l.Aus, "");
        }
    }
    // Checks the expected scenario itself. The program applies presets through the same library,
    // so if a preset turned the person into a man, both sides would agree and the comparison above
    // would still pass.
    EXPECT_FALSE(frauAufgabe1.Maennlich);
    EXPECT_EQ(frauAufgabe1.Modell.Fluessigkeitsfaktor, Konstante::FaktorWeiblich);
}

// --csv-dezimalkomma for a scenario and its band: the cells of --csv, separated by ";" with a decimal
// comma behind a byte order mark, as a spreadsheet with German settings reads them.
TEST(CliSzenario, CsvMitDezimalkommaAuchFuerSzenarioUndBand)
{
    Arbeitsordner ordner;
    // The first scenario covers the course of an evening that passes midnight, the second the
    // table of the band. The band is computed anew in each of the two runs, so they match just
    // because the default seed is the same.
    for (const std::vector<std::string> &argumente :
        { std::vector<std::string> { "--getraenk", "20:00/30/bier05", "--getraenk", "23:50/20/wein02" },
            std::vector<std::string> { "--getraenk", "20:00/30/bier05", "--streuung", "50" } }) {
        SCOPED_TRACE(Beschreibung(argumente));
        auto mit = [&](const char *form) {
            std::vector<std::string> a = argumente;
            a.push_back(form);
            return CliAufrufen(a, ordner.Pfad());
        };
        const Lauf international = mit("--csv");
        const Lauf deutsch = mit("--csv-dezimalkomma");
        ASSERT_EQ(international.Rueckgabe, 0) << international.Fehler;
        ASSERT_EQ(deutsch.Rueckgabe, 0) << deutsch.Fehler;
        std::string erwartet = "\xEF\xBB\xBF" + international.Aus;
        // Starts behind the three bytes of the byte order mark and swaps both characters in one
        // pass, so „1200,0.35“ becomes „1200;0,35“. Replacing points first and commas afterwards
        // would turn the new decimal commas into semicolons too.
        for (std::size_t i = 3; i < erwartet.size(); ++i)
            erwartet[i] = erwartet[i] == ',' ? ';' : erwartet[i] == '.' ? ',' : erwartet[i];
        EXPECT_EQ(deutsch.Aus, erwartet);
        // Makes sure that at least one cell really has a decimal comma; without any fractions in
        // the output the comparison above would prove little.
        EXPECT_NE(deutsch.Aus.find(";0,"), std::string::npos);
    }
}

} // namespace
} // namespace pegel
