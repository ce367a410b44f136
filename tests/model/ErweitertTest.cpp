/*
 * Checks the software arithmetic of Erweitert by two routes: tables of encodings worked out by
 * hand, and an integer emulation from the fixed-point reference that is run on the same operands.
 * The reference holds a number as an unsigned integer M times 2^E, so the tests convert between E
 * and the exponent field with the offset 16446 and work out the sign themselves. Encodings are
 * compared field by field or as text, never by numeric equality, so a wrong zero sign or NaN
 * pattern shows up. The long double tests depend on the platform's format, and the quadruple table
 * is skipped where it does not apply.
 */
#include "model/Erweitert.h"
#include "tests/model/ErweitertPruefung.h"
#include "tests/output/FestkommaReferenz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace pegel {
namespace {

using test::Bits;

// The significand stores its leading one explicitly in bit 63, so normal values, infinities and
// NaNs here all carry Ib, while subnormals have field 0 and lack it.
constexpr std::uint64_t Ib = Erweitert::IntegerBit;
constexpr std::uint16_t FeldEins = 0x3FFF; // exponent field of 1.0

// Exact results that do not depend on any hardware: conversions, roundings on both sides of ties,
// overflow, gradual underflow and the special values.
TEST(Erweitert, BekannteErgebnisse)
{
    const Erweitert eins = Erweitert(1);
    const Erweitert drei = Erweitert(3);
    // Field 0x7FFE is the last finite one, since 0x7FFF holds infinities and NaNs. With all 64
    // bits set, doubling has to overflow.
    const Erweitert groesster = Erweitert::AusBits(false, 0x7FFE, ~std::uint64_t { 0 });
    const Erweitert kleinsterNormaler = Erweitert::AusBits(false, 1, Ib);
    // One unit in the last place at field 0, which is 2^-16445. Below the normal range every
    // result is a multiple of it, so the rows built on it show the rounding directly.
    const Erweitert kleinsterSubnormaler = Erweitert::AusBits(false, 0, 1);
    const Erweitert nan = Erweitert(std::numeric_limits<double>::quiet_NaN());
    // A double's 53 bits are padded with 11 zero bits, so 0.1 ends in D000, whereas the division
    // -1/10 fills all 64 bits and ends in CCCD. In the subnormal rows, smallest × 3 is exactly 3
    // units; divided by 4 it is 0.75 and rounds to 1, divided by 2 it is 1.5, a tie that goes to
    // the even 2.
    const test::Erwartet tabelle[] = {
        { "double 1", Erweitert(1.0), Bits(false, FeldEins, Ib) },
        { "double 0.1", Erweitert(0.1), Bits(false, 0x3FFB, 0xCCCCCCCCCCCCD000) },
        { "double -0", Erweitert(-0.0), Bits(true, 0, 0) },
        { "smallest subnormal double", Erweitert(std::numeric_limits<double>::denorm_min()),
            Bits(false, FeldEins - 1074, Ib) },
        { "largest double", Erweitert(std::numeric_limits<double>::max()),
            Bits(false, FeldEins + 1023, 0xFFFFFFFFFFFFF800) },
        { "double -Inf", Erweitert(-std::numeric_limits<double>::infinity()), Bits(true, 0x7FFF, Ib) },
        { "double NaN", nan, Bits(false, 0x7FFF, 0xC000000000000000) },
        { "int32 minimum", Erweitert(std::int32_t { -2147483647 - 1 }), Bits(true, FeldEins + 31, Ib) },
        { "uint64 maximum", Erweitert(~std::uint64_t { 0 }), Bits(false, FeldEins + 63, ~std::uint64_t { 0 }) },
        { "int64 minimum", Erweitert(std::numeric_limits<std::int64_t>::min()), Bits(true, FeldEins + 63, Ib) },
        { "int 0 is +0", Erweitert(0), Bits(false, 0, 0) },
        { "1/3 rounds up", eins / drei, Bits(false, 0x3FFD, 0xAAAAAAAAAAAAAAAB) },
        { "2/3 rounds up", Erweitert(2) / drei, Bits(false, 0x3FFE, 0xAAAAAAAAAAAAAAAB) },
        { "-1/10", -eins / Erweitert(10), Bits(true, 0x3FFB, 0xCCCCCCCCCCCCCCCD) },
        { "0.29", Erweitert(29) / Erweitert(100), Bits(false, 0x3FFD, 0x947AE147AE147AE1) },
        // (2^64 − 1)^2 = 2^128 − 2^65 + 1: the 64 bits cut off are 1, far below half.
        { "(2^64-1)^2", Erweitert(~std::uint64_t { 0 }) * Erweitert(~std::uint64_t { 0 }),
            Bits(false, FeldEins + 127, 0xFFFFFFFFFFFFFFFE) },
        // (2^63 + 1) × 3 = 3 × 2^63 + 3: two bits beyond 64, exactly half way, the kept bit odd.
        { "tie to even upward", Erweitert(Ib + 1) * drei, Bits(false, FeldEins + 64, 0xC000000000000002) },
        // (2^63 + 3) × 3 = 3 × 2^63 + 9: half way again, the kept bit even.
        { "tie to even downward", Erweitert(Ib + 3) * drei, Bits(false, FeldEins + 64, 0xC000000000000004) },
        { "overflow", groesster * Erweitert(2), Bits(false, 0x7FFF, Ib) },
        { "negative overflow", groesster / -Erweitert(0.5), Bits(true, 0x7FFF, Ib) },
        { "gradual underflow", kleinsterNormaler / Erweitert(2), Bits(false, 0, Ib >> 1) },
        { "subnormal back up", Erweitert::AusBits(false, 0, Ib >> 1) * Erweitert(2), Bits(false, 1, Ib) },
        { "half the smallest: tie to 0", kleinsterSubnormaler / Erweitert(2), Bits(false, 0, 0) },
        { "3/4 of the smallest", kleinsterSubnormaler * Erweitert(3) / Erweitert(4), Bits(false, 0, 1) },
        { "3/2 of the smallest: tie to 2", kleinsterSubnormaler * Erweitert(3) / Erweitert(2), Bits(false, 0, 2) },
        { "far below the smallest", kleinsterSubnormaler * kleinsterNormaler, Bits(false, 0, 0) },
        { "negative far below", kleinsterSubnormaler / -groesster, Bits(true, 0, 0) },
        { "subnormal operand", Erweitert::AusBits(false, 0, Ib >> 1) * Erweitert::AusBits(false, FeldEins + 100, Ib),
            Bits(false, 100, Ib) },
        { "x / 0", eins / Erweitert(0.0), Bits(false, 0x7FFF, Ib) },
        { "-x / 0", -eins / Erweitert(0.0), Bits(true, 0x7FFF, Ib) },
        { "0 / 0 invalid", Erweitert(0.0) / Erweitert(0.0), Bits(true, 0x7FFF, 0xC000000000000000) },
        { "Inf × 0 invalid", Erweitert(std::numeric_limits<double>::infinity()) * Erweitert(0.0),
            Bits(true, 0x7FFF, 0xC000000000000000) },
        { "x / Inf", eins / -Erweitert(std::numeric_limits<double>::infinity()), Bits(true, 0, 0) },
        { "NaN kept", nan * drei, Bits(false, 0x7FFF, 0xC000000000000000) },
    };
    for (const test::Erwartet &z : tabelle) {
        SCOPED_TRACE(z.Name);
        // Comparing the texts keeps -0 apart from +0 and lets a NaN match itself, which a numeric
        // comparison would not do. A failure then prints sign, field and significand.
        EXPECT_EQ(test::Text(z.Ist), test::Text(z.Soll));
    }
}

TEST(Erweitert, GanzzahlGerundetUndVergleich)
{
    // Ties go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2. The double just below
    // 0.5 must give 0, which adding 0.5 in double precision and truncating would miss. The last
    // row, 2^63, no longer fits a signed 64-bit integer, hence the unsigned result.
    const struct {
        double Wert;
        std::uint64_t Ganz;
    } runden[] = {
        { 0.0, 0 },
        { 0.49999999999999994, 0 },
        { 0.5, 0 },
        { 1.5, 2 },
        { 2.5, 2 },
        { 3.5, 4 },
        { 1e17, 100000000000000000 },
        { 0x1.fffffffffffffp62, 0x7FFFFFFFFFFFFC00 },
        { 0x1p63, Ib },
    };
    for (const auto &z : runden) {
        SCOPED_TRACE(z.Wert);
        EXPECT_EQ(Erweitert(z.Wert).GanzzahlGerundet(), z.Ganz);
    }
    // 2^62 + 0.5 and 2^62 + 1.5 exactly: the ties go to the even neighbour.
    const Erweitert halb = Erweitert::AusBits(false, FeldEins + 62, Ib | 1);
    // At this field the lowest significand bit is worth 2^(62-63) = 1/2, so 2^63 + 3 stands for
    // 2^62 + 1.5. No double can hold such a value, so it is built from bits.
    const Erweitert anderthalb = Erweitert::AusBits(false, FeldEins + 62, Ib | 3);
    EXPECT_EQ(halb.GanzzahlGerundet(), std::uint64_t { 1 } << 62);
    EXPECT_EQ(anderthalb.GanzzahlGerundet(), (std::uint64_t { 1 } << 62) + 2);

    const Erweitert nan = Erweitert(std::numeric_limits<double>::quiet_NaN());
    const Erweitert unendlich = Erweitert(std::numeric_limits<double>::infinity());
    // Zeros of either sign are equal, and a NaN makes the comparison false on both sides. The last
    // two rows show why a limit must not be replaced by a double: 29/100 ends in 7AE1, the double
    // 0.29 is cut to 7800 and lies below it, while the double 0.005 lies above 5/1000.
    const struct {
        const char *Name;
        Erweitert A;
        Erweitert B;
        bool Kleiner;
    } vergleiche[] = {
        { "-0 < +0", Erweitert(-0.0), Erweitert(0.0), false },
        { "+0 < -0", Erweitert(0.0), Erweitert(-0.0), false },
        { "-1 < -0.5", Erweitert(-1.0), Erweitert(-0.5), true },
        { "-0.5 < -1", Erweitert(-0.5), Erweitert(-1.0), false },
        { "-1 < -1", Erweitert(-1.0), Erweitert(-1.0), false },
        { "-Inf < smallest subnormal", -unendlich, Erweitert::AusBits(false, 0, 1), true },
        { "subnormal < smallest normal", Erweitert::AusBits(false, 0, Ib - 1), Erweitert::AusBits(false, 1, Ib), true },
        { "NaN < 1", nan, Erweitert(1), false },
        { "1 < NaN", Erweitert(1), nan, false },
        { "largest < Inf", Erweitert::AusBits(false, 0x7FFE, ~std::uint64_t { 0 }), unendlich, true },
        { "double 0.29 < Fahrgrenze", Erweitert(0.29), Erweitert(29) / Erweitert(100), true },
        { "double 0.005 < Nuechterngrenze", Erweitert(0.005), Erweitert(5) / Erweitert(1000), false },
    };
    for (const auto &z : vergleiche) {
        SCOPED_TRACE(z.Name);
        EXPECT_EQ(z.A < z.B, z.Kleiner);
    }
}

// Every power of ten against the exact big-integer powers of the fixed-point reference.
TEST(Erweitert, ZehnerpotenzenWieDieGanzzahlReferenz)
{
    // The local variable has the same name as the namespace. This compiles because the lookup of a
    // name before :: ignores variables, so both uses can stand side by side in the loop.
    const auto &referenz = referenz::detail::Zehnerpotenzen();
    int abweichungen = 0;
    // The upper bound is included, so the reference table must hold at least GroessteZehnerpotenz
    // + 1 entries.
    for (int k = 0; k <= GroessteZehnerpotenz; ++k) {
        const Erweitert ist = ZehnHoch(k);
        const referenz::detail::Zahl &soll = referenz[static_cast<std::size_t>(k)];
        // 16446 is the bias 16383 plus 63, because E counts from the lowest bit of M and the field
        // from the highest. For 10^0 the field is 16383, so E is -63 and M is 2^63.
        if (ist.Negativ || ist.Signifikand != soll.M || ist.Exponentfeld - 16446 != soll.E) {
            // The counter runs on after the fifth report, so the final check still gives the full
            // number of mismatches.
            if (++abweichungen <= 5)
                ADD_FAILURE() << "10^" << k << ": " << test::Text(ist);
        }
    }
    EXPECT_EQ(abweichungen, 0);
}

// Products and quotients of random normal values against the reference's integer emulation, which
// knows no subnormals or infinities: the exponents stay well inside the normal range.
TEST(Erweitert, MalUndGeteiltWieDieGanzzahlReferenz)
{
    std::mt19937_64 zufall(20250514);
    // Fields run from 12383 to 20383. A product's field is the sum less 16383, plus 1 on carry, so
    // it stays within 8383 to 24384; quotients stay within 8382 to 24383. Widening the range too
    // far would reach results the reference cannot express.
    std::uniform_int_distribution<int> felder(FeldEins - 4000, FeldEins + 4000);
    const auto zufallswert = [&] {
        std::uint64_t signifikand = zufall() | Ib;
        // A third of the significands get trailing zeros, which makes exact results and ties
        // frequent. The shift is at most 63, so bit 63 survives the mask and the value stays
        // normal.
        if (zufall() % 3 == 0)
            signifikand &= ~std::uint64_t { 0 } << (zufall() % 64);
        return Erweitert::AusBits((zufall() & 1) != 0, static_cast<std::uint16_t>(felder(zufall)), signifikand);
    };
    // The sign is dropped here, as the reference has none; the loop derives it separately from the
    // operands.
    const auto zahl = [](Erweitert x) { return referenz::detail::Zahl { x.Signifikand, x.Exponentfeld - 16446 }; };
    test::Abgleich abgleich;
    for (int i = 0; i < test::AnzahlZufallswerte / 5; ++i) {
        const Erweitert a = zufallswert();
        const Erweitert b = zufallswert();
        const bool negativ = a.Negativ != b.Negativ;
        const referenz::detail::Zahl produkt = referenz::detail::Malnehmen(zahl(a), zahl(b));
        const referenz::detail::Zahl quotient = referenz::detail::Teilen(zahl(a), zahl(b));
        // Bits narrows the field to 16 bits without a check, so an exponent outside the range
        // would wrap; the limits on the operands' fields prevent that.
        abgleich.Pruefen("*", a, b, a * b, Bits(negativ, produkt.E + 16446, produkt.M));
        abgleich.Pruefen("/", a, b, a / b, Bits(negativ, quotient.E + 16446, quotient.M));
    }
    EXPECT_EQ(abgleich.Abweichungen, 0) << abgleich.Bericht;
    // Each pair gives two comparisons, 400,000 in all or 100,000 with the address sanitizer. This
    // fails if the loop is cut short, when zero mismatches would mean nothing.
    EXPECT_EQ(abgleich.Vergleiche, 2 * (test::AnzahlZufallswerte / 5));
}

// What "the exact value of a long double" gives on each format. Every double is exact in all of them.
TEST(ErweitertAusLongDouble, DoublesUnveraendert)
{
    std::mt19937_64 zufall(7);
    test::Abgleich abgleich;
    for (int i = 0; i < 100000; ++i) {
        // Random bit patterns reach subnormals, infinities and both signs. NaNs are left out of
        // the bitwise comparison; the last line only asks that a NaN stays one.
        const double d = std::bit_cast<double>(zufall());
        if (std::isnan(d))
            continue;
        // The double constructor supplies the expected value, so this test shows that the two
        // constructors agree; the double one is checked in BekannteErgebnisse.
        const Erweitert soll = Erweitert(d);
        abgleich.Pruefen("long double", soll, soll, Erweitert(static_cast<long double>(d)), soll);
    }
    EXPECT_EQ(abgleich.Abweichungen, 0) << abgleich.Bericht;
    EXPECT_TRUE(Erweitert(std::numeric_limits<long double>::quiet_NaN()).IstNan());
}

// With IEEE quadruple precision (ARM64 Linux, WebAssembly) the 113-bit value is rounded once to 64 bits.
TEST(ErweitertAusLongDouble, VierfachgenauGerundet)
{
    // GTEST_SKIP returns from the test, so the table below is evaluated only where its sums are
    // exact: 1 + 2^-112 needs all 113 bits.
    if (std::numeric_limits<long double>::digits != 113)
        GTEST_SKIP() << "long double has " << std::numeric_limits<long double>::digits << " significand bits here";
    const long double eins = 1.0L;
    // Next to 1 the last of the 64 bits is worth 2^-63, so 2^-64 is half a unit: 1 + 2^-64 falls
    // back to the even Ib, and adding 2^-112 tips it up to Ib + 1. At the top, a tie above the
    // all-ones significand carries into 2^16384 and becomes infinity.
    const test::Erwartet tabelle[] = {
        { "1 + 2^-64: tie, to even", Erweitert(eins + std::ldexp(eins, -64)), Bits(false, FeldEins, Ib) },
        { "1 + 2^-64 + 2^-112: above the tie", Erweitert(eins + std::ldexp(eins, -64) + std::ldexp(eins, -112)),
            Bits(false, FeldEins, Ib + 1) },
        { "1 + 3 × 2^-64: tie, to even", Erweitert(eins + std::ldexp(3.0L, -64)), Bits(false, FeldEins, Ib + 2) },
        { "-(1 + 2^-63 + 2^-65)", Erweitert(-(eins + std::ldexp(eins, -63) + std::ldexp(eins, -65))),
            Bits(true, FeldEins, Ib + 1) },
        { "largest quad: beyond the range", Erweitert(std::numeric_limits<long double>::max()),
            Bits(false, 0x7FFF, Ib) },
        { "(2 - 2^-64) × 2^16383: tie, up to infinity", Erweitert(std::ldexp(2.0L - std::ldexp(eins, -64), 16383)),
            Bits(false, 0x7FFF, Ib) },
        { "(2 - 2^-63) × 2^16383: the largest", Erweitert(std::ldexp(2.0L - std::ldexp(eins, -63), 16383)),
            Bits(false, 0x7FFE, ~std::uint64_t { 0 }) },
        { "2^-16445: the smallest subnormal", Erweitert(std::ldexp(eins, -16445)), Bits(false, 0, 1) },
        { "2^-16446: tie, to 0", Erweitert(std::ldexp(eins, -16446)), Bits(false, 0, 0) },
        { "3 × 2^-16447: to the smallest", Erweitert(std::ldexp(3.0L, -16447)), Bits(false, 0, 1) },
        { "smallest quad subnormal", Erweitert(-std::numeric_limits<long double>::denorm_min()), Bits(true, 0, 0) },
        { "1/3 of quad", Erweitert(eins / 3.0L), Bits(false, 0x3FFD, 0xAAAAAAAAAAAAAAAB) },
    };
    for (const test::Erwartet &z : tabelle) {
        SCOPED_TRACE(z.Name);
        EXPECT_EQ(test::Text(z.Ist), test::Text(z.Soll));
    }
}

} // namespace
} // namespace pegel
