/*
 * Checks the conversion of text to a 32-bit integer from three sides: accepted forms with their
 * values, refused forms, and the message for long refused texts. A refusal is a thrown Fehler
 * whose what() quotes the input, so the tests compare the whole message and not just the exception
 * type.
 */
#include "model/GanzzahlAusText.h"

#include "model/Fehler.h"

#include <gtest/gtest.h>

#include <string>

namespace pegel {
namespace {

struct Angenommen {
    const char *Text;
    std::int32_t Wert;
};

// Decimal texts must lie within the signed range, but hexadecimal ones may fill all 32 bits and
// are read as a two's complement pattern: $80000000 is the minimum and $FFFFFFFF is -1. Leading
// zeros do not count towards a length limit. The minimum is written as -2147483647 - 1 because
// 2147483648 does not fit an int.
const Angenommen AngenommenTabelle[] = {
    { "120", 120 },
    { " 120", 120 },
    { "    120", 120 },
    { "+120", 120 },
    { "0120", 120 },
    { "$78", 120 },
    { "x78", 120 },
    { "X78", 120 },
    { "0x78", 120 },
    { "0X78", 120 },
    { "  $78", 120 },
    { "$ff", 255 },
    { "$Ff", 255 },
    { "0", 0 },
    { "-0", 0 },
    { "+0", 0 },
    { "-70", -70 },
    { "2147483647", 2147483647 },
    { "-2147483648", -2147483647 - 1 },
    { "+00000000002147483647", 2147483647 },
    { "-000000000000002147483648", -2147483647 - 1 },
    { "$7FFFFFFF", 2147483647 },
    { "$80000000", -2147483647 - 1 },
    { "$FFFFFFFF", -1 },
    { "0xfffffffe", -2 },
    { "$00000000000078", 120 },
    { "x0", 0 },
    { "0x0", 0 },
};

TEST(GanzzahlAusText, AngenommeneFormen)
{
    for (const Angenommen &z : AngenommenTabelle) {
        SCOPED_TRACE(std::string("'") + z.Text + "'");
        EXPECT_EQ(GanzzahlAusText(z.Text), z.Wert);
    }
}

// Refused texts: the failure names the whole text unchanged, blanks and UTF-8 included.
const char *const AbgelehntTabelle[] = {
    "",
    " ",
    "   ",
    "120 ",
    " 120 ",
    "1.5",
    "12a",
    "-$78",
    "+$78",
    "$-78",
    "0x-5",
    "+",
    "-",
    "+-1",
    "--1",
    "+ 5",
    "\t5",
    "5\n",
    "\xC2\xA0\x35",
    "2147483648",
    "-2147483649",
    "99999999999999999999999",
    "-99999999999999999999999",
    "$100000000",
    "0x1FFFFFFFF",
    "$FFFFFFFFFFFFFFFFF",
    "$",
    "x",
    "0x",
    "0X",
    "$ 1",
    "$g",
    "00x1",
    "0x0x1",
    "1e3",
    "0b101",
    "\xEF\xBC\x91\xEF\xBC\x92",
    "\xC3\xA4",
};

TEST(GanzzahlAusText, AbgelehnteTexte)
{
    for (const char *text : AbgelehntTabelle) {
        SCOPED_TRACE(std::string("'") + text + "'");
        try {
            GanzzahlAusText(text);
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining texts
            // are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const Fehler &f) {
            EXPECT_EQ(std::string(f.what()), std::string("'") + text + "' ist kein gültiger Integerwert");
        }
    }
}

// A pasted text of any length gives a message of bounded length: up to 41 characters the text is
// quoted whole, beyond that its first and last 20 characters with "…" between.
TEST(GanzzahlAusText, LangerTextWirdInDerMitteGekuerzt)
{
    const std::string a20(20, 'a');
    const std::string z20(20, 'z');
    // Twenty characters but 40 bytes, so a limit counted in bytes would cut these texts at the
    // wrong place.
    const std::string ae20 = [] {
        std::string s;
        for (int i = 0; i < 20; ++i)
            s += "\u00e4";
        return s;
    }();
    // The limit is 20 + 1 + 20 = 41, so the ellipsis always replaces at least two characters. In
    // the four-byte row the first 20 characters are the emoji and 19 two-byte letters, hence
    // substr(0, 38); the tail mirrors this with substr(2).
    const struct {
        const char *Name;
        std::string Text;
        std::string Zitat;
    } tabelle[] = {
        { "41 characters stay whole", a20 + "m" + z20, a20 + "m" + z20 },
        { "42 characters are shortened", a20 + "mn" + z20, a20 + "\u2026" + z20 },
        { "a million digits", std::string(1000000, '7'), std::string(20, '7') + "\u2026" + std::string(20, '7') },
        { "two-byte characters count once", ae20 + "x\u00e4" + ae20, ae20 + "\u2026" + ae20 },
        { "four-byte characters are not cut", "\U0001F37A" + ae20 + "\U0001F37A\U0001F37A" + ae20 + "\U0001F37A",
            "\U0001F37A" + ae20.substr(0, 38) + "\u2026" + ae20.substr(2) + "\U0001F37A" },
        { "a continuation byte at the start counts as one", "\x80" + std::string(45, 'a'),
            "\x80" + std::string(19, 'a') + "\u2026" + std::string(20, 'a') },
        { "bytes that are no UTF-8 count one each", std::string(30, '\xFF') + std::string(30, '\xC3'),
            std::string(20, '\xFF') + "\u2026" + std::string(20, '\xC3') },
    };
    for (const auto &zeile : tabelle) {
        SCOPED_TRACE(zeile.Name);
        try {
            GanzzahlAusText(zeile.Text);
            ADD_FAILURE() << "accepted";
        } catch (const Fehler &f) {
            EXPECT_EQ(std::string(f.what()), "'" + zeile.Zitat + "' ist kein gültiger Integerwert");
        }
    }
}

} // namespace
} // namespace pegel
