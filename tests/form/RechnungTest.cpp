/*
 * Drives the form through clicks and inputs and checks the record that BerechnenClick leaves
 * behind, reached through LetzteRechnung. A successful run puts a new record with the next number
 * in place of the old one, while a failing run leaves the old one there and sets Rechenfehler. The
 * expected courses come from test::Berechnet, which calculates without the form.
 */
#include "form/Rechnung.h"
#include "form/Formular.h"
#include "model/Fehler.h"
#include "tests/Modellrechnung.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace pegel {
namespace {

// Compares the bytes of the whole course, so even 0.0 and -0.0 count as different. This relies on
// Verlauf holding its samples inside itself, as sizeof would otherwise not cover them.
bool Gleich(const Verlauf &a, const Verlauf &b)
{
    return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

// The record of a complete calculation: the model state as the run left it, the readouts and their
// texts; a later calculation leaves it as it was.
TEST(Rechnung, HaeltDieVollstaendigeRechnungFest)
{
    Formular form;
    form.FormCreate();
    EXPECT_EQ(form.LetzteRechnung(), nullptr);
    form.AufgabeClick(Aufgabe::Aufgabe2b);
    // This click is accepted because the preset 2b leaves the sex options enabled; after Aufgabe1
    // it would be refused.
    ASSERT_TRUE(form.OptionKlicken(Option::TRBweiblich));
    form.EingabeSetzen(Eingabe::Edit3, "60");
    form.BerechnenClick();
    // This pointer does not own the record, so it is used only until the next calculation replaces
    // it.
    const Rechnung *r = form.LetzteRechnung().get();
    ASSERT_NE(r, nullptr);
    const auto kern = test::Berechnet({ 120, 100, 60, false, 0, true });
    EXPECT_TRUE(Gleich(r->Zustand.PromilleVerlauf, kern->PromilleVerlauf));
    EXPECT_TRUE(Gleich(r->Zustand.MagenVerlauf, kern->MagenVerlauf));
    EXPECT_TRUE(Gleich(r->Zustand.BlutVerlauf, kern->BlutVerlauf));
    EXPECT_TRUE(Gleich(r->Zustand.PromilleVerlauf, form.Zustand().PromilleVerlauf));
    EXPECT_EQ(r->Nummer, 1u);
    EXPECT_EQ(r->Zustand.Gewicht, 60);
    EXPECT_FALSE(r->Zustand.Maennlich);
    EXPECT_EQ(r->Werte.Tmax, Auswerten(*kern).Tmax);
    EXPECT_EQ(r->Texte.LTmax, form.Text(Anzeige::LTmax));
    EXPECT_EQ(r->Zustand.DatenDateiName, form.Zustand().DatenDateiName);
    EXPECT_TRUE(form.Rechenfehler().empty());

    // The shared pointer keeps the first record alive after the form has moved on to the second.
    const std::shared_ptr<const Rechnung> erste = form.LetzteRechnung();
    form.AufgabeClick(Aufgabe::Aufgabe1);
    form.EingabeSetzen(Eingabe::Edit2, "80");
    form.BerechnenClick();
    EXPECT_EQ(form.LetzteRechnung()->Nummer, 2u);
    EXPECT_EQ(form.LetzteRechnung()->Zustand.Alkoholmenge, 80);
    EXPECT_EQ(erste->Zustand.Alkoholmenge, 100);
    EXPECT_TRUE(Gleich(erste->Zustand.PromilleVerlauf, kern->PromilleVerlauf));
}

// A failing calculation keeps the last complete one, and its message stays until the next one
// runs to its end.
TEST(Rechnung, Fehlschlag)
{
    Formular form;
    form.FormCreate();
    form.BerechnenClick();
    const std::shared_ptr<const Rechnung> letzte = form.LetzteRechnung();
    const std::uint64_t stand = form.Verlaufsstand();
    // Zero is a readable number, so setting it succeeds and the error arises only in the
    // calculation.
    form.EingabeSetzen(Eingabe::Edit3, "0");
    EXPECT_THROW(form.BerechnenClick(), Fehler);
    EXPECT_EQ(form.Rechenfehler(), "Ungültige Gleitkommaoperation.");
    EXPECT_NE(form.Verlaufsstand(), stand);
    // Compares the pointers: the record must be the same object, not an equal copy.
    EXPECT_EQ(form.LetzteRechnung(), letzte);
    EXPECT_EQ(form.LetzteRechnung()->Nummer, 1u);

    form.EingabeSetzen(Eingabe::Edit3, "70");
    form.BerechnenClick();
    EXPECT_TRUE(form.Rechenfehler().empty());
    // The failed run used up no number, so this is 2 and not 3.
    EXPECT_EQ(form.LetzteRechnung()->Nummer, 2u);
}

} // namespace
} // namespace pegel
