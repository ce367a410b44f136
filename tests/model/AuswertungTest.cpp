/*
 * Checks how Auswerten reads maximum, end value and the two limit times from a course with ten
 * samples per minute. Whole calculations from test::Berechnet cover the usual results, while
 * HandVerlauf supplies courses with single samples set by hand for ties, rounding and limits. The
 * scan for the limit times starts from the maximum's rounded minute, not from its sample, so the
 * rounding tested for ProbeInMinuten also decides which samples are examined. The last test pins
 * the bits of both limits.
 */
#include "model/Auswertung.h"
#include "tests/Modellrechnung.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace pegel {
namespace {

// One calculation with its expected readouts. An empty pEnde, tmax or pmax skips the comparison,
// but an empty t029 or t000 is itself the expected result.
struct Lauf {
    const char *name;
    test::Eingaben eingaben;
    // Expected readouts; an empty column is not compared.
    std::optional<double> pEnde;
    std::optional<std::int32_t> tmax;
    std::optional<double> pmax;
    // Empty where the course has no qualifying sample.
    std::optional<std::int32_t> t029, t000;
};

TEST(Auswerten, ErgebnisseGanzerBerechnungen)
{
    constexpr std::nullopt_t keine = std::nullopt;
    // Without alcohol the maximum is sample 0 and the scan finds sample 1 below both limits, which
    // rounds to minute 0. With a maximum of 0.15955 the course is below 0.29 from the start, so
    // T029 equals Tmax, 94.
    const Lauf laeufe[] = {
        { "Startwerte", { 120, 100, 70 }, 0.99383, 186, 1.2883078, 550, 744 },
        { "ohne Defizit", { 120, 100, 70, true, 0 }, 1.13, 190, 1.4778618, 612, 805 },
        { "ohne Alkohol", { 120, 0, 70 }, 0.0, 0, 0.0, 0, 0 },
        { "Maximum unter 0,29", { 60, 20, 70 }, keine, 94, 0.15955, 94, 290 },
        { "Trinken bis zum Ende", { 900, 100, 70 }, keine, 900, keine, keine, keine },
        { "400 g", { 120, 400, 70 }, keine, keine, keine, keine, keine },
    };
    for (const Lauf &l : laeufe) {
        SCOPED_TRACE(l.name);
        const Auswertung a = Auswerten(*test::Berechnet(l.eingaben));
        EXPECT_EQ(a.TEnde, l.eingaben.Trinkdauer);
        // The drinking times in the table lie between 60 and 900 minutes, so a value at the end
        // must exist even where its size is not compared.
        ASSERT_TRUE(a.PEnde.has_value());
        if (l.pEnde) {
            EXPECT_NEAR(*a.PEnde, *l.pEnde, 0.005);
        }
        if (l.tmax) {
            EXPECT_EQ(a.Tmax, *l.tmax);
        }
        if (l.pmax) {
            EXPECT_NEAR(a.Pmax, *l.pmax, 5e-6);
        }
        EXPECT_EQ(a.T029, l.t029);
        EXPECT_EQ(a.T000, l.t000);
    }
}

TEST(Auswerten, TrinkenBisZumEndeHatDasMaximumAufDerLetztenProbe)
{
    const auto z = test::Berechnet({ .Trinkdauer = 900 });
    const Auswertung a = Auswerten(*z);
    // Minute 900 is sample 9000, the last one. Both values are taken from the course unchanged, so
    // they are compared without a tolerance.
    EXPECT_EQ(a.PEnde, z->PromilleVerlauf[9000]);
    EXPECT_EQ(a.Pmax, z->PromilleVerlauf[9000]);
}

TEST(ProbeInMinuten, RundetHalbeAufDieGeradeMinute)
{
    // Halves go to the even neighbour: sample 5 is minute 0.5 and gives 0, 15 is 1.5 and gives 2,
    // 25 is 2.5 and gives 2. Hence 1855 and 1865 both give 186, one rounded up and the other down.
    const std::pair<int, int> faelle[] = { { 0, 0 }, { 4, 0 }, { 5, 0 }, { 6, 1 }, { 15, 2 }, { 25, 2 }, { 1855, 186 },
        { 1857, 186 }, { 1865, 186 }, { 1875, 188 }, { 5505, 550 }, { 6115, 612 }, { 9000, 900 } };
    for (auto [probe, minuten] : faelle) {
        SCOPED_TRACE(probe);
        EXPECT_EQ(ProbeInMinuten(probe), minuten);
    }
}

// Courses made by hand, to reach the corners of the scans.
class HandVerlauf : public ::testing::Test {
protected:
    void SetUp() override
    {
        // make_unique starts the course at zero, so a test sets only the samples it needs.
        z = std::make_unique<Modellzustand>();
        z->Trinkdauer = 10;
    }
    std::unique_ptr<Modellzustand> z;
};

// A later sample of equal height must not displace the first: sample 800 would give minute 80.
TEST_F(HandVerlauf, VonGleichenMaximaGiltDasFruehste)
{
    z->PromilleVerlauf[700] = 1.0;
    z->PromilleVerlauf[800] = 1.0;
    const Auswertung a = Auswerten(*z);
    EXPECT_EQ(a.Tmax, 70);
    EXPECT_EQ(a.Pmax, 1.0);
    EXPECT_EQ(a.T029, 70); // sample 701 is 0 already
}

TEST_F(HandVerlauf, SucheBeginntNachDerGerundetenMinute)
{
    // Maximum on sample 1865: minute 186, so the scan begins at sample 1861, before the maximum.
    for (int j = 1850; j <= 1870; ++j)
        z->PromilleVerlauf[j] = 1.0;
    z->PromilleVerlauf[1865] = 2.0;
    // A scan starting right after the maximum, at 1866, would miss this sample and end at 1871,
    // minute 187.
    z->PromilleVerlauf[1862] = 0.1; // below 0.29, and examined although it lies before the maximum
    Auswertung a = Auswerten(*z);
    EXPECT_EQ(a.Tmax, 186);
    EXPECT_EQ(a.T029, 186); // sample 1862 rounds to 186

    // Maximum on sample 1855: minute 186 again; samples 1856 to 1860 are never examined.
    z->PromilleVerlauf.fill(0.0);
    for (int j = 1850; j <= 1870; ++j)
        z->PromilleVerlauf[j] = 1.0;
    z->PromilleVerlauf[1855] = 2.0;
    // A scan starting at 1856 would stop here and give 186 instead of 187.
    z->PromilleVerlauf[1858] = 0.1;
    a = Auswerten(*z);
    EXPECT_EQ(a.Tmax, 186);
    EXPECT_EQ(a.T029, 187); // sample 1871, the first after 1860 below the limit
}

TEST_F(HandVerlauf, GrenzenWerdenMitAchtzigBitVerglichen)
{
    // The double nearest 0.29 lies below the 80-bit limit, the double nearest 0.005 above its limit.
    z->PromilleVerlauf[10] = 1.0;
    // Compared as doubles, 0.29 would not be below 0.29 and T029 would stay empty. Against the
    // 80-bit limit sample 11 already counts, and 1.1 rounds to 1.
    for (int j = 11; j <= AnzahlSchritte; ++j)
        z->PromilleVerlauf[j] = 0.29;
    Auswertung a = Auswerten(*z);
    EXPECT_EQ(a.T029, 1);
    EXPECT_EQ(a.T000, std::nullopt);

    for (int j = 11; j <= AnzahlSchritte; ++j)
        z->PromilleVerlauf[j] = 0.005;
    // The first sample below the second limit; the 0.005 before it lies just above.
    z->PromilleVerlauf[4000] = 0.004999999999999999;
    a = Auswerten(*z);
    EXPECT_EQ(a.T029, 1);
    EXPECT_EQ(a.T000, 400);
}

TEST_F(HandVerlauf, TrinkendeNurInnerhalbDerSpanne)
{
    z->PromilleVerlauf[0] = 0.0;
    z->PromilleVerlauf[9000] = 0.5;
    // The outermost values would overflow 32 bits if multiplied by ten, so the range has to be
    // checked before a sample index is formed. The smallest one is written as a subtraction
    // because 2147483648 does not fit an int.
    for (auto [trinkdauer, vorhanden] : { std::pair { 0, true }, std::pair { 900, true }, std::pair { 901, false },
             std::pair { -1, false }, std::pair { 2147483647, false }, std::pair { -2147483647 - 1, false } }) {
        SCOPED_TRACE(trinkdauer);
        z->Trinkdauer = trinkdauer;
        const Auswertung a = Auswerten(*z);
        EXPECT_EQ(a.TEnde, trinkdauer);
        EXPECT_EQ(a.PEnde.has_value(), vorhanden);
    }
    z->Trinkdauer = 900;
    EXPECT_EQ(Auswerten(*z).PEnde, 0.5);
}

TEST(Grenzen, SindDieNaechstenAchtzigBitWerte)
{
    struct Fall {
        const char *name;
        Erweitert wert;
        std::uint16_t exponent;
        std::uint64_t signifikand;
    };
    // The exponent field has a bias of 16383 and the significand carries its leading 1. 0x3FFD
    // means 2^-2 and the significand about 1.16, together 0.29; 0x3FF7 means 2^-8 and about 1.28,
    // together 0.005.
    const Fall faelle[] = {
        { "Fahrgrenze", Fahrgrenze, 0x3FFD, 0x947AE147AE147AE1 },
        { "Nuechterngrenze", Nuechterngrenze, 0x3FF7, 0xA3D70A3D70A3D70A },
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_FALSE(f.wert.Negativ);
        EXPECT_EQ(f.wert.Exponentfeld, f.exponent);
        EXPECT_EQ(f.wert.Signifikand, f.signifikand);
    }
}

} // namespace
} // namespace pegel
