/*
 * Runs the command line program on measurement files and compares its output with what the fitting
 * functions give when called directly. The first test generates points from known constants, fits
 * them in process and expects the same text, JSON and saved scenario from the program. The second
 * goes through refused inputs with their exact messages and exit codes. Both work in a temporary
 * folder, which is the program's working folder, so file names in arguments and messages stay
 * relative.
 */
#include "tests/cli/Programmaufruf.h"

#include "werkstatt/Anpassung.h"
#include "werkstatt/Anpassungsausgabe.h"
#include "werkstatt/Szenariodatei.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>

namespace pegel {
namespace {

using test::Arbeitsordner;
using test::CliAufrufen;
using test::DateiLesen;
using test::Lauf;

// 100 g from 20:00 over two hours, as --getraenk 20:00/120/100g gives it.
Szenario Abend()
{
    Szenario s;
    Getraenk g;
    // Times are minutes after midnight: 20:00 is 1200.
    g.Beginn = 20 * 60;
    g.Dauer = 120;
    g.Gramm = 100;
    s.Getraenke = { g };
    return s;
}

// Twelve points of the course with ka 0.046/min and 13 g/h, written as a spreadsheet pastes them:
// tab-separated, decimal comma, seconds, a header; the values with 15 digits, as many as a field takes.
std::string Messdatei(std::vector<Messwert> &werte)
{
    // The scenario with the known constants. The caller later fits from Abend() with its default
    // constants, so the fit has to find these two again.
    Szenario wahr = Abend();
    wahr.Modell.Resorbtionsrate = 0.046;
    wahr.Modell.AbbauGrammProStunde = 13;
    // From minute 1220 (20:20) in steps of 35; the last is 1220 + 385 = 1605, which lies past
    // midnight (1440), at 02:45. The value 0 is a filler, as the loop below takes the model's
    // result at each time.
    for (int i = 0; i < 12; ++i)
        wahr.Messwerte.push_back({ 20 * 60 + 20 + 35 * i, 0, Messart::Blut });
    std::string text = "Uhrzeit\tBAK\n";
    for (const Messpunkt &p : MesspunkteBerechnen(wahr)) {
        char zahl[40];
        std::snprintf(zahl, sizeof zahl, "%.15g", p.Modell);
        std::string wert = zahl;
        for (char &c : wert)
            if (c == '.')
                c = ',';
        text += Uhrzeit(p.Messung.Uhrzeit) + ":00\t" + wert + "\n";
        // Read back from the 15 digits and not taken from p.Modell, so that the fit in process
        // starts from the same numbers as the program that reads the file. A rounding difference
        // would break the exact comparisons in the test.
        werte.push_back({ p.Messung.Uhrzeit, std::stod(zahl), Messart::Blut });
    }
    return text;
}

// Binary mode keeps the line ends as given. The temporary stream closes at the end of the
// statement, so the file is complete before the program is started.
void Schreiben(const std::filesystem::path &datei, const std::string &text)
{
    std::ofstream(datei, std::ios::binary) << text;
}

TEST(CliAnpassung, DruecktDieAnpassungDerWerkstattUndSpeichertSie)
{
    Arbeitsordner ordner;
    std::vector<Messwert> werte;
    Schreiben(ordner.Pfad() / "mess.csv", Messdatei(werte));
    Szenario s = Abend();
    s.Messwerte = werte;
    // The order fixes the indices below: Konstanten[0] is the emptying of the stomach,
    // Konstanten[1] the elimination. It matches the order in both lists given to --anpassen.
    const std::vector<FreieKonstante> frei = { { Konstantenart::Magenentleerung, {}, {} }, { Konstantenart::Abbau, {}, {} } };
    const Anpassungsergebnis erwartet = Anpassen(s, frei);
    ASSERT_TRUE(erwartet.Wert) << erwartet.Meldung;
    // A relative error: for 0.046 the limit of 1e-6 allows a deviation of less than 4.6e-8.
    EXPECT_LT(std::fabs(erwartet.Wert->Konstanten[0].Wert - 0.046) / 0.046, 1e-6);
    EXPECT_LT(std::fabs(erwartet.Wert->Konstanten[1].Wert - 13) / 13, 1e-6);
    // A copy takes the fitted constants over; `s` keeps its old ones for the last check, which
    // runs without --anpassen.
    Szenario angepasst = s;
    Uebernehmen(angepasst, *erwartet.Wert);

    const std::vector<std::string> basis = { "--getraenk", "20:00/120/100g", "--messwerte", "mess.csv" };
    // The short and the long names must select the same constants and give identical output.
    for (const char *liste : { "ka,vmax", "resorbtionsrate,abbau" }) {
        SCOPED_TRACE(liste);
        std::vector<std::string> a = basis;
        a.insert(a.end(), { "--anpassen", liste });
        const Lauf text = CliAufrufen(a, ordner.Pfad());
        EXPECT_EQ(text.Rueckgabe, 0) << text.Fehler;
        EXPECT_EQ(text.Aus, AnpassungText(*erwartet.Wert));
        EXPECT_EQ(text.Fehler, "");
        // The arguments of the text run stay in `a`, so the second run repeats the same fit and
        // adds JSON and saving.
        a.insert(a.end(), { "--json", "--speichern", "a.pegel.json" });
        const Lauf json = CliAufrufen(a, ordner.Pfad());
        EXPECT_EQ(json.Rueckgabe, 0) << json.Fehler;
        EXPECT_EQ(json.Aus, AnpassungJson(angepasst, *erwartet.Wert));
        const auto j = nlohmann::json::parse(json.Aus);
        EXPECT_EQ(j["anpassung"]["konstanten"][1]["name"], "abbau");
        // Compared without tolerance: the number in the JSON must have enough digits to give back
        // the same double.
        EXPECT_EQ(j["anpassung"]["konstanten"][1]["wert"].get<double>(), erwartet.Wert->Konstanten[1].Wert);
        EXPECT_EQ(DateiLesen(ordner.Pfad() / "a.pegel.json"), SzenarioText(angepasst));
    }

    // The saved scenario keeps its points: fitted again from the file, nothing is left to change.
    const Lauf wieder = CliAufrufen({ "--szenario", "a.pegel.json", "--anpassen", "ka,vmax", "--json" }, ordner.Pfad());
    EXPECT_EQ(wieder.Rueckgabe, 0) << wieder.Fehler;
    const auto j = nlohmann::json::parse(wieder.Aus);
    // "vorher" is the value before the fit. It equals the first fit's result exactly only if the
    // saved file kept the constant without loss.
    EXPECT_EQ(j["anpassung"]["konstanten"][0]["vorher"].get<double>(), erwartet.Wert->Konstanten[0].Wert);
    EXPECT_EQ(j["szenario"]["messwerte"].size(), 12u);

    // Without --anpassen the text shows the points against the model below the course.
    const Lauf ohne = CliAufrufen(basis, ordner.Pfad());
    EXPECT_EQ(ohne.Rueckgabe, 0) << ohne.Fehler;
    // Here the points are compared with the unfitted model, so the expected text comes from `s`
    // and not from `angepasst`.
    EXPECT_NE(ohne.Aus.find("\nMesswerte\n" + MesspunkteText(MesspunkteBerechnen(s))), std::string::npos);
}

TEST(CliAnpassung, AblehnungenUndSchlechteZeilen)
{
    Arbeitsordner ordner;
    Schreiben(ordner.Pfad() / "zwei.csv", "21:00;0,5\n22:00;0,9\n");
    Schreiben(ordner.Pfad() / "schlecht.csv", "21:00;0,5\n21:60;0,7\n22:00;0,9;urin\n");
    Schreiben(ordner.Pfad() / "leer.csv", "Uhrzeit;Wert\n");
    // In these cases the exit code is 2 where an argument or a file is rejected, and 1 where the
    // input was read but there are too few points, or none, to fit.
    struct Fall {
        const char *Name;
        std::vector<std::string> Argumente;
        int Rueckgabe;
        std::string Fehler;
    };
    // Two points against three free constants. Two table cases and the JSON run at the end share
    // this text, including its line feed.
    const std::string zuWenige = "Zu wenige Messwerte: 2 Messwerte für 3 freie Konstanten (Magenentleerung, Abbau und "
                                 "Flüssigkeitsfaktor r); es braucht mindestens so viele Messwerte wie freie Konstanten. "
                                 "Die Konstanten des Szenarios bleiben unverändert.\n";
    const Fall faelle[] = {
        { "zu wenige Punkte", { "--messwerte", "zwei.csv", "--anpassen", "ka,vmax,r" }, 1, zuWenige },
        // Between the commas of the list the dot is the decimal point: "1.000" is 1, not ambiguous.
        { "Grenzen mit Dezimalpunkt", { "--messwerte", "zwei.csv", "--anpassen", "ka=1.000:2.000,vmax,r" }, 1,
            zuWenige },
        { "schlechte Zeilen", { "--messwerte", "schlecht.csv", "--anpassen", "ka" }, 2,
            "„schlecht.csv“, Zeile 2: Uhrzeit: „21:60“ ist keine Uhrzeit: erwartet wird SS:MM von 00:00 bis 23:59, "
            "nach Mitternacht mit „(+1)“ dahinter.\n„schlecht.csv“, Zeile 3: „urin“ ist keine Art eines Messwerts; "
            "erlaubt: blut oder ‰, serum oder g/L, atem oder mg/L.\n" },
        { "keine Werte", { "--messwerte", "leer.csv" }, 2, "Die Datei „leer.csv“ enthält keine Messwerte.\n" },
        { "keine Datei", { "--messwerte", "fehlt.csv" }, 2,
            "Die Messwerte „fehlt.csv“ können nicht gelesen werden: Datei nicht gefunden.\n" },
        { "ohne Messwerte", { "--anpassen", "ka" }, 1,
            "Das Szenario hat keine Messwerte, an die angepasst werden kann.\n" },
        { "unbekannte Konstante", { "--messwerte", "zwei.csv", "--anpassen", "ka,beta" }, 2,
            "--anpassen: „beta“ ist keine Konstante, die sich anpassen lässt; erlaubt: resorbtionsrate (ka), abbau "
            "(vmax), faktor (r), michaeliskonstante (km), defizit (d).\n" },
        { "Grenze ohne Doppelpunkt", { "--messwerte", "zwei.csv", "--anpassen", "abbau=6" }, 2,
            "--anpassen abbau=6: Grenzen werden als NAME=UNTEN:OBEN angegeben, etwa abbau=6:14.\n" },
        { "unbekannte Messart", { "--messwerte", "zwei.csv", "--messart", "urin" }, 2,
            "Unbekannter Wert „urin“ für --messart (erlaubt: blut, serum, atem).\n" },
        { "mit --csv", { "--messwerte", "zwei.csv", "--csv" }, 2,
            "--csv gilt nicht zusammen mit --messwerte oder --anpassen; Text oder --json.\n"
            "Hilfe: pegelrechner-cli --hilfe\n" },
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.Name);
        std::vector<std::string> a = { "--getraenk", "20:00/120/100g" };
        a.insert(a.end(), f.Argumente.begin(), f.Argumente.end());
        // Saving is requested in each case, otherwise the missing file would prove nothing about
        // the refusal.
        a.insert(a.end(), { "--speichern", "s.pegel.json" });
        const Lauf l = CliAufrufen(a, ordner.Pfad());
        EXPECT_EQ(l.Rueckgabe, f.Rueckgabe);
        EXPECT_EQ(l.Fehler, f.Fehler);
        // A refused fit writes nothing: the scenario stays as it was.
        EXPECT_FALSE(std::filesystem::exists(ordner.Pfad() / "s.pegel.json"));
    }
    const Lauf json = CliAufrufen(
        { "--getraenk", "20:00/120/100g", "--messwerte", "zwei.csv", "--anpassen", "ka,vmax,r", "--json" }, ordner.Pfad());
    EXPECT_EQ(json.Rueckgabe, 1);
    // The JSON field holds the message without the line feed that ends it on standard error, so
    // the last character is cut off.
    EXPECT_EQ(nlohmann::json::parse(json.Aus)["fehler"], zuWenige.substr(0, zuWenige.size() - 1));
}

} // namespace
} // namespace pegel
