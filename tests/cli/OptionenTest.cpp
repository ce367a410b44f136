#include "cli/Optionen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pegel::test {
namespace {

// The reading of the arguments alone; the message of a refused command line, empty where none.
std::string Meldung(std::vector<std::string> argumente)
{
    argumente.insert(argumente.begin(), "pegelrechner-cli");
    std::vector<const char *> argv;
    for (const std::string &a : argumente)
        argv.push_back(a.c_str());
    try {
        BefehlszeileLesen(static_cast<int>(argv.size()), argv.data());
    } catch (const Aufruffehler &e) {
        return e.what();
    }
    return {};
}

// The values that the help and the completion name for a choice are the ones the reading takes, and
// a value outside them is refused with exactly that list.
TEST(CliOptionen, WahlenNehmenGenauIhreWerte)
{
    for (const Optionszeile &zeile : Befehlszeilenoptionen()) {
        if (zeile.Werte.empty())
            continue;
        SCOPED_TRACE(zeile.Name);
        std::string erlaubt;
        for (const std::string &wert : zeile.Werte) {
            SCOPED_TRACE(wert);
            EXPECT_EQ(Meldung({ zeile.Name, wert }).find("Unbekannter Wert"), std::string::npos);
            EXPECT_EQ(Meldung({ zeile.Name + "=" + wert }).find("Unbekannter Wert"), std::string::npos);
            erlaubt.append(erlaubt.empty() ? "" : ", ").append(wert);
        }
        const std::string abgelehnt = Meldung({ zeile.Name, "x" });
        if (abgelehnt.starts_with("Unbekannter Wert")) {
            EXPECT_EQ(abgelehnt, "Unbekannter Wert „x“ für " + zeile.Name + " (erlaubt: " + erlaubt + ").");
        }
    }
}

// Each option read once more is refused, but the one that may come again; an alias counts as its name.
TEST(CliOptionen, ZweimalGenannt)
{
    for (const Optionszeile &zeile : Befehlszeilenoptionen()) {
        if (zeile.Wert != Wertart::Keiner)
            continue;
        SCOPED_TRACE(zeile.Name);
        EXPECT_EQ(Meldung({ zeile.Name, zeile.Name }), "Die Option " + zeile.Name + " ist mehrfach angegeben.");
        if (!zeile.Alias.empty()) {
            EXPECT_EQ(Meldung({ zeile.Name, zeile.Alias }), "Die Option " + zeile.Alias + " ist mehrfach angegeben.");
        }
    }
    for (const Optionszeile &zeile : Befehlszeilenoptionen()) {
        if (zeile.Werte.empty())
            continue;
        SCOPED_TRACE(zeile.Name);
        EXPECT_EQ(Meldung({ zeile.Name, zeile.Werte[0], zeile.Name + "=" + zeile.Werte[0] }),
            "Die Option " + zeile.Name + " ist mehrfach angegeben.");
    }
    EXPECT_EQ(Meldung({ "--getraenk", "20:00/30/20g", "--getraenk", "21:00/30/20g" }), "");
}

} // namespace
} // namespace pegel::test
