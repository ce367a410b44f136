/*
 * Checks that MeldungsText appends a full stop only if the last character's code is above that of
 * the stop.
 */
#include "model/Fehler.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace pegel {
namespace {

TEST(Fehler, MeldungstextBekommtEinenPunktNachZeichenUeberDemPunkt)
{
    struct Fall {
        std::string_view text, erwartet;
    };
    // '/' (0x2F) comes directly after '.' (0x2E) and gains a stop; the quote (0x27) does not.
    // Empty text stays empty.
    const Fall faelle[] = {
        { "Gleitkommaüberlauf", "Gleitkommaüberlauf." },
        { "E/A-Fehler 28", "E/A-Fehler 28." },
        { "Fertig.", "Fertig." },
        { "Fehler beim Erzeugen der DatenDatei!", "Fehler beim Erzeugen der DatenDatei!" },
        { "endet mit Blank ", "endet mit Blank " },
        { "", "" },
        { "Wert '-'", "Wert '-'" },
        { "Wert /", "Wert /." },
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(std::string(f.text));
        EXPECT_EQ(MeldungsText(f.text), f.erwartet);
    }
}

} // namespace
} // namespace pegel
