#include "werkstatt/Werkstatt.h"

#include "form/Formular.h"
#include "model/Fehler.h"
#include "output/Festkomma.h"
#include "tests/werkstatt/Werkstatthilfen.h"
#include "werkstatt/Abendausgabe.h"
#include "werkstatt/Eingabe.h"
#include "werkstatt/Literaturwerte.h"
#include "werkstatt/Streuungsausgabe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pegel {
namespace {

using test::GleicheBits;

struct Fehlerfall {
    const char *Name;
    Werkstattfeld Feld;
    const char *Falsch;
    const char *Meldung;
    const char *Richtig; // a valid text that changes the course
};

// A wrong text anywhere leaves the last valid course, its readouts and table exactly as they were,
// with the message at the field; the right text computes at once.
TEST(Werkstatt, FalscherTextBehaeltDenLetztenVerlaufRichtigerRechnetSofort)
{
    const Fehlerfall faelle[] = {
        { "Buchstabe im Gewicht", Werkstattfeld::Gewicht, "7a", "„7a“ ist keine Zahl.", "72,5" },
        { "leeres Gewicht", Werkstattfeld::Gewicht, "", "Bitte eine Zahl eingeben.", "80" },
        { "negative Halbwertszeit", Werkstattfeld::Halbwertszeit, "-5", "„-5“ muss mindestens 0,042 sein.", "15" },
        { "Rate zu groß", Werkstattfeld::Rate, "1000,5", "„1000,5“ darf höchstens 1000 sein.", "2,5" },
        { "Abbau mit Exponent", Werkstattfeld::Abbau, "1e1", "„1e1“ ist keine Zahl.", "8" },
        { "r über 2", Werkstattfeld::Fluessigkeitsfaktor, "2,5", "„2,5“ darf höchstens 2 sein.", "0.7" },
        { "Defizit halb getippt", Werkstattfeld::Resorbtionsdefizit, "1,2,", "„1,2,“ ist keine Zahl.", "20" },
        { "Km null", Werkstattfeld::Michaeliskonstante, "0", "„0“ muss größer als 0 sein.", "0,05" },
    };
    for (const Fehlerfall &f : faelle) {
        SCOPED_TRACE(f.Name);
        Werkstatt w;
        ASSERT_TRUE(w.Gueltig());
        const Werkstattkurve vorher = *w.Berechnet();
        const Abendtexte anzeigen = w.Anzeigen();
        const std::uint64_t stand = w.Stand();

        w.TextSetzen(f.Feld, f.Falsch);
        EXPECT_EQ(w.Meldung(f.Feld), f.Meldung);
        EXPECT_FALSE(w.Gueltig());
        EXPECT_EQ(w.Stand(), stand);
        EXPECT_EQ(w.Berechnet()->Verlauf, vorher.Verlauf);
        EXPECT_EQ(w.Anzeigen().Maximum, anzeigen.Maximum);
        EXPECT_EQ(w.Anzeigen().MaximumPromille, anzeigen.MaximumPromille);
        // Another field's change computes nothing either while this one is wrong.
        w.TextSetzen(Werkstattfeld::Name, "anders");
        EXPECT_EQ(w.Stand(), stand);

        w.TextSetzen(f.Feld, f.Richtig);
        EXPECT_EQ(w.Meldung(f.Feld), "");
        EXPECT_TRUE(w.Gueltig());
        EXPECT_GT(w.Stand(), stand);
        EXPECT_FALSE(GleicheBits(*w.Berechnet()->Verlauf, *vorher.Verlauf));
        // What is shown is the course of what the fields now say, computed afresh.
        EXPECT_TRUE(GleicheBits(*w.Berechnet()->Verlauf, AbendBerechnen(w.Eingaben())));
        EXPECT_EQ(w.Tabelle().size(), AbendtabelleBilden(*w.Berechnet()->Verlauf).size());
    }
}

TEST(Werkstatt, GetraenkefelderUhrzeitMengeUndDasGanzeSzenario)
{
    Werkstatt w;
    w.TextSetzen(0, Getraenkefeld::Beginn, "25:00");
    EXPECT_NE(w.Meldung(0, Getraenkefeld::Beginn).find("„25:00“ ist keine Uhrzeit"), std::string::npos);
    EXPECT_FALSE(w.Gueltig());
    w.TextSetzen(0, Getraenkefeld::Beginn, "21:15");
    EXPECT_TRUE(w.Gueltig());
    EXPECT_EQ(w.Berechnet()->Verlauf->Beginn, 21 * 60 + 15);

    // Three drinks of the common kinds, one after the other; volume and strength give the grams.
    w.GetraenkHinzufuegen(Getraenkearten[0]);
    w.GetraenkHinzufuegen(Getraenkearten[4]);
    ASSERT_EQ(w.AnzahlGetraenke(), 3u);
    EXPECT_EQ(w.Text(1, Getraenkefeld::Beginn), "23:15");
    EXPECT_EQ(w.Text(2, Getraenkefeld::Beginn), "23:45");
    EXPECT_EQ(w.Text(1, Getraenkefeld::Gramm), "20");
    EXPECT_EQ(w.Getraenkename(2), "Wein 0,2 l");
    w.TextSetzen(2, Getraenkefeld::Volumenprozent, "13,5");
    EXPECT_EQ(w.Text(2, Getraenkefeld::Gramm), "21,6");
    EXPECT_EQ(w.Getraenkename(2), "");
    // A wrong amount in grams does not count while the drink is measured by volume, and does once
    // the amount is in grams.
    w.TextSetzen(2, Getraenkefeld::Gramm, "-20");
    EXPECT_TRUE(w.Gueltig());
    w.InGrammSetzen(1, true);
    w.TextSetzen(1, Getraenkefeld::Gramm, "-20");
    EXPECT_EQ(w.Meldung(1, Getraenkefeld::Gramm), "„-20“ darf nicht negativ sein.");
    EXPECT_FALSE(w.Gueltig());
    w.GetraenkEntfernen(1);
    EXPECT_TRUE(w.Gueltig());
    EXPECT_TRUE(GleicheBits(*w.Berechnet()->Verlauf, AbendBerechnen(w.Eingaben())));

    // Valid fields, but no drink: the scenario says why, and the course before stays.
    w.GetraenkEntfernen(1);
    const auto vorher = w.Berechnet()->Verlauf;
    w.GetraenkEntfernen(0);
    EXPECT_EQ(w.Szenariomeldung(), "Das Szenario hat kein Getränk.");
    EXPECT_EQ(w.Berechnet()->Verlauf, vorher);
}

TEST(Werkstatt, HalbwertszeitUndRateSindEineKonstanteGeschlechtUndAufgabeSetzenIhreFelder)
{
    Werkstatt w;
    EXPECT_EQ(w.Text(Werkstattfeld::Halbwertszeit), "30");
    EXPECT_EQ(w.Text(Werkstattfeld::Rate), "1,3863");
    EXPECT_EQ(w.Text(Werkstattfeld::Fluessigkeitsfaktor), "0,6667");
    w.TextSetzen(Werkstattfeld::Rate, "x");
    w.TextSetzen(Werkstattfeld::Halbwertszeit, "15");
    EXPECT_EQ(w.Text(Werkstattfeld::Rate), "2,7726");
    EXPECT_EQ(w.Meldung(Werkstattfeld::Rate), "");
    EXPECT_EQ(w.Eingaben().Modell.Resorbtionsrate, RateAusHalbwertszeit(15));
    w.TextSetzen(Werkstattfeld::Rate, "6");
    EXPECT_EQ(w.Eingaben().Modell.Resorbtionsrate, 0.1);
    EXPECT_EQ(w.Text(Werkstattfeld::Halbwertszeit), "6,9315");

    w.GeschlechtSetzen(false);
    EXPECT_EQ(w.Text(Werkstattfeld::Fluessigkeitsfaktor), "0,56");
    w.WieAufgabe(Aufgabe::Aufgabe1);
    EXPECT_FALSE(w.Maennlich());
    EXPECT_EQ(w.Text(Werkstattfeld::Fluessigkeitsfaktor), "0,56");
    EXPECT_FALSE(w.MyGewichtsabhaengig());
    EXPECT_EQ(w.Text(Werkstattfeld::Resorbtionsdefizit), "0");
    EXPECT_EQ(w.Text(Werkstattfeld::Halbwertszeit), "30");
    EXPECT_EQ(w.Eingaben().Modell.Resorbtionsrate, Konstante::Resorbtionsrate);
}

// The bounds of a scenario hold in the workshop: the 201st drink is refused with the bound named, a
// longer name gets its field's message and leaves the name before, more measured rows than the bound
// give one message and no values without being read row by row, and a scenario beyond them is not
// loaded at all.
TEST(Werkstatt, GrenzenDesSzenarios)
{
    Werkstatt w;
    while (w.KannGetraenkHinzufuegen())
        w.GetraenkHinzufuegen(Getraenkearten[0]);
    EXPECT_EQ(w.AnzahlGetraenke(), Grenzen::Getraenke);
    try {
        w.GetraenkHinzufuegen(Getraenkearten[0]);
        ADD_FAILURE() << "ein Getränk über der Grenze";
    } catch (const Fehler &f) {
        EXPECT_STREQ(f.what(), "Höchstens 200 Getränke je Szenario.");
    }
    EXPECT_EQ(w.AnzahlGetraenke(), Grenzen::Getraenke);

    const std::string name(Grenzen::NameZeichen, 'x');
    w.TextSetzen(Werkstattfeld::Name, name);
    EXPECT_EQ(w.Meldung(Werkstattfeld::Name), "");
    // Characters, not bytes: 200 umlauts are 400 bytes and allowed.
    std::string umlaute;
    for (std::size_t i = 0; i < Grenzen::NameZeichen; ++i)
        umlaute += "ä";
    w.TextSetzen(Werkstattfeld::Name, umlaute);
    EXPECT_EQ(w.Meldung(Werkstattfeld::Name), "");
    w.TextSetzen(Werkstattfeld::Name, name + "ä");
    EXPECT_EQ(w.Meldung(Werkstattfeld::Name), "hat 201 Zeichen; höchstens 200 sind erlaubt.");
    EXPECT_EQ(w.Eingaben().Name, umlaute);
    EXPECT_FALSE(w.Gueltig());

    Werkstatt m;
    std::string zeilen = "Uhrzeit;Wert\n";
    for (std::size_t i = 0; i < Grenzen::Messwerte; ++i)
        zeilen += Uhrzeit(static_cast<std::int32_t>(20 * 60 + i % 600)) + ";0,5\n";
    m.MesswerteSetzen(zeilen + "\n  \n", Messart::Blut);
    EXPECT_EQ(m.Eingaben().Messwerte.size(), Grenzen::Messwerte);
    EXPECT_TRUE(m.Messwertfehler().empty());
    m.MesswerteSetzen(zeilen + "23:00;0,4\n", Messart::Blut);
    EXPECT_TRUE(m.Eingaben().Messwerte.empty());
    ASSERT_EQ(m.Messwertfehler().size(), 1u);
    EXPECT_EQ(m.Messwertfehler()[0],
        "Die Messwerte haben 3002 Zeilen; höchstens 3000 Messwerte sind erlaubt, eine Zeile je Wert und dazu eine "
        "Kopfzeile.");

    Szenario zuViele = StartSzenario();
    zuViele.Getraenke.resize(Grenzen::Getraenke + 1, zuViele.Getraenke.front());
    Werkstatt l;
    const std::string vorher = l.Text(Werkstattfeld::Gewicht);
    zuViele.Gewicht = 99;
    EXPECT_THROW(l.Laden(zuViele), Fehler);
    EXPECT_EQ(l.Text(Werkstattfeld::Gewicht), vorher);
    EXPECT_EQ(l.AnzahlGetraenke(), 1u);
}

// The stomach's emptying has one rule: every rate a file may hold shows in the rate field as a valid
// value, and the half-life field takes exactly the half-lives of the rates the rate field takes.
TEST(Werkstatt, MagenentleerungEineRegelFuerDateiUndFelder)
{
    EXPECT_EQ(Felder::ResorbtionsrateProMinute.Hoechstens, Felder::ResorbtionsrateProStunde.Hoechstens / 60);
    Szenario s = StartSzenario();
    s.Modell.Resorbtionsrate = Felder::ResorbtionsrateProMinute.Hoechstens;
    Werkstatt w(s);
    EXPECT_TRUE(w.Gueltig());
    EXPECT_EQ(w.Text(Werkstattfeld::Rate), "1000");
    EXPECT_EQ(w.Text(Werkstattfeld::Halbwertszeit), "0,0416");
    // Typed again, both texts keep their rules.
    w.TextSetzen(Werkstattfeld::Rate, w.Text(Werkstattfeld::Rate));
    EXPECT_EQ(w.Meldung(Werkstattfeld::Rate), "");
    w.TextSetzen(Werkstattfeld::Halbwertszeit, w.Text(Werkstattfeld::Halbwertszeit));
    EXPECT_EQ(w.Meldung(Werkstattfeld::Halbwertszeit), "");
    EXPECT_TRUE(RegelPruefen(Felder::ResorbtionsrateProMinute, w.Eingaben().Modell.Resorbtionsrate).empty());
    EXPECT_EQ(RateAusHalbwertszeit(Felder::Halbwertszeit.Mindestens), Felder::ResorbtionsrateProMinute.Hoechstens);
    w.TextSetzen(Werkstattfeld::Halbwertszeit, "0,0415");
    EXPECT_EQ(w.Meldung(Werkstattfeld::Halbwertszeit), "„0,0415“ muss mindestens 0,042 sein.");
    w.TextSetzen(Werkstattfeld::Rate, "1000,0001");
    EXPECT_EQ(w.Meldung(Werkstattfeld::Rate), "„1000,0001“ darf höchstens 1000 sein.");

    // A scenario beyond the rules, loaded: the course before stays, and the scenario's message names the
    // cause.
    Werkstatt v;
    const auto vorher = v.Berechnet()->Verlauf;
    Szenario schnell = StartSzenario();
    schnell.Modell.Resorbtionsrate = 100;
    v.Laden(schnell);
    EXPECT_FALSE(v.Gueltig());
    EXPECT_EQ(v.Szenariomeldung(),
        "Das Szenario lässt sich nicht rechnen: Gleitkommaüberlauf. Die Magenentleerung von 6000 1/h ist für Schritte "
        "von 0,1 Min. zu schnell: der Mageninhalt wächst von Schritt zu Schritt.");
    EXPECT_EQ(v.Berechnet()->Verlauf, vorher);
}

// A preset sets the model's constants and keeps the person: sex, weight and drinks stay, r is the
// main window's for the sex shown, and the status line says what was set; for a woman, "Aufg. 1"
// and "Aufg. 2a", which the main window computes for men only, also say so.
TEST(Werkstatt, WieAufgabeSetztNurDasModellDiePersonBleibt)
{
    for (Aufgabe aufgabe : { Aufgabe::Aufgabe1, Aufgabe::Aufgabe2a, Aufgabe::Aufgabe2b, Aufgabe::Aufgabe2c }) {
        for (bool maennlich : { true, false }) {
            const Voreinstellung &v = Angaben(aufgabe);
            SCOPED_TRACE(std::string(v.Beschriftung) + (maennlich ? ", männlich" : ", weiblich"));
            Werkstatt w;
            w.GeschlechtSetzen(maennlich);
            w.TextSetzen(Werkstattfeld::Gewicht, "62");
            w.TextSetzen(Werkstattfeld::Michaeliskonstante, "0,3");
            w.TextSetzen(Werkstattfeld::Fluessigkeitsfaktor, "0,7");
            const std::vector<Getraenk> getraenke = w.Eingaben().Getraenke;
            const std::string hinweis = w.WieAufgabe(aufgabe);
            EXPECT_EQ(w.Maennlich(), maennlich);
            EXPECT_EQ(w.Eingaben().Gewicht, 62);
            EXPECT_EQ(w.Eingaben().Getraenke.size(), getraenke.size());
            EXPECT_EQ(w.Eingaben().Modell.Fluessigkeitsfaktor,
                maennlich ? Konstante::FaktorMaennlich : Konstante::FaktorWeiblich);
            EXPECT_EQ(w.Eingaben().Modell.Michaeliskonstante, Konstante::Michaeliskonstante);
            EXPECT_EQ(w.MyGewichtsabhaengig(), v.MyGewichtsabhaengig);
            EXPECT_EQ(w.Eingaben().Modell.Resorbtionsdefizit, v.Resorbtionsdefizit);
            EXPECT_TRUE(w.Gueltig());
            EXPECT_EQ(hinweis.find("Wie " + std::string(v.Beschriftung) + ": "), 0u) << hinweis;
            EXPECT_NE(hinweis.find(maennlich ? "r 0,6667 für „männlich“" : "r 0,56 für „weiblich“"), std::string::npos)
                << hinweis;
            EXPECT_EQ(hinweis.find("für denselben Verlauf wie dort „männlich“ wählen") != std::string::npos,
                !maennlich && !v.GeschlechtWaehlbar)
                << hinweis;
        }
    }
    // The start's constants are those of "Aufg. 2c": pressed for a woman of 62 kg, her peak stays.
    Werkstatt w;
    w.GeschlechtSetzen(false);
    w.TextSetzen(Werkstattfeld::Gewicht, "62");
    const double vorher = AbendAuswerten(*w.Berechnet()->Verlauf).Pmax;
    w.WieAufgabe(Aufgabe::Aufgabe2c);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(AbendAuswerten(*w.Berechnet()->Verlauf).Pmax),
        std::bit_cast<std::uint64_t>(vorher));

    EXPECT_EQ(VoreinstellungText(Aufgabe::Aufgabe1),
        "Setzt die Konstanten, mit denen das Hauptfenster bei „Aufg. 1“ rechnet: Halbwertszeit 30 Min., Abbau 10 "
        "g/h fest (nicht vom Gewicht abhängig), Michaeliskonstante 0,1 ‰, Resorptionsdefizit 0 %, und den "
        "Flüssigkeitsfaktor des gewählten Geschlechts, r 0,6667 für „männlich“, r 0,56 für „weiblich“. Geschlecht, "
        "Gewicht, Getränke und Messwerte bleiben. Das Hauptfenster rechnet „Aufg. 1“ nur für „männlich“.");
    EXPECT_EQ(VoreinstellungText(Aufgabe::Aufgabe2c).find("Das Hauptfenster rechnet"), std::string::npos);
    EXPECT_NE(VoreinstellungText(Aufgabe::Aufgabe2c).find("Abbau 10 g/h je Bezugsgewicht"), std::string::npos);
    EXPECT_NE(VoreinstellungText(Aufgabe::Aufgabe2c).find("Resorptionsdefizit 10 %"), std::string::npos);
}

// A clock time more than 12 hours before the one it follows is read as written and asked about at its
// field; the answer writes the day it offers into the field, as if typed. Drinks against the drink
// before, measured values against the row before, the back-calculation's sample against the offence,
// the offence against the end of drinking and a given end of drinking against the first drink.
TEST(Werkstatt, UhrzeitNachMitternachtFragtNachDemFolgetag)
{
    {
        Werkstatt w; // one drink from 20:00
        w.GetraenkHinzufuegen(Getraenkearten[0]);
        EXPECT_EQ(w.Frage(0), "");
        EXPECT_EQ(w.Frage(1), "");
        w.TextSetzen(1, Getraenkefeld::Beginn, "00:30");
        EXPECT_EQ(w.Frage(1), "liegt 19 Std. 30 Min. vor Getränk 1 – gemeint 00:30 (+1)?");
        EXPECT_EQ(w.Meldung(1, Getraenkefeld::Beginn), "");
        ASSERT_TRUE(w.Gueltig());
        EXPECT_EQ(w.Berechnet()->Daten.Getraenke[1].Beginn, 30);
        // The drink before it invalid: nothing to compare with.
        w.TextSetzen(0, Getraenkefeld::Beginn, "20");
        EXPECT_EQ(w.Frage(1), "");
        w.TextSetzen(0, Getraenkefeld::Beginn, "20:00");
        w.FolgetagAnnehmen(1);
        EXPECT_EQ(w.Text(1, Getraenkefeld::Beginn), "00:30 (+1)");
        EXPECT_EQ(w.Frage(1), "");
        ASSERT_TRUE(w.Gueltig());
        EXPECT_EQ(w.Berechnet()->Daten.Getraenke[1].Beginn, 24 * 60 + 30);
        EXPECT_TRUE(GleicheBits(*w.Berechnet()->Verlauf, AbendBerechnen(w.Eingaben())));
    }
    {
        Werkstatt w;
        w.MesswerteSetzen("Uhrzeit;Promille\n23:30;0,5\n\n00:30;0,4\n01:30;0,3\n", Messart::Blut);
        ASSERT_EQ(w.Messwertfragen().size(), 1u);
        EXPECT_EQ(w.Messwertfragen()[0].Text, "Zeile 4: liegt 23 Std. vor Zeile 2 – gemeint 00:30 (+1)?");
        EXPECT_EQ(w.Eingaben().Messwerte.size(), 3u);
        w.MesswertFolgetagAnnehmen(0);
        EXPECT_EQ(w.Messwerttext(), "Uhrzeit;Promille\n23:30;0,5\n\n00:30 (+1);0,4\n01:30;0,3\n");
        // Now 01:30 follows 00:30 (+1) and is asked about in turn.
        ASSERT_EQ(w.Messwertfragen().size(), 1u);
        EXPECT_EQ(w.Messwertfragen()[0].Text, "Zeile 5: liegt 23 Std. vor Zeile 4 – gemeint 01:30 (+1)?");
        w.MesswertFolgetagAnnehmen(0);
        EXPECT_TRUE(w.Messwertfragen().empty());
        EXPECT_EQ(w.Eingaben().Messwerte[2].Uhrzeit, 24 * 60 + 90);
        // Opened from a file, the values are asked about as if typed.
        Szenario s = StartSzenario();
        s.Messwerte = { { 23 * 60, 0.5, Messart::Blut }, { 30, 0.4, Messart::Blut } };
        w.Laden(s);
        ASSERT_EQ(w.Messwertfragen().size(), 1u);
        EXPECT_EQ(w.Messwertfragen()[0].Text, "Zeile 2: liegt 22 Std. 30 Min. vor Zeile 1 – gemeint 00:30 (+1)?");
    }
    struct Rueckfall {
        const char *Name;
        Rueckfeld Feld;
        const char *Probe, *Tat, *Trinkende;
        const char *Frage;
        const char *Danach; // the field's text after the answer
    };
    const Rueckfall faelle[] = {
        { "Probe vor der Tat", Rueckfeld::Probe, "00:30", "23:30", "",
            "liegt 23 Std. vor der Tatzeit – gemeint 00:30 (+1)?", "00:30 (+1)" },
        { "Tat vor dem Ende des letzten Getränks", Rueckfeld::Tat, "02:00 (+1)", "01:00", "",
            "liegt 21 Std. vor dem Trinkende – gemeint 01:00 (+1)?", "01:00 (+1)" },
        { "Trinkende vor dem ersten Getränk", Rueckfeld::Trinkende, "02:00 (+1)", "01:30 (+1)", "01:00",
            "liegt 19 Std. vor dem Beginn des ersten Getränks – gemeint 01:00 (+1)?", "01:00 (+1)" },
    };
    for (const Rueckfall &f : faelle) {
        SCOPED_TRACE(f.Name);
        Werkstatt w; // 100 g from 20:00 to 22:00
        w.TextSetzen(Rueckfeld::Wert, "0,8");
        w.TextSetzen(Rueckfeld::Probe, f.Probe);
        w.TextSetzen(Rueckfeld::Tat, f.Tat);
        w.TextSetzen(Rueckfeld::Trinkende, f.Trinkende);
        for (Rueckfeld feld : { Rueckfeld::Probe, Rueckfeld::Wert, Rueckfeld::Tat, Rueckfeld::Trinkende })
            EXPECT_EQ(w.Frage(feld), feld == f.Feld ? f.Frage : "");
        w.FolgetagAnnehmen(f.Feld);
        EXPECT_EQ(w.Text(f.Feld), f.Danach);
        EXPECT_EQ(w.Frage(f.Feld), "");
        ASSERT_TRUE(w.Rueckgerechnet());
        EXPECT_TRUE(w.Rueckgerechnet()->Wert) << w.Rueckgerechnet()->Meldung;
    }

    // The command line's form: each with what it is about.
    Szenario s = StartSzenario();
    s.Getraenke.push_back(test::GrammGetraenk(30, 10, 20));
    s.Messwerte = { { 23 * 60, 0.5, Messart::Blut }, { 60, 0.4, Messart::Blut } };
    EXPECT_EQ(SzenarioFragen(s),
        (std::vector<std::string> {
            "Getränk 2, Beginn 00:30: liegt 19 Std. 30 Min. vor Getränk 1 – gemeint 00:30 (+1)?",
            "Messwert 2, 01:00: liegt 22 Std. vor Messwert 1 – gemeint 01:00 (+1)?" }));
}

// The scenario's table and the band as CSV: for scripts exactly as before, for a spreadsheet with German
// settings the same cells separated by ";" with a decimal comma behind a byte order mark.
TEST(Werkstatt, CsvAuchMitDezimalkomma)
{
    const Szenario s = test::Zehnerabend();
    const Abendverlauf v = AbendBerechnen(s);
    // For scripts: the header, then per row the clock text, the minute and three numbers that read back
    // to the course's doubles.
    const std::string csv = AbendCsv(v);
    std::vector<std::string> zeilen;
    for (std::size_t a = 0, b; (b = csv.find('\n', a)) != std::string::npos; a = b + 1)
        zeilen.push_back(csv.substr(a, b - a));
    const std::vector<Abendzeile> tabelle = AbendtabelleBilden(v);
    ASSERT_EQ(zeilen.size(), tabelle.size() + 1);
    EXPECT_EQ(zeilen[0], "Uhrzeit,Minute,Magen in g,Blut in g,Promille");
    for (std::size_t k = 0; k < tabelle.size(); ++k) {
        const Abendzeile &z = tabelle[k];
        const auto i = static_cast<std::size_t>(z.Probe);
        std::vector<std::string> zellen;
        for (std::size_t a = 0, b = 0; b != std::string::npos; a = b + 1) {
            b = zeilen[k + 1].find(',', a);
            zellen.push_back(zeilen[k + 1].substr(a, b == std::string::npos ? b : b - a));
        }
        ASSERT_EQ(zellen.size(), 5u) << zeilen[k + 1];
        EXPECT_EQ(zellen[0], z.Uhrzeit);
        EXPECT_EQ(zellen[1], std::to_string(v.Beginn + z.Probe / 10));
        for (std::size_t j = 0; j < 3; ++j) {
            const double erwartet = j == 0 ? v.Magen[i] : j == 1 ? v.Blut[i] : v.Promille[i];
            EXPECT_EQ(std::bit_cast<std::uint64_t>(std::strtod(zellen[2 + j].c_str(), nullptr)),
                std::bit_cast<std::uint64_t>(erwartet))
                << zeilen[k + 1];
        }
    }
    const auto deutsch = [](std::string text) {
        for (char &c : text)
            c = c == ',' ? ';' : c == '.' ? ',' : c;
        return "\xEF\xBB\xBF" + text;
    };
    Streuungseinstellung e;
    e.Laeufe = 40;
    const Streuungsergebnis band = StreuungBerechnen(s, e);
    const std::string bandCsv = StreuungCsv(band);
    EXPECT_NE(bandCsv.find("\nunter 0.5 Promille in Minuten,"), std::string::npos);
    EXPECT_NE(bandCsv.find("\n\nUhrzeit,Minute,p5,"), std::string::npos);
    const std::pair<std::string, std::string> faelle[] = {
        { AbendCsv(v), AbendCsv(v, CsvForm::Tabellenkalkulation) },
        { bandCsv, StreuungCsv(band, CsvForm::Tabellenkalkulation) },
    };
    for (const auto &[international, tabellenkalkulation] : faelle) {
        SCOPED_TRACE(international.substr(0, 20));
        EXPECT_EQ(tabellenkalkulation, deutsch(international));
    }
}

TEST(Werkstatt, VergleichHoechstensNeunDerAktuelleZuletzt)
{
    Werkstatt w;
    for (int i = 0; i < 12; ++i) {
        w.TextSetzen(Werkstattfeld::Name, "Abend " + std::to_string(i));
        w.TextSetzen(Werkstattfeld::Gewicht, std::to_string(60 + i));
        ASSERT_TRUE(w.Behalten());
    }
    w.TextSetzen(Werkstattfeld::Gewicht, "90");
    const std::vector<Werkstattkurve> kurven = w.Vergleich();
    ASSERT_EQ(kurven.size(), WerkstattVergleichPlaetze);
    EXPECT_EQ(kurven.front().Daten.Name, "Abend 4");
    EXPECT_EQ(kurven[7].Daten.Name, "Abend 11");
    EXPECT_EQ(kurven.back().Daten.Gewicht, 90);
    w.VergleichLeeren();
    EXPECT_EQ(w.Vergleich().size(), 1u);
}

// The main window's inputs and model after a preset and a change of sex, and its texts that it
// cannot compute with, which keep the start values.
TEST(SzenarioAusFormular, EingabenUndModellDesHauptfensters)
{
    Formular form;
    form.FormCreate();
    EXPECT_TRUE(GleicheBits(AbendBerechnen(SzenarioAusFormular(form)), AbendBerechnen(StartSzenario())));

    form.Aufgabe2cClick();
    form.OptionKlicken(Option::TRBweiblich);
    form.OptionKlicken(Option::TRBhalb);
    form.EingabeSetzen(Eingabe::Edit1, "45");
    form.EingabeSetzen(Eingabe::Edit2, "$20");
    form.EingabeSetzen(Eingabe::Edit3, "58");
    Szenario s = SzenarioAusFormular(form);
    ASSERT_EQ(s.Getraenke.size(), 1u);
    EXPECT_EQ(s.Getraenke[0].Beginn, 20 * 60);
    EXPECT_EQ(s.Getraenke[0].Dauer, 45);
    EXPECT_EQ(s.Getraenke[0].Alkoholgramm(), 32);
    EXPECT_EQ(s.Gewicht, 58);
    EXPECT_FALSE(s.Maennlich);
    EXPECT_EQ(s.Modell.Fluessigkeitsfaktor, Konstante::FaktorWeiblich);
    EXPECT_EQ(s.Modell.Resorbtionsdefizit, 20);
    EXPECT_EQ(MyAusSzenario(s), form.Zustand().My);

    form.EingabeSetzen(Eingabe::Edit1, "12a");
    form.EingabeSetzen(Eingabe::Edit3, "0");
    s = SzenarioAusFormular(form);
    EXPECT_EQ(s.Getraenke[0].Dauer, 120);
    EXPECT_EQ(s.Gewicht, 70);
}

// The copy of the table: one cell alone as it is; more with the captions above and the clock time in
// front once, also when its own column is selected; numbers with a decimal point.
TEST(WerkstattAuswahl, KopfUndUhrzeitWieDieTabelleDesHauptfensters)
{
    const std::vector<Abendzeile> zeilen { { 0, "20:00", "0,83", "0,00", "0,00" },
        { 60, "20:06", "4,66", "0,31", "0,01" }, { 120, "20:12", "8,00", "1,20", "0,03" } };
    struct Fall {
        const char *Name;
        int ZeileVon, ZeileBis, SpalteVon, SpalteBis;
        std::vector<std::string> Kopf;
        std::vector<std::vector<std::string>> Zeilen;
    };
    const Fall faelle[] = {
        { "eine Zelle", 1, 1, 2, 2, {}, { { "0.31" } } },
        { "eine Uhrzeit", 2, 2, 0, 0, {}, { { "20:12" } } },
        { "Blut und Promille zweier Zeilen", 1, 2, 2, 3, { "Uhrzeit", "Blut in g", "‰" },
            { { "20:06", "0.31", "0.01" }, { "20:12", "1.20", "0.03" } } },
        { "mit der Uhrzeit", 0, 1, 0, 1, { "Uhrzeit", "Magen in g" }, { { "20:00", "0.83" }, { "20:06", "4.66" } } },
        { "nur Uhrzeiten", 0, 1, 0, 0, { "Uhrzeit" }, { { "20:00" }, { "20:06" } } },
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.Name);
        const Zahlentabelle t = WerkstattAuswahl(zeilen, f.ZeileVon, f.ZeileBis, f.SpalteVon, f.SpalteBis);
        EXPECT_EQ(t.Kopf, f.Kopf);
        EXPECT_EQ(t.Zeilen, f.Zeilen);
    }
}

// Measured values made by the model itself with a faster stomach, pasted as a spreadsheet gives them:
// the fit finds the stomach's rate again, "Übernehmen" puts it into the scenario and computes, "Zurück"
// restores the constants before. A bad row is named and keeps the fit from running.
TEST(Werkstatt, MesswerteAnpassenUebernehmenZurueck)
{
    Szenario wahr = StartSzenario();
    wahr.Modell.Resorbtionsrate = RateAusHalbwertszeit(12);
    const Abendverlauf v = AbendBerechnen(wahr);
    std::string text = "Uhrzeit\tPromille\n";
    for (int minute = 30; minute <= 8 * 60; minute += 50) {
        // Six decimals, as a precise measurement might give them.
        std::string wert = Festkomma(v.Promille[static_cast<std::size_t>(minute * 10)], 0, 6);
        std::replace(wert.begin(), wert.end(), '.', ',');
        text += Uhrzeit(v.Beginn + minute) + "\t" + wert + "\n";
    }

    Werkstatt w;
    const Modellkonstanten vorher = w.Eingaben().Modell;
    w.MesswerteSetzen(text + "25:00\t0,3\n", Messart::Blut);
    EXPECT_EQ(w.Messwertfehler().size(), 1u);
    EXPECT_EQ(w.Eingaben().Messwerte.size(), 10u);
    w.Anpassen({ { Konstantenart::Magenentleerung, {}, {} } });
    EXPECT_FALSE(w.Angepasst());
    EXPECT_NE(w.Anpassungsmeldung(), "");

    w.MesswerteSetzen(text, Messart::Blut);
    EXPECT_TRUE(w.Messwertfehler().empty());
    w.Anpassen({ { Konstantenart::Magenentleerung, {}, {} } });
    ASSERT_TRUE(w.Angepasst()) << w.Anpassungsmeldung();
    const double rate = w.Angepasst()->Konstanten[0].Wert;
    EXPECT_NEAR(rate / wahr.Modell.Resorbtionsrate, 1.0, 1e-4);
    // Not yet in the scenario.
    EXPECT_EQ(w.Eingaben().Modell.Resorbtionsrate, vorher.Resorbtionsrate);
    const std::uint64_t stand = w.Stand();
    ASSERT_TRUE(w.KannUebernehmen());
    w.AnpassungUebernehmen();
    EXPECT_FALSE(w.KannUebernehmen());
    EXPECT_EQ(w.Eingaben().Modell.Resorbtionsrate, rate);
    EXPECT_EQ(w.Text(Werkstattfeld::Halbwertszeit), Feldzahl(HalbwertszeitAusRate(rate)));
    EXPECT_EQ(w.Text(Werkstattfeld::Halbwertszeit).substr(0, 2), "12");
    EXPECT_GT(w.Stand(), stand);
    EXPECT_TRUE(GleicheBits(*w.Berechnet()->Verlauf, AbendBerechnen(w.Eingaben())));
    ASSERT_TRUE(w.KannZurueck());
    w.Zurueck();
    EXPECT_EQ(w.Eingaben().Modell.Resorbtionsrate, vorher.Resorbtionsrate);
    EXPECT_EQ(w.Text(Werkstattfeld::Halbwertszeit), "30");

    // A wrong field refuses the fit: it would fit a scenario that the fields do not show.
    w.TextSetzen(Werkstattfeld::Gewicht, "x");
    w.Anpassen({ { Konstantenart::Magenentleerung, {}, {} } });
    EXPECT_FALSE(w.Angepasst());
    // The measured values go with the scenario and come back as text that reads the same.
    Werkstatt zweite(w.Eingaben());
    EXPECT_EQ(zweite.Eingaben().Messwerte.size(), 10u);
    zweite.MesswerteSetzen(zweite.Messwerttext(), Messart::Serum);
    EXPECT_TRUE(zweite.Messwertfehler().empty());
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(zweite.Eingaben().Messwerte[i].Wert, w.Eingaben().Messwerte[i].Wert);
        EXPECT_EQ(zweite.Eingaben().Messwerte[i].Art, Messart::Blut);
    }
}

// The band follows every new course and is that of the scenario the course was computed from; a wrong
// field keeps both.
TEST(Werkstatt, StreuungFolgtDemVerlauf)
{
    Werkstatt w;
    Streuungseinstellung e;
    e.Laeufe = 64;
    w.StreuungSetzen(true, e);
    ASSERT_TRUE(w.Band());
    const auto gleich = [](const Streuungsergebnis &a, const Streuungsergebnis &b) {
        return a.Band.size() == b.Band.size()
            && std::memcmp(a.Band.data(), b.Band.data(), a.Band.size() * sizeof(a.Band[0])) == 0;
    };
    EXPECT_TRUE(gleich(*w.Band(), StreuungBerechnen(w.Eingaben(), e)));
    ASSERT_TRUE(w.Bandtexte());
    EXPECT_EQ(w.Bandtexte()->Unter05.rfind("unter 0,5 ‰ ab ", 0), 0u);

    w.TextSetzen(Werkstattfeld::Gewicht, "85");
    EXPECT_TRUE(gleich(*w.Band(), StreuungBerechnen(w.Eingaben(), e)));
    const auto band = w.Band();
    w.TextSetzen(Werkstattfeld::Gewicht, "8x");
    EXPECT_EQ(w.Band(), band);
    w.StreuungSetzen(false);
    EXPECT_FALSE(w.Band());
    EXPECT_FALSE(w.Bandtexte());
}

TEST(Literaturwerte, JedeKonstanteMitVeroeffentlichtemWertAusserDenEigenen)
{
    for (Werkstattfeld feld :
        { Werkstattfeld::Halbwertszeit, Werkstattfeld::Rate, Werkstattfeld::Abbau, Werkstattfeld::Michaeliskonstante,
            Werkstattfeld::Fluessigkeitsfaktor, Werkstattfeld::Resorbtionsdefizit }) {
        SCOPED_TRACE(std::string(Feldname(feld)));
        const std::optional<Literaturwert> w = LiteraturwertFuer(feld);
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->Quelle.empty());
    }
    EXPECT_FALSE(LiteraturwertFuer(Werkstattfeld::Gewicht));
    EXPECT_EQ(LiteraturText(*LiteraturwertFuer(Werkstattfeld::Rate)),
        "1,0–1,7 1/h (Martin u. a. 1984, venöses Blut, nüchtern)");
}

// The band's fields: a valid text changes its setting and computes the band anew from the settings the
// fields give; a wrong one keeps band and settings, with the message at the field; an empty spread is
// the table's value for the scenario's sex.
TEST(Werkstatt, BandfelderAendernDieStreuung)
{
    struct Fall {
        const char *Name;
        std::size_t Feld;
        const char *Text;
        const char *Meldung; // empty: valid
        double Wert = 0; // the valid text's number
    };
    const Fall faelle[] = {
        { "Läufe", 0, "48", "" },
        { "Läufe null", 0, "0", "„0“ muss mindestens 1 sein." },
        { "Läufe zu viele", 0, "10001", "„10001“ darf höchstens 10000 sein." },
        { "Läufe gebrochen", 0, "12,5", "„12,5“ muss eine ganze Zahl sein." },
        { "Saat", 1, "987654321", "" },
        { "Saat Buchstabe", 1, "x", "„x“ ist keine Zahl." },
        { "r in Prozent", 2, "20", "", 20 },
        { "r über 100 %", 2, "101", "„101“ darf höchstens 100 sein." },
        { "Magen σ", 4, "0,3", "", 0.3 },
        { "Magen σ zu groß", 4, "3,5", "„3,5“ darf höchstens 3 sein." },
        { "Km frei", 5, "0,6", "", 0.6 },
        { "r leer", 2, "", "" },
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.Name);
        Werkstatt w;
        Streuungseinstellung start;
        start.Laeufe = 40;
        start.Streuung[0] = 0.15;
        w.StreuungSetzen(true, start);
        EXPECT_EQ(w.Bandtext(0), "40");
        EXPECT_EQ(w.Bandtext(2), "15");
        const auto vorher = w.Band();
        ASSERT_TRUE(vorher);
        w.BandtextSetzen(f.Feld, f.Text);
        EXPECT_EQ(w.Bandmeldung(f.Feld), f.Meldung);
        if (*f.Meldung) {
            EXPECT_EQ(w.Band(), vorher);
            EXPECT_EQ(w.Bandwerte().Laeufe, 40);
            EXPECT_EQ(w.Bandwerte().Streuung[0], 0.15);
            continue;
        }
        Streuungseinstellung erwartet = start;
        if (f.Feld == 0)
            erwartet.Laeufe = 48;
        else if (f.Feld == 1)
            erwartet.Saat = 987654321;
        else if (*f.Text)
            erwartet.Streuung[f.Feld - 2] = StreuungAusFeld(f.Feld - 2, f.Wert);
        else
            erwartet.Streuung[f.Feld - 2].reset();
        EXPECT_EQ(w.Bandwerte().Laeufe, erwartet.Laeufe);
        EXPECT_EQ(w.Bandwerte().Saat, erwartet.Saat);
        EXPECT_EQ(w.Bandwerte().Streuung, erwartet.Streuung);
        const Streuungsergebnis neu = StreuungBerechnen(w.Eingaben(), erwartet);
        ASSERT_TRUE(w.Band());
        ASSERT_EQ(w.Band()->Band.size(), neu.Band.size());
        EXPECT_EQ(std::memcmp(w.Band()->Band.data(), neu.Band.data(), neu.Band.size() * sizeof(neu.Band[0])), 0);
    }
    // The empty spread stands for the table's value of the sex shown.
    Werkstatt w;
    w.GeschlechtSetzen(false);
    EXPECT_EQ(w.BandfeldVorgabe(2), "12");
    w.GeschlechtSetzen(true);
    EXPECT_EQ(w.BandfeldVorgabe(2), "10");
    EXPECT_EQ(w.BandfeldVorgabe(4), "0,6");
    EXPECT_EQ(w.BandfeldVorgabe(0), "");
}

// The back-calculation from its fields: none until sample and offence are given, the rules' values
// as Rueckrechnen gives them for the same case, the end of drinking by default that of the last drink,
// a refusal as its message, and a value that no blood has refused at the field by the kind's rule.
TEST(Werkstatt, RueckrechnungAusDenFeldern)
{
    const auto BitGleich
        = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
    Werkstatt w;
    ASSERT_TRUE(w.Berechnet());
    w.TextSetzen(Rueckfeld::Probe, "02:00+1");
    w.TextSetzen(Rueckfeld::Wert, "0,90");
    EXPECT_FALSE(w.Rueckgerechnet());
    w.TextSetzen(Rueckfeld::Tat, "00:30 (+1)");
    ASSERT_TRUE(w.Rueckgerechnet());
    const std::int32_t trinkende = LetztesTrinkende(w.Eingaben());
    EXPECT_EQ(w.RueckTrinkendeVorgabe(), trinkende);
    EXPECT_EQ(w.Rueckrechnungsdaten().Trinkende, trinkende);

    w.TextSetzen(Rueckfeld::Trinkende, "23:45");
    const Rueckrechnungsfall fall { 26 * 60, 0.9, Probenart::Vollblut, 24 * 60 + 30, 23 * 60 + 45 };
    const Rueckrechnungsergebnis direkt = Rueckrechnen(fall);
    ASSERT_TRUE(w.Rueckgerechnet() && w.Rueckgerechnet()->Wert);
    const Rueckrechnung &r = *w.Rueckgerechnet()->Wert;
    EXPECT_TRUE(BitGleich(r.Mindestwert.Promille, direkt.Wert->Mindestwert.Promille));
    EXPECT_TRUE(BitGleich(r.Hoechstwert.Promille, direkt.Wert->Hoechstwert.Promille));
    EXPECT_EQ(r.Mindestwert.Text, "0,92");
    EXPECT_EQ(r.Hoechstwert.Text, "1,40");
    EXPECT_EQ(r.Wahrscheinlich.Satz, direkt.Wert->Wahrscheinlich.Satz);
    ASSERT_TRUE(w.Rueckmodell());
    const Rueckrechnungsmodell modell = RueckrechnungsmodellBerechnen(w.Berechnet()->Daten, fall);
    EXPECT_TRUE(BitGleich(w.Rueckmodell()->Tat, modell.Tat));

    // A new course moves the model's values with it.
    w.TextSetzen(Werkstattfeld::Gewicht, "60");
    ASSERT_TRUE(w.Rueckmodell());
    EXPECT_TRUE(BitGleich(w.Rueckmodell()->Tat, RueckrechnungsmodellBerechnen(w.Berechnet()->Daten, fall).Tat));

    // A sample before the offence: the rules' refusal.
    w.TextSetzen(Rueckfeld::Tat, "03:00+1");
    ASSERT_TRUE(w.Rueckgerechnet());
    EXPECT_FALSE(w.Rueckgerechnet()->Wert);
    EXPECT_EQ(w.Rueckgerechnet()->Meldung,
        Rueckrechnen({ 26 * 60, 0.9, Probenart::Vollblut, 27 * 60, 23 * 60 + 45 }).Meldung);
    EXPECT_FALSE(w.Rueckgerechnet()->Meldung.empty());

    // Wrong texts: the message at the field, no values.
    w.TextSetzen(Rueckfeld::Tat, "25:00");
    EXPECT_FALSE(w.Meldung(Rueckfeld::Tat).empty());
    EXPECT_FALSE(w.Rueckgerechnet());
    w.TextSetzen(Rueckfeld::Tat, "00:30+1");
    w.TextSetzen(Rueckfeld::Wert, "12");
    EXPECT_EQ(w.Meldung(Rueckfeld::Wert), ZahlLesen(Rueckfelder::Vollblut, "12").Meldung);
    EXPECT_FALSE(w.Rueckgerechnet());
    // Serum: the value divided by 1.2, said so.
    w.TextSetzen(Rueckfeld::Wert, "1,08");
    w.RueckProbenartSetzen(Probenart::Serum);
    ASSERT_TRUE(w.Rueckgerechnet() && w.Rueckgerechnet()->Wert);
    EXPECT_TRUE(BitGleich(w.Rueckgerechnet()->Wert->Probenpromille, 1.08 / 1.2));
    EXPECT_FALSE(w.Rueckgerechnet()->Wert->Umrechnung.empty());
}

// What a saved file keeps besides the scenario, taken from one workshop into another as opening does;
// a file without it switches the band off and empties the back-calculation.
TEST(Werkstatt, BandUndRueckrechnungZumSpeichernUndOeffnen)
{
    Werkstatt w;
    EXPECT_TRUE(w.Zusatz().Leer());
    Streuungseinstellung e;
    e.Laeufe = 120;
    e.Saat = 9;
    e.Streuung[1] = 0.2;
    w.StreuungSetzen(true, e);
    w.UngunstigSetzen(true);
    w.RueckProbenartSetzen(Probenart::Serum);
    w.TextSetzen(Rueckfeld::Probe, "02:00+1");
    w.TextSetzen(Rueckfeld::Wert, "1,08");
    w.TextSetzen(Rueckfeld::Tat, "00:30+1");
    const Werkstattzusatz z = w.Zusatz();
    ASSERT_TRUE(z.Band && z.Rueckrechnung);
    EXPECT_FALSE(z.TrinkendeGegeben);

    Werkstatt geoeffnet;
    geoeffnet.Laden(w.Eingaben());
    geoeffnet.ZusatzLaden(z);
    EXPECT_TRUE(geoeffnet.StreuungAn());
    EXPECT_TRUE(geoeffnet.UngunstigAn());
    EXPECT_EQ(geoeffnet.Bandwerte().Laeufe, 120);
    EXPECT_EQ(geoeffnet.Bandwerte().Saat, 9u);
    EXPECT_EQ(geoeffnet.Bandwerte().Streuung, e.Streuung);
    ASSERT_TRUE(geoeffnet.Band());
    EXPECT_EQ(geoeffnet.Bandtexte()->Unter05, w.Bandtexte()->Unter05);
    EXPECT_EQ(geoeffnet.RueckProbenart(), Probenart::Serum);
    EXPECT_EQ(geoeffnet.Text(Rueckfeld::Trinkende), "");
    ASSERT_TRUE(geoeffnet.Rueckgerechnet() && geoeffnet.Rueckgerechnet()->Wert);
    EXPECT_EQ(geoeffnet.Rueckgerechnet()->Wert->Mindestwert.Satz, w.Rueckgerechnet()->Wert->Mindestwert.Satz);

    geoeffnet.ZusatzLaden({});
    EXPECT_FALSE(geoeffnet.StreuungAn());
    EXPECT_FALSE(geoeffnet.UngunstigAn());
    EXPECT_EQ(geoeffnet.Text(Rueckfeld::Probe), "");
    EXPECT_FALSE(geoeffnet.Rueckgerechnet());
    EXPECT_TRUE(geoeffnet.Zusatz().Leer());
}

} // namespace
} // namespace pegel
