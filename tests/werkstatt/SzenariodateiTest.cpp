/*
 * Checks scenario files from both ends: what the program writes must read back unchanged, and what
 * it cannot read must be refused with an exact message. SzenarioText and SzenarioAusText work on
 * strings in memory, SzenarioSpeichern and SzenarioOeffnen on files in a folder that the fixture
 * provides. A reading yields a Szenariolesung: its Wert on success, its Meldung on failure, and
 * the workshop's additions in Zusatz. The refusal tests start from the text of StartSzenario and
 * damage one place in it, so their expected line numbers and paths depend on the layout that one
 * test pins. The last test covers the number format beneath it all, JsonText and KurzeZahl.
 */
#include "werkstatt/Szenariodatei.h"
#include "output/KuerzesteZahl.h"
#include "tests/Arbeitsordner.h"
#include "tests/werkstatt/Werkstatthilfen.h"
#include "werkstatt/SzenarioJson.h"
#include "werkstatt/Eingabe.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace pegel {
namespace {

using test::DateiLesen;

// A folder of its own for the files of one test.
class Szenarioordner : public ::testing::Test {
protected:
    // Gives only the path inside the test's folder as a string; the file itself need not exist,
    // which the test for a missing file relies on.
    std::string Datei(const char *name) const { return (Ordner / name).string(); }
    test::Arbeitsordner Arbeit;
    // Is initialised from Arbeit, so it has to stay declared after it: members are constructed in
    // the order of their declaration.
    const std::filesystem::path &Ordner = Arbeit.Pfad();
};

// Values that a decimal text does not hold exactly, a day after midnight, both kinds of amount, a name
// with umlauts.
Szenario Schwierig()
{
    // Starts from the shared sample evening and overwrites single fields, so whatever is not named
    // here keeps the value from there.
    Szenario s = test::Zehnerabend();
    s.Name = "Geburtstag „Jörg“ / Test";
    s.Maennlich = false;
    s.Modell.Fluessigkeitsfaktor = 0.56;
    s.Modell.Resorbtionsrate = RateAusHalbwertszeit(25);
    s.Modell.AbbauGrammProStunde = 8.7;
    s.Modell.MyGewichtsabhaengig = false;
    s.Modell.Michaeliskonstante = 0.08;
    s.Modell.Resorbtionsdefizit = 12.5;
    // Index 3 is the fourth drink, so the sample evening must have at least four.
    s.Getraenke[3].Name = "Schnaps 2 cl";
    return s;
}

TEST_F(Szenarioordner, GespeichertUndGeoeffnetGibtDenselbenVerlaufUndDieselbeDatei)
{
    // Both rounds use the same two file names, so the second save also has to replace a file that
    // is already there.
    for (const Szenario &s : { StartSzenario(), Schwierig() }) {
        SCOPED_TRACE(s.Name);
        // An empty string means that saving succeeded. ASSERT ends the test here, since everything
        // after it needs the file.
        ASSERT_EQ(SzenarioSpeichern(s, Datei("a.pegel.json")), "");
        const Szenariolesung l = SzenarioOeffnen(Datei("a.pegel.json"));
        ASSERT_TRUE(l.Wert) << l.Meldung;
        // Compares the calculated courses bit by bit instead of within a tolerance: a model value
        // that lost its last digit in the decimal text would show here.
        EXPECT_TRUE(test::GleicheBits(AbendBerechnen(*l.Wert), AbendBerechnen(s)));
        // Saves what was read a second time; equal bytes in both files mean that opening and
        // saving again does not change a file.
        ASSERT_EQ(SzenarioSpeichern(*l.Wert, Datei("b.pegel.json")), "");
        const std::string a = DateiLesen(Datei("a.pegel.json"));
        EXPECT_EQ(DateiLesen(Datei("b.pegel.json")), a);
        // Ties the file on disk to the text in memory, so the tests that use only SzenarioText
        // speak for saved files too.
        EXPECT_EQ(a, SzenarioText(s));
    }
}

// What the workshop had switched on goes with the file (version 3) and comes back; without it the file
// stays the version it was.
TEST_F(Szenarioordner, BandUndRueckrechnungGehenMitDerDatei)
{
    Werkstattzusatz zusatz;
    Streuungseinstellung e;
    e.Laeufe = 250;
    // Needs more than 32 bits, so a seed cut to that width on its way through the file would be
    // noticed.
    e.Saat = 12345678901234;
    // Index 0 is the entry that the file calls "r", as the search for "r": 0.15 further down
    // shows. Only indices 0 and 3 are set, so the empty ones have to survive as well.
    e.Streuung[0] = 0.15;
    e.Streuung[3] = 0.6;
    zusatz.Band = e;
    zusatz.Ungunstig = true;
    // In order: Probe, Messwert, Art, Tat, Trinkende. The times are minutes that run on past
    // midnight: 26 * 60 = 1560 is 02:00 on the following day, 24 * 60 + 30 = 1470 is 00:30, and 23
    // * 60 + 45 = 1425 is still 23:45 on the evening itself. Reading must bring back the day and
    // not just the time of day.
    zusatz.Rueckrechnung = Rueckrechnungsfall { 26 * 60, 1.08, Probenart::Serum, 24 * 60 + 30, 23 * 60 + 45 };
    for (bool trinkende : { true, false }) {
        SCOPED_TRACE(trinkende);
        zusatz.TrinkendeGegeben = trinkende;
        const Szenario s = Schwierig();
        ASSERT_EQ(SzenarioSpeichern(s, Datei("z.pegel.json"), zusatz), "");
        const std::string text = DateiLesen(Datei("z.pegel.json"));
        EXPECT_NE(text.find("\"version\": 3"), std::string::npos);
        // The number has to appear as a person would type it, without a tail of digits from its
        // binary value.
        EXPECT_NE(text.find("\"r\": 0.15"), std::string::npos) << text;
        const Szenariolesung l = SzenarioOeffnen(Datei("z.pegel.json"));
        ASSERT_TRUE(l.Wert) << l.Meldung;
        // Written without the additions, the scenario read back equals the original: band and back
        // calculation leave the scenario's own values alone.
        EXPECT_EQ(SzenarioText(*l.Wert), SzenarioText(s));
        const Werkstattzusatz &z = l.Zusatz;
        ASSERT_TRUE(z.Band);
        EXPECT_EQ(z.Band->Laeufe, 250);
        EXPECT_EQ(z.Band->Saat, 12345678901234u);
        EXPECT_EQ(z.Band->Streuung, e.Streuung); // the spreads not given stay empty: the table's for the sex
        EXPECT_TRUE(z.Ungunstig);
        ASSERT_TRUE(z.Rueckrechnung);
        EXPECT_EQ(z.Rueckrechnung->Probe, 26 * 60);
        EXPECT_EQ(z.Rueckrechnung->Messwert, 1.08);
        EXPECT_EQ(z.Rueckrechnung->Art, Probenart::Serum);
        EXPECT_EQ(z.Rueckrechnung->Tat, 24 * 60 + 30);
        EXPECT_EQ(z.TrinkendeGegeben, trinkende);
        // Trinkende is compared only where the flag says it was given; without the flag the test
        // makes no claim about its value after reading.
        if (trinkende) {
            EXPECT_EQ(z.Rueckrechnung->Trinkende, 23 * 60 + 45);
        }
        // Scenario and additions as read must give the very same text again, which also covers
        // entries that are not compared one by one above.
        EXPECT_EQ(SzenarioText(*l.Wert, z), text);
    }
    // Without them, the same bytes as before.
    const Szenariolesung ohne = SzenarioAusText(SzenarioText(StartSzenario()));
    EXPECT_TRUE(ohne.Zusatz.Leer());
    // Handing over empty additions must not raise the version: the file stays at 1, as if none had
    // been passed.
    EXPECT_NE(SzenarioText(StartSzenario(), Werkstattzusatz {}).find("\"version\": 1,"), std::string::npos);
}

// Pins the whole text: order of the entries, indentation by two blanks, whole numbers without a
// decimal point, and the line break at the end. Other tests search for pieces of this text in
// order to replace them and count its lines, so a change of layout means adjusting them too.
TEST(Szenariodatei, KleinLesbarUndVersioniert)
{
    const std::string text = SzenarioText(StartSzenario());
    EXPECT_EQ(text, R"({
  "format": "pegelrechner-szenario",
  "version": 1,
  "name": "Abend",
  "person": {
    "geschlecht": "maennlich",
    "gewichtKg": 70
  },
  "getraenke": [
    {
      "beginn": "20:00",
      "dauerMinuten": 120,
      "gramm": 100
    }
  ],
  "modell": {
    "resorbtionsrateProMinute": 0.023104906666666668,
    "abbauGrammProStunde": 10,
    "abbauGewichtsabhaengig": true,
    "bezugsgewichtKg": 70,
    "michaeliskonstantePromille": 0.1,
    "fluessigkeitsfaktor": 0.6666666666666666,
    "resorbtionsdefizitProzent": 10
  }
}
)");
}

TEST(Szenariodatei, FehlendeModellwerteSindDieStartwerte)
{
    // The text has no "modell" at all, and the drink is given by volume instead of grams.
    const Szenariolesung l = SzenarioAusText(R"({"format": "pegelrechner-szenario", "version": 1, "name": "kurz",
        "person": {"geschlecht": "weiblich", "gewichtKg": 61.5},
        "getraenke": [{"beginn": "19:30", "dauerMinuten": 20, "milliliter": 330, "volumenprozent": 5}]})");
    ASSERT_TRUE(l.Wert) << l.Meldung;
    // The default factor follows the sex in the file, so a woman gets FaktorWeiblich and not the
    // man's value from the start scenario.
    EXPECT_EQ(l.Wert->Modell.Fluessigkeitsfaktor, Konstante::FaktorWeiblich);
    EXPECT_EQ(l.Wert->Modell.Resorbtionsrate, Konstante::Resorbtionsrate);
    EXPECT_EQ(l.Wert->Gewicht, 61.5);
    // 330 ml at 5 % are 16.5 ml of alcohol, and at 0.8 g per ml that makes 13.2 g.
    EXPECT_EQ(l.Wert->Getraenke[0].Alkoholgramm(), 13.2);
}

// A damaged or foreign file: the message names the place.
TEST(Szenariodatei, BeschaedigtOderFremdMitDerStelleImText)
{
    const std::string gut = SzenarioText(StartSzenario());
    // Replaces the first occurrence in a fresh copy, so the cases do not affect each other. The
    // piece searched for must exist: otherwise find returns npos and replace throws
    // std::out_of_range.
    const auto ersetzt = [&](std::string_view alt, std::string_view neu) {
        std::string s = gut;
        s.replace(s.find(alt), alt.size(), neu);
        return s;
    };
    const std::pair<std::string, std::string> faelle[] = {
        { "", "Die Datei ist kein gültiges JSON: Fehler in Zeile 1, Spalte 1." },
        { gut.substr(0, 200), "Die Datei ist kein gültiges JSON: Fehler in Zeile 12," },
        { ersetzt("\"gewichtKg\": 70", "\"gewichtKg\": 70,"), "Die Datei ist kein gültiges JSON: Fehler in Zeile 8, Spalte 3." },
        { "\x89PNG\r\n\x1a\n", "Die Datei ist kein gültiges JSON: Fehler in Zeile 1, Spalte 1." },
        { R"({"name": "paket", "version": "1.0.0"})", "Die Datei ist keine Szenario-Datei des Pegelrechners: ihr fehlt" },
        { "[1, 2, 3]", "Die Datei ist keine Szenario-Datei des Pegelrechners: sie enthält kein JSON-Objekt" },
        { "123e2344", "Die Datei enthält die Zahl „123e2344“, die zu groß für eine Rechnung ist." },
        { ersetzt("\"gewichtKg\": 70", "\"gewichtKg\": -1e999"),
            "Die Datei enthält die Zahl „-1e999“, die zu groß für eine Rechnung ist." },
        { ersetzt("\"version\": 1", "\"version\": 4"),
            "Bei „version“: ist 4: die Datei stammt von einer neueren Version des Programms, das Version 3 liest." },
        { ersetzt("\"version\": 1,", "\"version\": 2, \"streuung\": {\"laeufe\": 100},"),
            "Bei „streuung“: ist kein Eintrag einer Szenario-Datei der Version 2." },
        { ersetzt("\"version\": 1,", "\"version\": 3, \"streuung\": {\"r\": 2},"),
            "Bei „streuung.r“: Variationskoeffizient in %" },
        { ersetzt("\"version\": 1,", "\"version\": 3, \"streuung\": {\"saatgut\": 2},"),
            "Bei „streuung.saatgut“: ist kein Eintrag einer Szenario-Datei der Version 3." },
        { ersetzt("\"version\": 1,",
              "\"version\": 3, \"rueckrechnung\": {\"probe\": \"02:00\", \"wert\": 0.9, \"art\": \"urin\", "
              "\"tat\": \"00:30\"},"),
            "Bei „rueckrechnung.art“: muss \"blut\" oder \"serum\" sein." },
        { ersetzt("\"version\": 1,",
              "\"version\": 3, \"rueckrechnung\": {\"wert\": 0.9, \"art\": \"blut\", \"tat\": \"00:30\"},"),
            "Bei „rueckrechnung.probe“: fehlt" },
        { ersetzt("\"20:00\"", "\"25:00\""),
            "Bei „getraenke[1].beginn“ (1. Getränk): „25:00“ ist keine Uhrzeit" },
        { ersetzt("\"gramm\": 100", "\"gramm\": -100"),
            "Bei „getraenke[1].gramm“ (1. Getränk): Alkohol in g darf nicht negativ sein." },
        { ersetzt("\"gramm\": 100", "\"gramm\": \"100\""),
            "Bei „getraenke[1].gramm“ (1. Getränk): muss eine Zahl sein (Alkohol in g)." },
        { ersetzt("\"gewichtKg\": 70", "\"gewichtKg\": 0"), "Bei „person.gewichtKg“: Gewicht in kg muss mindestens 1 sein." },
        { ersetzt("\"maennlich\"", "\"m\""), "Bei „person.geschlecht“: muss \"maennlich\" oder \"weiblich\" sein." },
        { ersetzt("\"michaeliskonstantePromille\"", "\"michaelis\""),
            "Bei „modell.michaelis“: ist kein Eintrag einer Szenario-Datei der Version 1." },
        { ersetzt("\"gramm\": 100", "\"gramm\": 100, \"milliliter\": 500"),
            "Bei „getraenke[1]“ (1. Getränk): nennt die Menge zweimal" },
        { ersetzt("\"dauerMinuten\": 120", "\"dauerMinuten\": 1.5"),
            "Bei „getraenke[1].dauerMinuten“ (1. Getränk): Trinkdauer in Min. muss eine ganze Zahl sein." },
    };
    for (const auto &[inhalt, anfang] : faelle) {
        SCOPED_TRACE(anfang);
        const Szenariolesung l = SzenarioAusText(inhalt);
        EXPECT_FALSE(l.Wert);
        // Only the beginning is compared, because several expected texts stop before the end of
        // the message.
        EXPECT_TRUE(l.Meldung.starts_with(anfang)) << l.Meldung;
    }
}

// A file handed around may hold anything: a nesting that the library would copy by recursion until
// the stack runs out, a member twice, more drinks, values or characters than a scenario may have,
// numbers beyond 64 bits. Each gets its message, and the edges that a scenario may reach are read.
TEST(Szenariodatei, GrenzenVerschachtelungUndDoppelteEintraege)
{
    const std::string gut = SzenarioText(StartSzenario());
    // The piece searched for must occur in the text here as well, or replace throws; only its
    // first occurrence is exchanged.
    const auto ersetzt = [&](std::string_view alt, const std::string &neu) {
        std::string s = gut;
        s.replace(s.find(alt), alt.size(), neu);
        return s;
    };
    const auto wiederholt = [](std::string_view teil, std::size_t n) {
        std::string s;
        // Reserves the full length at once, since some cases repeat a character a million times.
        s.reserve(teil.size() * n);
        for (std::size_t i = 0; i < n; ++i)
            s += teil;
        return s;
    };
    // Builds a scenario with n drinks in place of the single one. The first is written out and n -
    // 1 follow with a leading comma, so n must be at least 1: for 0 the unsigned subtraction would
    // wrap round to a huge count. The text replaced has to match the indented drink exactly as
    // SzenarioText writes it.
    const auto getraenke = [&](std::size_t n) {
        std::string liste = "{\"beginn\": \"20:00\", \"dauerMinuten\": 1, \"gramm\": 1}";
        liste += wiederholt(", {\"beginn\": \"20:00\", \"dauerMinuten\": 1, \"gramm\": 1}", n - 1);
        return ersetzt(
            "{\n      \"beginn\": \"20:00\",\n      \"dauerMinuten\": 120,\n      \"gramm\": 100\n    }", liste);
    };
    // Adds n measured values and raises the version to 2 in the same replacement; n must be at
    // least 1 here too.
    const auto messwerte = [&](std::size_t n) {
        std::string liste = "{\"uhrzeit\": \"21:00\", \"art\": \"blut\", \"wert\": 0.5}";
        liste += wiederholt(", {\"uhrzeit\": \"21:00\", \"art\": \"blut\", \"wert\": 0.5}", n - 1);
        return ersetzt("\"version\": 1,", "\"version\": 2, \"messwerte\": [" + liste + "],");
    };
    // The outermost object or list counts as level 1. Seven brackets in place of the name
    // therefore reach level 8 and fail only because a name must be text; eight brackets reach
    // level 9, and the path names that list: name[1][1][1][1][1][1][1].
    const std::string tief = "ist tiefer verschachtelt, als eine Szenario-Datei sein kann (höchstens 8 Ebenen).";
    const std::string zweimal = "steht zweimal in seinem Objekt; jeder Eintrag darf nur einmal vorkommen.";
    // Limits are tested on both sides, the last value allowed and the first one refused. A
    // repeated version is tried in both orders, so it cannot matter which of the two a parser
    // would keep; the same entry in two different drinks is no repetition. The names made of "ä"
    // show that characters are counted and not bytes: 200 of them take 400 bytes in UTF-8 and are
    // still accepted. An overlong entry name appears in the message only with its head and tail.
    const struct {
        const char *Name;
        std::string Inhalt;
        std::string Meldung; // empty: the file is read
    } faelle[] = {
        { "90000 Ebenen in einem Glied", "{\"x\":" + wiederholt("[", 90000) + wiederholt("]", 90000) + ",\"a\":1}",
            "Bei „x[1][1][1][1][1][1][1]“: " + tief },
        { "Name als Liste von 100000 Ebenen", ersetzt("\"Abend\"", wiederholt("[", 100000) + wiederholt("]", 100000)),
            "Bei „name[1][1][1][1][1][1][1]“: " + tief },
        { "10^6 offene Listen", wiederholt("[", 1000000), "Bei „[1][1][1][1][1][1][1][1]“: " + tief },
        { "8 Ebenen sind erlaubt", ersetzt("\"Abend\"", "[[[[[[[1]]]]]]]"), "Bei „name“: muss ein Text \"…\" sein." },
        { "9 nicht", ersetzt("\"Abend\"", "[[[[[[[[1]]]]]]]]"), "Bei „name[1][1][1][1][1][1][1]“: " + tief },
        { "Version zweimal, 99 zuletzt", ersetzt("\"version\": 1", "\"version\": 1, \"version\": 99"),
            "Bei „version“: " + zweimal },
        { "Version zweimal, 1 zuletzt", ersetzt("\"version\": 1", "\"version\": 99, \"version\": 1"),
            "Bei „version“: " + zweimal },
        { "Gewicht zweimal", ersetzt("\"gewichtKg\": 70", "\"gewichtKg\": 70, \"gewichtKg\": 80"),
            "Bei „person.gewichtKg“: " + zweimal },
        { "Gramm eines Getränks zweimal", ersetzt("\"gramm\": 100", "\"gramm\": 100, \"gramm\": 100"),
            "Bei „getraenke[1].gramm“ (1. Getränk): " + zweimal },
        { "Getränke zweimal", ersetzt("\"modell\"", "\"getraenke\": [], \"modell\""), "Bei „getraenke“: " + zweimal },
        { "derselbe Eintrag in zwei Getränken", getraenke(2), "" },
        { "200 Getränke", getraenke(200), "" },
        { "201 Getränke", getraenke(201), "Bei „getraenke“: hat 201 Getränke; erlaubt sind höchstens 200." },
        { "3000 Messwerte", messwerte(3000), "" },
        { "3001 Messwerte", messwerte(3001), "Bei „messwerte“: hat 3001 Messwerte; erlaubt sind höchstens 3000." },
        { "Name von 200 Zeichen", ersetzt("\"Abend\"", "\"" + wiederholt("ä", 200) + "\""), "" },
        { "Name von 201 Zeichen", ersetzt("\"Abend\"", "\"" + wiederholt("ä", 201) + "\""),
            "Bei „name“: hat 201 Zeichen; erlaubt sind höchstens 200." },
        { "Getränkename von 201 Zeichen",
            ersetzt("\"beginn\"", "\"name\": \"" + wiederholt("x", 201) + "\", \"beginn\""),
            "Bei „getraenke[1].name“ (1. Getränk): hat 201 Zeichen; erlaubt sind höchstens 200." },
        { "Version 2^64 - 1", ersetzt("\"version\": 1", "\"version\": 18446744073709551615"),
            "Bei „version“: ist 18446744073709551615: die Datei stammt von einer neueren Version des Programms, das "
            "Version 3 liest." },
        { "Version 2^63", ersetzt("\"version\": 1", "\"version\": 9223372036854775808"),
            "Bei „version“: ist 9223372036854775808: die Datei stammt von einer neueren Version des Programms, das "
            "Version 3 liest." },
        { "Version -2^63", ersetzt("\"version\": 1", "\"version\": -9223372036854775808"),
            "Bei „version“: ist -9223372036854775808, keine gültige Version." },
        { "unbekannter Eintrag von 10^6 Zeichen",
            ersetzt("\"name\"", "\"" + wiederholt("k", 1000000) + "\": 1, \"name\""),
            "Bei „kkkkkkkkkkkkkkkkkkkk…kkkkkkkkkkkkkkkkkkkk“: ist kein Eintrag einer Szenario-Datei der Version 1." },
        { "doppelter Eintrag von 10^6 Zeichen",
            ersetzt("\"name\"",
                "\"" + wiederholt("k", 1000000) + "\": 1, \"" + wiederholt("k", 1000000) + "\": 2, \"name\""),
            "Bei „kkkkkkkkkkkkkkkkkkkk…kkkkkkkkkkkkkkkkkkkk“: " + zweimal },
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Name);
        const Szenariolesung l = SzenarioAusText(f.Inhalt);
        // Compares the complete message, so nothing may follow the expected text; for readable
        // content it must be empty.
        EXPECT_EQ(l.Meldung, f.Meldung);
        // Value and message exclude each other: there is a scenario exactly when there is no
        // message.
        EXPECT_EQ(l.Wert.has_value(), f.Meldung.empty());
    }
}

// The size is known before anything is read: a sparse file of 4 GB takes no memory and no time.
TEST_F(Szenarioordner, DateiUeberDerGrenzeWirdNichtGelesen)
{
    std::string gut = SzenarioText(StartSzenario());
    // One byte above the limit is shown as 4,1 MB: the size is rounded up, so the message does not
    // call 4 MB larger than 4 MB. A MB here is 2^20 bytes, which turns 4 << 30 into 4096 MB. The
    // shift is done in std::uintmax_t because the result does not fit into an int of 32 bits.
    const struct {
        const char *Name;
        std::uintmax_t Groesse; // the scenario padded with blanks to this size
        std::string Meldung;
    } faelle[] = {
        { "genau 4 MB", Grenzen::DateiBytes, "" },
        { "ein Byte mehr", Grenzen::DateiBytes + 1, "Die Datei ist zu groß (4,1 MB; höchstens 4 MB)." },
#if defined(__EMSCRIPTEN__)
        // WebAssembly's C library sets a file's length in 32 bits.
        { "1 GB, ohne Platz auf der Platte", std::uintmax_t(1) << 30,
            "Die Datei ist zu groß (1024 MB; höchstens 4 MB)." },
#else
        { "4 GB, ohne Platz auf der Platte", std::uintmax_t(4) << 30,
            "Die Datei ist zu groß (4096 MB; höchstens 4 MB)." },
#endif
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Name);
        const std::string datei = Datei("gross.pegel.json");
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before resize_file changes the length.
        std::ofstream(datei, std::ios::binary | std::ios::trunc) << gut;
        std::filesystem::resize_file(datei, f.Groesse);
        // The zero bytes from the resize are not white space in JSON and would make the file
        // unreadable, so the accepted size is written again with blanks, gut.size() plus the
        // remainder, to the same length. The larger files keep their zeros, because their size
        // alone must decide.
        if (f.Groesse <= Grenzen::DateiBytes) {
            // Blanks where the resize put zeros: still the scenario.
            std::ofstream(datei, std::ios::binary | std::ios::trunc) << gut << std::string(static_cast<std::size_t>(f.Groesse) - gut.size(), ' ');
        }
        const Szenariolesung l = SzenarioOeffnen(datei);
        EXPECT_EQ(l.Wert.has_value(), f.Meldung.empty()) << l.Meldung;
        if (!f.Meldung.empty()) {
            // Opening puts the path in front of the reason, so the message tells which file was
            // meant.
            EXPECT_EQ(l.Meldung, "Das Szenario „" + datei + "“ kann nicht geöffnet werden: " + f.Meldung);
        }
    }
}

TEST_F(Szenarioordner, OeffnenNenntDieDateiUndIhrenFehler)
{
    const Szenariolesung fehlt = SzenarioOeffnen(Datei("fehlt.pegel.json"));
    EXPECT_FALSE(fehlt.Wert);
    EXPECT_EQ(fehlt.Meldung, "Das Szenario „" + Datei("fehlt.pegel.json") + "“ kann nicht geöffnet werden: Datei nicht gefunden.");
    // The folder itself is passed as the file, a path that exists but cannot be read as one.
    const Szenariolesung ordner = SzenarioOeffnen(Ordner.string());
    EXPECT_FALSE(ordner.Wert);
    EXPECT_TRUE(ordner.Meldung.ends_with("kann nicht geöffnet werden: Ist ein Verzeichnis.")) << ordner.Meldung;
    std::ofstream(Datei("kaputt.pegel.json")) << "{\n  \"format\": \"pegelrechner-szenario\",\n  \"version\": 1,\n  x\n}\n";
    const Szenariolesung kaputt = SzenarioOeffnen(Datei("kaputt.pegel.json"));
    EXPECT_EQ(kaputt.Meldung,
        "Das Szenario „" + Datei("kaputt.pegel.json")
            + "“ kann nicht geöffnet werden: Die Datei ist kein gültiges JSON: Fehler in Zeile 4, Spalte 3.");
}

TEST(Szenariodatei, DateinameAusDemNamen)
{
    // A slash and a colon each become an underscore, so the name cannot point into another folder;
    // an empty name falls back to "Szenario".
    EXPECT_EQ(SzenarioDateiname("Abend"), "Abend.pegel.json");
    EXPECT_EQ(SzenarioDateiname("a/b:c"), "a_b_c.pegel.json");
    EXPECT_EQ(SzenarioDateiname(""), "Szenario.pegel.json");
}

// JsonText rewrites the JSON library's numbers: the same layout, the same value, never more digits, and
// where the library's digits are already the shortest ones the same text. KurzeZahl takes its digits
// from there.
TEST(JsonText, KuerzesteZiffernImSelbenFormat)
{
    // Reduces a number's text to its significant digits: the exponent is cut off, sign and point
    // are skipped, and zeros at both ends are removed. "-0.00120" becomes "12", and so does
    // "1.2e-03", so two notations can be compared by their digits alone. A text of nothing but
    // zeros becomes empty, as npos + 1 is 0.
    const auto ziffern = [](const std::string &t) {
        std::string z;
        for (char c : t.substr(0, t.find('e')))
            if (c >= '0' && c <= '9')
                z += c;
        z.erase(0, std::min(z.find_first_not_of('0'), z.size()));
        z.erase(z.find_last_not_of('0') + 1);
        return z;
    };
    // The fixed seed repeats the same values on each run with the same standard library, so a
    // failing index can be found again.
    std::mt19937_64 zufall(31);
    // Spreads the values from about 1e-12 to 1e18 so that small, ordinary and large magnitudes are
    // all covered.
    std::uniform_int_distribution<int> exponent(-12, 18);
    std::size_t gleich = 0, kuerzer = 0;
    Json liste = Json::array();
    std::vector<double> werte;
    for (int i = 0; i < 20000; ++i) {
        const double d = std::uniform_real_distribution<double>(-1, 1)(zufall) * std::pow(10.0, exponent(zufall));
        werte.push_back(d);
        liste.push_back(d);
    }
    const std::string text = JsonText(liste);
    const Json zahlen = Json::parse(text);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < werte.size(); ++i) {
        SCOPED_TRACE(i);
        // The element's text in the indented array: between "  " and "," or the line's end.
        pos = text.find("\n  ", pos) + 3;
        // The position stands behind the line break and the two blanks, at the first character of
        // the number. The last element has no comma after it, so the line break ends it instead.
        // The next round searches on from here and thus finds the following element.
        const std::string neu = text.substr(pos, text.find_first_of(",\n", pos) - pos);
        const std::string alt = Json(werte[i]).dump();
        // Compares bit patterns, so a difference in the last binary digit counts, and so would the
        // sign of a zero.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(zahlen[i].get<double>()), std::bit_cast<std::uint64_t>(werte[i]));
        ASSERT_LE(ziffern(neu).size(), ziffern(alt).size()) << alt << " " << neu;
#ifdef __cpp_lib_to_chars
        // Where the standard library has it, its shortest digits are the reference.
        char kurz[40];
        // The scientific notation does not matter for the comparison, since ziffern drops point
        // and exponent.
        const auto ende = std::to_chars(kurz, kurz + sizeof kurz, werte[i], std::chars_format::scientific).ptr;
        ASSERT_EQ(ziffern(neu), ziffern(std::string(kurz, ende))) << neu;
#endif
        // With equal digits the whole text must match too, including where the point stands and
        // whether an exponent is used.
        if (ziffern(alt) == ziffern(neu)) {
            ++gleich;
            EXPECT_EQ(neu, alt);
        } else {
            ++kuerzer;
        }
    }
    // The library's digits should already be the shortest for more than 19000 of the 20000 values,
    // so rewriting remains the exception.
    EXPECT_GT(gleich, 19000u);
    // At least one value must really have been shortened; otherwise the loop would never have
    // tried the rewriting.
    EXPECT_GT(kuerzer, 0u);
    // The hexadecimal literal fixes the exact bits of the value. KurzeZahl writes a decimal comma,
    // leaves whole numbers without one, and keeps the exponent form for small values such as
    // 1e-05.
    EXPECT_EQ(KurzeZahl(0x1.56c37775f4d61p-2), "0,3347300210709446");
    EXPECT_EQ(KurzeZahl(72.5), "72,5");
    EXPECT_EQ(KurzeZahl(3), "3");
    EXPECT_EQ(KurzeZahl(1e-05), "1e-05");
}

} // namespace
} // namespace pegel
