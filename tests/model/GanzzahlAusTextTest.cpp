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
            ADD_FAILURE() << "accepted";
        } catch (const Fehler &f) {
            EXPECT_EQ(std::string(f.what()), std::string("'") + text + "' ist kein gültiger Integerwert");
        }
    }
}

} // namespace
} // namespace pegel
