#include "form/Formular.h"

#include "model/Fehler.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pegel {
namespace {

// The presets' outcome depends on the stomach option selected before: only a selection of "leer"
// that moves the mark runs its handler, which replaces the preset's deficit by 10.
TEST(Formular, VoreinstellungNachVorherigerAuswahl)
{
    struct Fall {
        Aufgabe aufgabe;
        std::optional<Option> vorher; // clicked before the preset; none: "leer" stays selected
        std::int32_t defizit;
        const char *label3;
        bool geschlechtFrei, magenFrei;
    };
    const Fall faelle[] = {
        { Aufgabe::Aufgabe1, std::nullopt, 0, " 10.00", false, false },
        { Aufgabe::Aufgabe1, Option::TRBhalb, 10, " 10.00", false, false },
        { Aufgabe::Aufgabe2a, std::nullopt, 0, " 10.00", false, false },
        { Aufgabe::Aufgabe2b, Option::TRBvoll, 10, " 10.00", true, false },
        { Aufgabe::Aufgabe2b, Option::TRBweiblich, 0, " 10.00", true, false },
        { Aufgabe::Aufgabe2c, Option::TRBdreiviertel, 10, " 10.00", true, true },
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(std::string(Angaben(f.aufgabe).Beschriftung) + " nach "
            + std::string(f.vorher ? Angaben(*f.vorher).Beschriftung : "nichts"));
        Formular form;
        form.FormCreate();
        if (f.vorher) {
            ASSERT_TRUE(form.OptionKlicken(*f.vorher));
        }
        form.AufgabeClick(f.aufgabe);
        EXPECT_EQ(form.Zustand().Resorbtionsdefizit, f.defizit);
        EXPECT_EQ(form.Text(Anzeige::Label3), f.label3);
        EXPECT_EQ(form.Text(Anzeige::Label2), "  0.67");
        EXPECT_TRUE(form.Zustand().Maennlich);
        EXPECT_TRUE(form.Stand(Option::TRBmaennlich).Ausgewaehlt && form.Stand(Option::TRBleer).Ausgewaehlt);
        EXPECT_FALSE(form.Stand(Option::TRBweiblich).Ausgewaehlt || form.Stand(Option::TRBvoll).Ausgewaehlt);
        EXPECT_EQ(form.Stand(Option::TRBweiblich).Aktiv, f.geschlechtFrei);
        EXPECT_EQ(form.Stand(Option::TRBvoll).Aktiv, f.magenFrei);
        // A disabled option refuses a click and keeps everything as it is.
        if (!f.magenFrei) {
            EXPECT_FALSE(form.OptionKlicken(Option::TRBviertel));
            EXPECT_EQ(form.Zustand().Resorbtionsdefizit, f.defizit);
        }
    }
}

// A failing step ends the handler there; what it changed before stays, the readouts keep the last
// complete calculation.
TEST(Formular, FehlerBeendetDenHandlerAmFehlschritt)
{
    Formular form;
    form.FormCreate();
    form.BerechnenClick();
    const std::string maximum = form.Text(Anzeige::LPmax);
    form.EingabeSetzen(Eingabe::Edit1, "60");
    EXPECT_THROW(form.EingabeSetzen(Eingabe::Edit3, "7a"), Fehler);
    EXPECT_EQ(form.Eingabetext(Eingabe::Edit3), "7a");
    EXPECT_EQ(form.Zustand().Gewicht, 70);
    EXPECT_THROW(form.BerechnenClick(), Fehler);
    EXPECT_EQ(form.Zustand().Trinkdauer, 60);
    EXPECT_EQ(form.Text(Anzeige::LPmax), maximum);
    EXPECT_EQ(form.Text(Anzeige::Label27), "GWTR-70-100-120-10-m.DAT");
}

} // namespace
} // namespace pegel
