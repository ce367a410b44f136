/*
 * Follows measured alcohol values from pasted text or a file into a list of Messwert, and from a
 * scenario into its saved text and back. MesswerteLesen keeps the good rows and collects a message
 * for each bad one, so a single typing error does not cost the rest; MesswerteOeffnen does the
 * same for a file, which may be UTF-16. The caller passes the Messart that holds for rows naming
 * none, and BlutPromille later brings the kinds to one scale. A saved scenario is stricter: one
 * wrong entry and nothing is read.
 */
#include "werkstatt/Messwerte.h"
#include "tests/Arbeitsordner.h"
#include "werkstatt/Szenariodatei.h"
#include "werkstatt/Textdatei.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pegel {
namespace {

// Werte and Fehler can both be filled, since the rows around a bad one are still read.
struct Lesefall {
    const char *Name;
    std::string Text;
    std::vector<Messwert> Werte;
    // Whole messages in the order of the lines, each with its line number in the text.
    std::vector<std::string> Fehler;
};

TEST(Messwerte, LesenAusTextTabelleUndCsv)
{
    const Messart b = Messart::Blut;
    // Line numbers count every line, including headers, blank lines and comments, and CRLF counts
    // as one line end. Seconds are accepted only when they are zero. A comma may separate columns
    // as long as the number has a decimal point: "21:30,0.85" is clear, "21:00,0,85" is not. The
    // time in "21:3O" ends in the letter O, not a zero.
    const Lesefall faelle[] = {
        { "deutsch, Semikolon, Kopfzeile", "Uhrzeit;Promille\n21:30;0,85\n22:00;1,1\n",
            { { 21 * 60 + 30, 0.85, b }, { 22 * 60, 1.1, b } }, {} },
        { "englisch, Komma, CRLF", "21:30,0.85\r\n00:15 (+1),0.4\r\n",
            { { 21 * 60 + 30, 0.85, b }, { 24 * 60 + 15, 0.4, b } }, {} },
        { "aus der Tabellenkalkulation, Tabulator, Sekunden, Art",
            "\xEF\xBB\xBFZeit\tWert\tArt\n21:30:00\t1,02\tg/L\n"
            "22:30:00\t0,21\tmg/l\n23:00\t0,9\t‰\n",
            { { 21 * 60 + 30, 1.02, Messart::Serum }, { 22 * 60 + 30, 0.21, Messart::Atem }, { 23 * 60, 0.9, b } },
            {} },
        { "Leerzeilen und Kommentare", "# Probe 1\n\n  21:30 ; 0,5 ; serum \n",
            { { 21 * 60 + 30, 0.5, Messart::Serum } }, {} },
        { "schlechte Zeilen werden genannt",
            "21:30;0,85\n21:3O;0,9\n22:00;-0,2\n22:30\n23:00;0,7;urin\n23:30;12\n21:00,0,85\n24:00:30;0,1\n1;2;3;4\n23:"
            "45;0,6\n",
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
        { "CR allein als Zeilenende (CSV (Macintosh))", "Uhrzeit;Wert\r20:30;0,5\r\r21:00;0,6\r",
            { { 20 * 60 + 30, 0.5, b }, { 21 * 60, 0.6, b } }, {} },
        { "Zeilen zählen bei CR wie bei LF", "20:30;0,5\r21:3O;0,6\r\n22:00;x\n", { { 20 * 60 + 30, 0.5, b } },
            { "Zeile 2: Uhrzeit: „21:3O“ ist keine Uhrzeit: erwartet wird SS:MM von 00:00 bis 23:59, nach Mitternacht "
              "mit „(+1)“ dahinter.",
                "Zeile 3: Messwert in ‰ (Blut): „x“ ist keine Zahl." } },
        { "Zellen in Anführungszeichen", "\"Uhrzeit\";\"Wert\"\r\n\"20:30\";\"0,5\";\"serum\"\r\n",
            { { 20 * 60 + 30, 0.5, Messart::Serum } }, {} },
        { "eine Kopfzeile nur zuerst", "21:30;0,5\nUhrzeit;Wert\n", { { 21 * 60 + 30, 0.5, b } },
            { "Zeile 2: Uhrzeit: „Uhrzeit“ ist keine Uhrzeit: erwartet wird SS:MM von 00:00 bis 23:59, nach "
              "Mitternacht mit „(+1)“ dahinter." } },
    };
    for (const Lesefall &f : faelle) {
        SCOPED_TRACE(f.Name);
        const Messwertlesung l = MesswerteLesen(f.Text, Messart::Blut);
        // Stops here when the counts differ, because the loop below indexes both lists.
        ASSERT_EQ(l.Werte.size(), f.Werte.size());
        for (std::size_t i = 0; i < f.Werte.size(); ++i) {
            EXPECT_EQ(l.Werte[i].Uhrzeit, f.Werte[i].Uhrzeit) << i;
            // Exact comparison: the text 0,85 must give the same double as the literal 0.85.
            EXPECT_EQ(l.Werte[i].Wert, f.Werte[i].Wert) << i;
            EXPECT_EQ(l.Werte[i].Art, f.Werte[i].Art) << i;
        }
        // Compares number, order and wording of the messages at once, so an extra message fails
        // too.
        EXPECT_EQ(l.Fehler, f.Fehler);
    }
}

// At most Grenzen::Messwerte rows are read; the first row beyond says so, and no more messages follow,
// however many bad rows a file has.
TEST(Messwerte, HoechstensDreitausend)
{
    const auto zeilen = [](std::size_t n, std::string_view zeile) {
        std::string s = "Uhrzeit;Wert\n";
        for (std::size_t i = 0; i < n; ++i)
            s.append(zeile).append("\n");
        return s;
    };
    // Exactly the limit must pass without a message; the header does not count as a row.
    const Messwertlesung genug = MesswerteLesen(zeilen(Grenzen::Messwerte, "21:00;0,5"), Messart::Blut);
    EXPECT_EQ(genug.Werte.size(), Grenzen::Messwerte);
    EXPECT_TRUE(genug.Fehler.empty());
    const Messwertlesung zuViele = MesswerteLesen(zeilen(Grenzen::Messwerte + 1, "21:00;0,5"), Messart::Blut);
    EXPECT_EQ(zuViele.Werte.size(), Grenzen::Messwerte);
    EXPECT_EQ(zuViele.Fehler,
        std::vector<std::string> { "Zeile 3002: mehr als 3000 Messwerte; erlaubt sind höchstens 3000." });
    // Bad rows count towards the limit like good ones. Otherwise this text would give 100000
    // messages instead of 3000 and the closing one.
    const Messwertlesung schlecht = MesswerteLesen(zeilen(100000, "21:00;x"), Messart::Blut);
    EXPECT_EQ(schlecht.Fehler.size(), Grenzen::Messwerte + 1);
    EXPECT_EQ(schlecht.Fehler.back(), "Zeile 3002: mehr als 3000 Messwerte; erlaubt sind höchstens 3000.");
}

// A file as spreadsheets save "Unicode text": UTF-16 after its byte order mark, little- or big-endian.
TEST(Messwerte, DateiInUtf16)
{
    test::Arbeitsordner ordner;
    // Writes each 16-bit unit as two bytes by shifting, so the result does not depend on the byte
    // order of the machine running the test.
    const auto utf16 = [](std::u16string_view text, bool gross) {
        // The byte order mark is all that tells the reader the order, as neither call below is
        // given it.
        std::string s = gross ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t c : text) {
            const char hoch = static_cast<char>(c >> 8);
            const char tief = static_cast<char>(c & 0xFF);
            // For plain letters one of the two bytes is zero. Appending single characters keeps
            // it, where a C string would end there.
            s += gross ? hoch : tief;
            s += gross ? tief : hoch;
        }
        return s;
    };
    // "Uhrzeit ä 😀" in the header: a character beyond 16 bits comes as a pair of surrogates.
    const std::u16string_view text = u"Uhrzeit \u00E4 \U0001F600\tWert\r\n20:30\t0,5\r\n21:00\t0,6\tserum\r\n";
    for (bool gross : { false, true }) {
        SCOPED_TRACE(gross ? "UTF-16BE" : "UTF-16LE");
        const std::filesystem::path datei = ordner.Pfad() / "werte.txt";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is read. Binary mode keeps the bytes from being changed at line ends, and trunc drops
        // the file of the previous pass.
        std::ofstream(datei, std::ios::binary | std::ios::trunc) << utf16(text, gross);
        std::string inhalt;
        // Returns the message, empty on success, and hands the text over in inhalt: UTF-8, without
        // the byte order mark and with its line ends unchanged.
        EXPECT_EQ(MesswertdateiLesen(datei.string(), inhalt), "");
        EXPECT_EQ(inhalt, "Uhrzeit ä 😀\tWert\r\n20:30\t0,5\r\n21:00\t0,6\tserum\r\n");
        const Messwertlesung l = MesswerteOeffnen(datei.string(), Messart::Blut);
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(l.Fehler.empty()) << l.Fehler.front();
        ASSERT_EQ(l.Werte.size(), 2u);
        EXPECT_EQ(l.Werte[1].Wert, 0.6);
        EXPECT_EQ(l.Werte[1].Art, Messart::Serum);
    }
    // What is no UTF-16 becomes U+FFFD: a lone surrogate, an odd last byte.
    EXPECT_EQ(Utf16AlsUtf8(std::string_view("\x00\xD8\x41\x00\x42", 5), false), "\uFFFDA\uFFFD");
    // Big-endian, starting with the second half of a pair that has no first half. Only that unit
    // is replaced; the A after it is kept. The length is given because the bytes contain zeros.
    EXPECT_EQ(Utf16AlsUtf8(std::string_view("\xDC\x00\x00\x41", 4), true), "\uFFFDA");
}

// A file beyond the bound is refused by its size, before it is read.
TEST(Messwerte, DateiUeberDerGrenze)
{
    test::Arbeitsordner ordner;
    const std::filesystem::path datei = ordner.Pfad() / "gross.csv";
    // One valid row, so an empty result below can only come from the size.
    std::ofstream(datei) << "21:00;0,5\n";
#if defined(__EMSCRIPTEN__)
    // WebAssembly's C library sets a file's length in 32 bits.
    const std::uintmax_t groesse = std::uintmax_t(1) << 30;
    const std::string text = "1024 MB";
#else
    // 2^40 bytes divided by 2^20 bytes per MB gives the 1048576 in the message.
    const std::uintmax_t groesse = std::uintmax_t(1) << 40;
    const std::string text = "1048576 MB";
#endif
    // Sets the length without writing the data, so a file system that stores holes needs hardly
    // any space for it.
    std::filesystem::resize_file(datei, groesse);
    const Messwertlesung l = MesswerteOeffnen(datei.string(), Messart::Blut);
    EXPECT_TRUE(l.Werte.empty());
    // One message for the whole file, with no line number, since no line was looked at.
    EXPECT_EQ(l.Fehler,
        std::vector<std::string> { "Die Messwerte „" + datei.string()
            + "“ können nicht gelesen werden: Die Datei ist zu groß (" + text + "; höchstens 4 MB)." });
}

TEST(Messwerte, VorgabeDerArtUndUmrechnungInBlutpromille)
{
    // The kind passed in fills only the first row; the second names serum and keeps it.
    const Messwertlesung l = MesswerteLesen("21:30;0,25\n22:00;1,2;serum\n", Messart::Atem);
    ASSERT_EQ(l.Werte.size(), 2u);
    EXPECT_EQ(l.Werte[0].Art, Messart::Atem);
    // Breath values in mg/L are doubled, so 0.25 gives 0.5; serum values are divided by 1.2, and
    // blood values stay as they are.
    EXPECT_EQ(BlutPromille(l.Werte[0]), 0.5);
    EXPECT_EQ(BlutPromille(l.Werte[1]), 1.0);
    EXPECT_EQ(BlutPromille({ 0, 0.85, Messart::Blut }), 0.85);
}

TEST(Messwerte, InDerSzenarioDateiAbVersion2)
{
    Szenario s = StartSzenario();
    const std::string ohne = SzenarioText(s);
    // Without measured values the text stays at version 1; only the list raises it to 2.
    EXPECT_NE(ohne.find("\"version\": 1,"), std::string::npos);
    // Not in order of time: 00:10 on the next day, minute 1450, stands before 23:00, minute 1380.
    // The checks by index below show that saving and reading keep the order given.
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
    // Writing what was read gives the same text again, so nothing is lost or reformatted on the
    // way.
    EXPECT_EQ(SzenarioText(*l.Wert), text);

    // Changes the first match in a copy, leaving the good text for the next case. The searched
    // text must occur, otherwise replace throws out_of_range.
    const auto ersetzt = [&](std::string_view alt, std::string_view neu) {
        std::string t = text;
        t.replace(t.find(alt), alt.size(), neu);
        return t;
    };
    // Entries are counted from 1 in the messages, unlike the indices above. The upper limit
    // depends on the kind: 7 is refused for breath, where 5 is the most, though it would pass as a
    // blood value, which may reach 10.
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
        // One bad entry leaves no scenario at all, not one without that value.
        EXPECT_FALSE(f.Wert);
        EXPECT_EQ(f.Meldung, meldung);
    }
}

} // namespace
} // namespace pegel
