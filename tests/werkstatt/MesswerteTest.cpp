#include "werkstatt/Messwerte.h"
#include "werkstatt/Szenariodatei.h"

#include <gtest/gtest.h>

namespace pegel {
namespace {

struct Lesefall {
    const char *Name;
    std::string Text;
    std::vector<Messwert> Werte;
    std::vector<std::string> Fehler;
};

TEST(Messwerte, LesenAusTextTabelleUndCsv)
{
    const Messart b = Messart::Blut;
    const Lesefall faelle[] = {
        { "deutsch, Semikolon, Kopfzeile", "Uhrzeit;Promille\n21:30;0,85\n22:00;1,1\n",
            { { 21 * 60 + 30, 0.85, b }, { 22 * 60, 1.1, b } }, {} },
        { "englisch, Komma, CRLF", "21:30,0.85\r\n00:15 (+1),0.4\r\n", { { 21 * 60 + 30, 0.85, b }, { 24 * 60 + 15, 0.4, b } },
            {} },
        { "aus der Tabellenkalkulation, Tabulator, Sekunden, Art", "\xEF\xBB\xBFZeit\tWert\tArt\n21:30:00\t1,02\tg/L\n"
            "22:30:00\t0,21\tmg/l\n23:00\t0,9\t‰\n",
            { { 21 * 60 + 30, 1.02, Messart::Serum }, { 22 * 60 + 30, 0.21, Messart::Atem }, { 23 * 60, 0.9, b } }, {} },
        { "Leerzeilen und Kommentare", "# Probe 1\n\n  21:30 ; 0,5 ; serum \n", { { 21 * 60 + 30, 0.5, Messart::Serum } },
            {} },
        { "schlechte Zeilen werden genannt",
            "21:30;0,85\n21:3O;0,9\n22:00;-0,2\n22:30\n23:00;0,7;urin\n23:30;12\n21:00,0,85\n24:00:30;0,1\n1;2;3;4\n23:45;0,6\n",
            { { 21 * 60 + 30, 0.85, b }, { 23 * 60 + 45, 0.6, b } },
            { "Zeile 2: Uhrzeit: „21:3O“ ist keine Uhrzeit: erwartet wird SS:MM von 00:00 bis 23:59, nach Mitternacht "
              "mit „(+1)“ dahinter.",
                "Zeile 3: Messwert in ‰ (Blut): „-0,2“ darf nicht negativ sein.",
                "Zeile 4: „22:30“ hat nur eine Spalte; erwartet werden Uhrzeit und Wert, getrennt durch Tabulator, „;“ "
                "oder „,“.",
                "Zeile 5: „urin“ ist keine Art eines Messwerts; erlaubt: blut oder ‰, serum oder g/L, atem oder mg/L.",
                "Zeile 6: Messwert in ‰ (Blut): „12“ darf höchstens 10 sein.",
                "Zeile 7: „21:00,0,85“ ist mehrdeutig: das Komma trennt die Spalten und wäre zugleich Dezimalzeichen. "
                "Bitte „;“ oder einen Tabulator zwischen die Spalten setzen oder den Dezimalpunkt verwenden.",
                "Zeile 8: Uhrzeit: „24:00:30“ nennt Sekunden; Messzeiten werden in ganzen Minuten angegeben.",
                "Zeile 9: „1;2;3;4“ hat 4 Spalten; erwartet werden Uhrzeit, Wert und wahlweise die Art (blut, serum, "
                "atem)." } },
        { "eine Kopfzeile nur zuerst", "21:30;0,5\nUhrzeit;Wert\n", { { 21 * 60 + 30, 0.5, b } },
            { "Zeile 2: Uhrzeit: „Uhrzeit“ ist keine Uhrzeit: erwartet wird SS:MM von 00:00 bis 23:59, nach "
              "Mitternacht mit „(+1)“ dahinter." } },
    };
    for (const Lesefall &f : faelle) {
        SCOPED_TRACE(f.Name);
        const Messwertlesung l = MesswerteLesen(f.Text, Messart::Blut);
        ASSERT_EQ(l.Werte.size(), f.Werte.size());
        for (std::size_t i = 0; i < f.Werte.size(); ++i) {
            EXPECT_EQ(l.Werte[i].Uhrzeit, f.Werte[i].Uhrzeit) << i;
            EXPECT_EQ(l.Werte[i].Wert, f.Werte[i].Wert) << i;
            EXPECT_EQ(l.Werte[i].Art, f.Werte[i].Art) << i;
        }
        EXPECT_EQ(l.Fehler, f.Fehler);
    }
}

TEST(Messwerte, VorgabeDerArtUndUmrechnungInBlutpromille)
{
    const Messwertlesung l = MesswerteLesen("21:30;0,25\n22:00;1,2;serum\n", Messart::Atem);
    ASSERT_EQ(l.Werte.size(), 2u);
    EXPECT_EQ(l.Werte[0].Art, Messart::Atem);
    EXPECT_EQ(BlutPromille(l.Werte[0]), 0.5);
    EXPECT_EQ(BlutPromille(l.Werte[1]), 1.0);
    EXPECT_EQ(BlutPromille({ 0, 0.85, Messart::Blut }), 0.85);
}

TEST(Messwerte, InDerSzenarioDateiAbVersion2)
{
    Szenario s = StartSzenario();
    const std::string ohne = SzenarioText(s);
    EXPECT_NE(ohne.find("\"version\": 1,"), std::string::npos);
    s.Messwerte = { { 21 * 60 + 30, 0.85, Messart::Blut }, { 24 * 60 + 10, 1.02, Messart::Serum },
        { 23 * 60, 0.2, Messart::Atem } };
    const std::string text = SzenarioText(s);
    EXPECT_NE(text.find("\"version\": 2,"), std::string::npos);
    EXPECT_NE(text.find("  },\n  \"messwerte\": [\n    {\n      \"uhrzeit\": \"21:30\",\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    {\n      \"uhrzeit\": \"00:10 (+1)\",\n      \"art\": \"serum\",\n      \"wert\": 1.02\n    },"),
        std::string::npos)
        << text;
    const Szenariolesung l = SzenarioAusText(text);
    ASSERT_TRUE(l.Wert) << l.Meldung;
    ASSERT_EQ(l.Wert->Messwerte.size(), 3u);
    EXPECT_EQ(l.Wert->Messwerte[1].Uhrzeit, 24 * 60 + 10);
    EXPECT_EQ(l.Wert->Messwerte[1].Art, Messart::Serum);
    EXPECT_EQ(l.Wert->Messwerte[2].Wert, 0.2);
    EXPECT_EQ(SzenarioText(*l.Wert), text);

    const auto ersetzt = [&](std::string_view alt, std::string_view neu) {
        std::string t = text;
        t.replace(t.find(alt), alt.size(), neu);
        return t;
    };
    const std::pair<std::string, std::string> faelle[] = {
        { ersetzt("\"version\": 2", "\"version\": 1"), "Bei „messwerte“: ist kein Eintrag einer Szenario-Datei der Version 1." },
        { ersetzt("\"art\": \"serum\"", "\"art\": \"urin\""),
            "Bei „messwerte[2].art“ (2. Messwert): muss \"blut\", \"serum\" oder \"atem\" sein." },
        { ersetzt("\"wert\": 0.2", "\"wert\": 7"), "Bei „messwerte[3].wert“ (3. Messwert): Messwert in mg/L (Atem) darf höchstens 5 sein." },
        { ersetzt("\"uhrzeit\": \"21:30\"", "\"zeit\": \"21:30\""),
            "Bei „messwerte[1].zeit“ (1. Messwert): ist kein Eintrag einer Szenario-Datei der Version 2." },
    };
    for (const auto &[datei, meldung] : faelle) {
        SCOPED_TRACE(meldung);
        const Szenariolesung f = SzenarioAusText(datei);
        EXPECT_FALSE(f.Wert);
        EXPECT_EQ(f.Meldung, meldung);
    }
}

} // namespace
} // namespace pegel
