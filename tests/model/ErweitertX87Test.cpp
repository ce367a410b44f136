// Erweitert against the x87 unit itself: every operation on random and extreme operands, compared bit
// for bit with long double arithmetic. Only where long double is the x87 format; elsewhere the tests
// say so and are skipped.

#include "model/Auswertung.h"
#include "model/Erweitert.h"
#include "tests/model/ErweitertPruefung.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define PEGEL_X87 1
#else
#define PEGEL_X87 0
#endif

namespace pegel {
namespace {

#if PEGEL_X87

constexpr std::uint64_t Ib = Erweitert::IntegerBit;
constexpr int FeldEins = 0x3FFF;

// The x87 layout in memory: the significand, then sign and exponent field.
long double Nativ(Erweitert x)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &x.Signifikand, 8);
    const auto se = static_cast<std::uint16_t>(x.Exponentfeld | (x.Negativ ? 0x8000 : 0));
    std::memcpy(bytes + 8, &se, 2);
    long double wert;
    std::memcpy(&wert, bytes, sizeof wert);
    return wert;
}

Erweitert AusNativ(long double wert)
{
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &wert, sizeof bytes);
    std::uint64_t signifikand;
    std::uint16_t se;
    std::memcpy(&signifikand, bytes, 8);
    std::memcpy(&se, bytes + 8, 2);
    return Erweitert::AusBits((se & 0x8000) != 0, static_cast<std::uint16_t>(se & 0x7FFF), signifikand);
}

// Random valid encodings of four kinds: any exponent (NaNs and infinities included), near 1, near
// the bottom (subnormals and the smallest normals) and near the top. A third of the significands are
// short, which makes exact ties and exact results common.
class Zufallswerte {
public:
    explicit Zufallswerte(std::uint64_t saat)
        : Zufall(saat)
    { }

    Erweitert operator()()
    {
        int feld = 0;
        switch (Zufall() % 4) {
        case 0:
            feld = static_cast<int>(Zufall() % 0x8000);
            break;
        case 1:
            feld = FeldEins - 80 + static_cast<int>(Zufall() % 161);
            break;
        case 2:
            feld = static_cast<int>(Zufall() % 70);
            break;
        default:
            feld = 0x7FFE - static_cast<int>(Zufall() % 70);
            break;
        }
        std::uint64_t signifikand = Zufall();
        if (Zufall() % 3 == 0)
            signifikand &= ~std::uint64_t { 0 } << (Zufall() % 64);
        signifikand = feld == 0 ? (signifikand & ~Ib) : (signifikand | Ib);
        return test::Bits((Zufall() & 1) != 0, feld, signifikand);
    }

    std::uint64_t Roh() { return Zufall(); }

private:
    std::mt19937_64 Zufall;
};

TEST(ErweitertWieX87, MalUndGeteilt)
{
    Zufallswerte zufall(1);
    test::Abgleich abgleich;
    for (long i = 0; i < test::AnzahlZufallswerte; ++i) {
        const Erweitert a = zufall();
        const Erweitert b = zufall();
        abgleich.Pruefen("*", a, b, a * b, AusNativ(Nativ(a) * Nativ(b)));
        abgleich.Pruefen("/", a, b, a / b, AusNativ(Nativ(a) / Nativ(b)));
    }
    EXPECT_EQ(abgleich.Abweichungen, 0) << abgleich.Bericht;
}

// The special operands against each other and against one random value each.
TEST(ErweitertWieX87, BesondereOperanden)
{
    const Erweitert besondere[] = {
        test::Bits(false, 0, 0),
        test::Bits(true, 0, 0),
        test::Bits(false, 0, 1),
        test::Bits(true, 0, Ib - 1),
        test::Bits(false, 1, Ib),
        test::Bits(false, 0x7FFE, ~std::uint64_t { 0 }),
        test::Bits(true, 0x7FFE, Ib),
        test::Bits(false, 0x7FFF, Ib), // +Inf
        test::Bits(true, 0x7FFF, Ib), // -Inf
        test::Bits(false, 0x7FFF, 0xC000000000000000), // quiet NaN
        test::Bits(true, 0x7FFF, 0xC000000000000001),
        test::Bits(false, 0x7FFF, 0x8000000000000001), // signalling NaN
        test::Bits(true, 0x7FFF, 0xA000000000000000),
        test::Bits(false, FeldEins, Ib),
        test::Bits(true, FeldEins + 3, 0xA000000000000000),
    };
    Zufallswerte zufall(2);
    test::Abgleich abgleich;
    for (const Erweitert a : besondere) {
        for (const Erweitert b : besondere) {
            abgleich.Pruefen("*", a, b, a * b, AusNativ(Nativ(a) * Nativ(b)));
            abgleich.Pruefen("/", a, b, a / b, AusNativ(Nativ(a) / Nativ(b)));
            abgleich.Pruefen("<", a, b, a < b, Nativ(a) < Nativ(b));
        }
        for (int i = 0; i < 1000; ++i) {
            const Erweitert b = zufall();
            abgleich.Pruefen("*", a, b, a * b, AusNativ(Nativ(a) * Nativ(b)));
            abgleich.Pruefen("/", a, b, a / b, AusNativ(Nativ(a) / Nativ(b)));
            abgleich.Pruefen("/", b, a, b / a, AusNativ(Nativ(b) / Nativ(a)));
        }
    }
    EXPECT_EQ(abgleich.Abweichungen, 0) << abgleich.Bericht;
}

// Doubles of every kind (random bit patterns: subnormals, NaNs with payloads, signalling ones) and
// whole numbers of every width load exactly.
TEST(ErweitertWieX87, AusDoubleUndGanzzahl)
{
    Zufallswerte zufall(3);
    test::Abgleich abgleich;
    const Erweitert null;
    for (long i = 0; i < test::AnzahlZufallswerte / 4; ++i) {
        std::uint64_t bits = zufall.Roh();
        if (i % 4 == 0)
            bits &= 0x800FFFFFFFFFFFFF; // subnormal or zero
        else if (i % 4 == 1)
            bits |= 0x7FF0000000000000; // infinite or NaN
        const double d = std::bit_cast<double>(bits);
        abgleich.Pruefen("double", null, null, Erweitert(d), AusNativ(static_cast<long double>(d)));

        const std::uint64_t u = zufall.Roh() >> (zufall.Roh() % 64);
        const auto s64 = static_cast<std::int64_t>(zufall.Roh()) >> (zufall.Roh() % 64);
        const auto s32 = static_cast<std::int32_t>(s64);
        abgleich.Pruefen("uint64", null, null, Erweitert(u), AusNativ(static_cast<long double>(u)));
        abgleich.Pruefen("int64", null, null, Erweitert(s64), AusNativ(static_cast<long double>(s64)));
        abgleich.Pruefen("int32", null, null, Erweitert(s32), AusNativ(static_cast<long double>(s32)));
    }
    for (const std::int64_t n : { std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
             std::int64_t { -1 }, std::int64_t { 0 } })
        abgleich.Pruefen("int64", null, null, Erweitert(n), AusNativ(static_cast<long double>(n)));
    abgleich.Pruefen("uint64", null, null, Erweitert(~std::uint64_t { 0 }),
        AusNativ(static_cast<long double>(~std::uint64_t { 0 })));
    EXPECT_EQ(abgleich.Abweichungen, 0) << abgleich.Bericht;
}

// The digit step's rounding to a whole number, the comparison with a double, the binary exponent, and
// the long double constructor, which on this target must keep every value as it is.
TEST(ErweitertWieX87, RundenVergleichenExponent)
{
    Zufallswerte zufall(4);
    test::Abgleich abgleich;
    const Erweitert null;
    constexpr long double ZweiHoch63 = 0x1p63L;
    for (long i = 0; i < test::AnzahlZufallswerte / 4; ++i) {
        // From below one half to below 2^62, with exact halves among the short significands.
        std::uint64_t signifikand = zufall.Roh() | Ib;
        if (i % 2 == 0)
            signifikand &= ~std::uint64_t { 0 } << (zufall.Roh() % 64);
        const Erweitert q = test::Bits(false, FeldEins - 3 + static_cast<int>(zufall.Roh() % 65), signifikand);
        const long double summe = Nativ(q) + ZweiHoch63;
        abgleich.Pruefen(
            "rund", q, null, q.GanzzahlGerundet(), static_cast<std::uint64_t>(summe) - (std::uint64_t { 1 } << 63));

        const Erweitert a = zufall();
        const Erweitert b = i % 3 == 0 ? a : zufall();
        abgleich.Pruefen("<", a, b, a < b, Nativ(a) < Nativ(b));
        const double d = std::bit_cast<double>(zufall.Roh());
        const Erweitert nahe = Erweitert(d) * test::Bits(false, FeldEins, Ib + (zufall.Roh() % 3) - 1);
        abgleich.Pruefen(
            "< double", Erweitert(d), nahe, Erweitert(d) < nahe, static_cast<long double>(d) < Nativ(nahe));

        if (!a.IstNan() && !a.IstUnendlich() && !a.IstNull())
            abgleich.Pruefen("ilogb", a, null, static_cast<std::uint64_t>(a.BinaerExponent() + 20000),
                static_cast<std::uint64_t>(std::ilogb(Nativ(a)) + 20000));
        if (!a.IstNan())
            abgleich.Pruefen("long double", a, null, Erweitert(Nativ(a)), a);
        else
            abgleich.Pruefen("long double NaN", a, null, Erweitert(Nativ(a)).IstNan(), 1);
    }
    EXPECT_EQ(abgleich.Abweichungen, 0) << abgleich.Bericht;
}

// The 80-bit steps exactly as the program takes them: the rate in g/h, the deficit and the row times
// divided by 10, the limits, and the powers of ten that scale Festkomma's values (the C library's
// strtold rounds each decimal text correctly).
TEST(ErweitertWieX87, SchritteDesProgramms)
{
    Zufallswerte zufall(5);
    test::Abgleich abgleich;
    const Erweitert null;
    for (long i = 0; i < test::AnzahlZufallswerte / 10; ++i) {
        const double rate = std::bit_cast<double>((zufall.Roh() >> 12) | 0x3F80000000000000) - 0.0078125;
        abgleich.Pruefen("My*60", Erweitert(rate), null, Erweitert(rate) * Erweitert(60),
            AusNativ(static_cast<long double>(rate) * 60.0L));
        const auto produkt = static_cast<std::int32_t>(zufall.Roh());
        abgleich.Pruefen("/10", Erweitert(produkt), null, Erweitert(produkt) / Erweitert(10),
            AusNativ(static_cast<long double>(produkt) / 10.0L));
    }
    for (int zeile = 0; zeile <= 150; ++zeile)
        abgleich.Pruefen("zeile/10", Erweitert(zeile), null, Erweitert(zeile) / Erweitert(10),
            AusNativ(static_cast<long double>(zeile) / 10.0L));
    abgleich.Pruefen("Fahrgrenze", null, null, Fahrgrenze, AusNativ(0.29L));
    abgleich.Pruefen("Nuechterngrenze", null, null, Nuechterngrenze, AusNativ(0.005L));
    for (int k = 0; k <= GroessteZehnerpotenz; ++k) {
        const std::string text = "1e" + std::to_string(k);
        abgleich.Pruefen("10^k", Erweitert(k), null, ZehnHoch(k), AusNativ(std::strtold(text.c_str(), nullptr)));
    }
    EXPECT_EQ(abgleich.Abweichungen, 0) << abgleich.Bericht;
}

#else

TEST(ErweitertWieX87, KeinX87)
{
    GTEST_SKIP() << "long double is not the x87 format here";
}

#endif

} // namespace
} // namespace pegel
