/*
 * Pins the model's constants to exact bit patterns and checks what a record holds before and after
 * KonstantenSetzen. The second test follows one record through start-up: all zero at first, then
 * filled with inputs, then given its constants. It checks the fields that call leaves alone as
 * well as those it sets.
 */
#include "model/Modellzustand.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>

namespace pegel {
namespace {

// Comparing patterns demands the identical double, down to the last bit and the sign of zero,
// which == would overlook.
std::uint64_t Bits(double d)
{
    return std::bit_cast<std::uint64_t>(d);
}

TEST(Modellzustand, KonstantenHabenIhreGenauenBits)
{
    struct Fall {
        const char *name;
        double wert;
        std::uint64_t bits;
    };
    // Michaeliskonstante and Zeitschritt share one pattern because both are 0.1; its final A,
    // after a run of 9s, comes from rounding the endless binary fraction up.
    const Fall faelle[] = {
        { "Resorbtionsrate", Konstante::Resorbtionsrate, 0x3F97A8D00A0AB786 },
        { "MyBasis", Konstante::MyBasis, 0x3FC5555555555555 },
        { "Michaeliskonstante", Konstante::Michaeliskonstante, 0x3FB999999999999A },
        { "Zeitschritt", Konstante::Zeitschritt, 0x3FB999999999999A },
        { "FaktorMaennlich", Konstante::FaktorMaennlich, 0x3FE5555555555555 },
        { "FaktorWeiblich", Konstante::FaktorWeiblich, 0x3FE1EB851EB851EC },
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Bits(f.wert), f.bits);
    }
    // The constants are what plain double arithmetic gives for the fractions they stand for.
    EXPECT_EQ(Konstante::MyBasis, 1.0 / 6.0);
    EXPECT_EQ(Konstante::FaktorMaennlich, 2.0 / 3.0);
    EXPECT_EQ(Konstante::FaktorWeiblich, 0.56);
    EXPECT_EQ(Konstante::Zeitschritt, 0.1);
}

TEST(Modellzustand, BeginntMitNullUndDerStartSetztNurKonstantenUndVorgaben)
{
    auto z = std::make_unique<Modellzustand>();
    EXPECT_EQ(z->Gewicht, 0);
    EXPECT_EQ(z->My, 0.0);
    EXPECT_EQ(z->MyBasis, 0.0);
    EXPECT_FALSE(z->Maennlich);
    EXPECT_FALSE(z->MyGewichtsabhaengig);
    EXPECT_TRUE(z->DatenDateiName.empty());

    z->Gewicht = 70; // taken over from the weight field before the constants are set
    // Neither -3 nor 2.5 is a zero or a default, so an overwrite by KonstantenSetzen would show in
    // the checks below.
    z->Trinkdauer = -3;
    z->PromilleVerlauf[17] = 2.5;
    KonstantenSetzen(*z);

    EXPECT_EQ(Bits(z->Resorbtionsrate), 0x3F97A8D00A0AB786u);
    EXPECT_EQ(z->MyBasis, Konstante::MyBasis);
    EXPECT_EQ(z->Michaeliskonstante, 0.1);
    EXPECT_EQ(z->Zeitschritt, 0.1);
    EXPECT_EQ(z->Bezugsgewicht, 70);
    EXPECT_EQ(z->Fluessigkeitsfaktor, 2.0 / 3.0);
    EXPECT_EQ(z->Resorbtionsdefizit, 10);
    EXPECT_TRUE(z->Maennlich);
    EXPECT_TRUE(z->MyGewichtsabhaengig);
    EXPECT_EQ(z->Modellzeit, 0.0);
    // Untouched: the inputs, My, the series.
    EXPECT_EQ(z->Gewicht, 70);
    EXPECT_EQ(z->Trinkdauer, -3);
    EXPECT_EQ(z->My, 0.0);
    EXPECT_EQ(z->PromilleVerlauf[17], 2.5);
}

} // namespace
} // namespace pegel
