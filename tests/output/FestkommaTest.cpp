#include "output/Festkomma.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace pegel {
namespace {

struct FestkommaZeile {
    const char *Name;
    long double Wert;
    const char *Breite6;
    const char *Breite10;
};

// Doubles where the text depends on how ties and near-ties are judged: the rounding goes by the
// 18-digit string of the 80-bit value (the magnitude rounded to 17 places), not by the exact binary value.
const FestkommaZeile FestkommaTabelle[] = {
    { "0.0", 0.0, "  0.00", "      0.00" },
    { "1.2883078028614892", 1.2883078028614892, "  1.29", "      1.29" },
    { "2/3 double", 2.0 / 3.0, "  0.67", "      0.67" },
    { "0.125 exact tie", 0.125, "  0.13", "      0.13" },
    { "0.375", 0.375, "  0.38", "      0.38" },
    { "0.625 exact tie", 0.625, "  0.63", "      0.63" },
    { "12.125 exact tie", 12.125, " 12.13", "     12.13" },
    { "0.015 double just below", 0.015, "  0.02", "      0.02" },
    { "0.995 double just below", 0.995, "  1.00", "      1.00" },
    { "9.995 double below", 9.995, "  9.99", "      9.99" },
    { "2.675 double below", 2.675, "  2.67", "      2.67" },
    { "9.999 carry", 9.999, " 10.00", "     10.00" },
    { "99.995 fills width 6", 99.995, "100.00", "    100.00" },
    { "-0.001 sign kept", -0.001, " -0.00", "     -0.00" },
    { "negative zero", -0.0, " -0.00", "     -0.00" },
    { "-0.005", -0.005, " -0.01", "     -0.01" },
    { "1234567.891 not cut", 1234567.891, "1234567.89", "1234567.89" },
    { "NaN", std::numeric_limits<double>::quiet_NaN(), "   Nan", "       Nan" },
    { "-NaN", -std::numeric_limits<double>::quiet_NaN(), "   Nan", "       Nan" },
    { "+Inf", std::numeric_limits<double>::infinity(), "  +Inf", "      +Inf" },
    { "-Inf", -std::numeric_limits<double>::infinity(), "  -Inf", "      -Inf" },
    // 0.045 as a double lies 1.6e-18 below the tie: already a tie in the digit string.
    { "0.045 double just below", 0.045, "  0.05", "      0.05" },
    { "1.125 exact tie", 1.125, "  1.13", "      1.13" },
    { "smallest subnormal double", std::numeric_limits<double>::denorm_min(), "  0.00", "      0.00" },
    { "-smallest subnormal 80-bit", -std::numeric_limits<long double>::denorm_min(), " -0.00", "     -0.00" },
    // From 16 upward the value is scaled by 10 first; the 80-bit quotient decides the digits.
    { "46.375 scaled tie", 46.375, " 46.38", "     46.38" },
    { "16.005 scaled", 16.005, " 16.00", "     16.00" },
    { "10.125 unscaled tie", 10.125, " 10.13", "     10.13" },
    { "-999.995", -999.995, "-1000.00", "  -1000.00" },
    // Only 18 significant digits come from the value; the rest of the integer part is zeros.
    { "2^119 largest fixed form", 0x1p119L, "664613997892457936000000000000000000.00",
        "664613997892457936000000000000000000.00" },
};

TEST(Festkomma, TabelleMitZweiDezimalen)
{
    for (const FestkommaZeile &z : FestkommaTabelle) {
        SCOPED_TRACE(z.Name);
        EXPECT_EQ(Festkomma(z.Wert, 6, 2), z.Breite6);
        EXPECT_EQ(Festkomma(z.Wert, 10, 2), z.Breite10);
    }
}

struct BreiteZeile {
    const char *Name;
    long double Wert;
    int Breite;
    int Dezimalen;
    const char *Text;
};

// Widths and decimal counts other than the program's own: the width is a minimum, decimals
// beyond the 18-digit string are zeros, no decimals means no ".".
const BreiteZeile BreiteTabelle[] = {
    { "width 0", 3.14159, 0, 2, "3.14" },
    { "negative width", -3.14159, -5, 2, "-3.14" },
    { "no decimals rounds to integer", 2.5, 4, 0, "   3" },
    { "no decimals below one half", 0.49, 1, 0, "0" },
    { "negative decimals as none", 7.7, 0, -3, "8" },
    { "17 decimals of 1/3", 1.0L / 3.0L, 0, 17, "0.33333333333333333" },
    { "20 decimals pad zeros", 0.1, 0, 20, "0.10000000000000001000" },
    { "25 decimals pad zeros", 1.5, 0, 25, "1.5000000000000000000000000" },
    { "carry over all nines", 999.9996, 0, 3, "1000.000" },
    { "NaN keeps width 2", std::numeric_limits<double>::quiet_NaN(), 2, 2, "Nan" },
    { "-Inf width 8", -std::numeric_limits<double>::infinity(), 8, 0, "    -Inf" },
};

TEST(Festkomma, BreiteUndDezimalen)
{
    for (const BreiteZeile &z : BreiteTabelle) {
        SCOPED_TRACE(z.Name);
        EXPECT_EQ(Festkomma(z.Wert, z.Breite, z.Dezimalen), z.Text);
    }
}

// From 2^120 the scaling exponent exceeds 35 and the exponent form takes over: width − 8 digits
// (2 to 18), the decimal exponent of the first digit in four digits.
const BreiteZeile ExponentTabelle[] = {
    // 2^120 = 1329227995784915872903807060280344576: scaled once by 10^36.
    { "2^120 width 10", 0x1p120L, 10, 2, " 1.3E+0036" },
    { "2^120 width 6 at least 2 digits", 0x1p120L, 6, 2, " 1.3E+0036" },
    { "2^120 width 20", 0x1p120L, 20, 2, " 1.32922799578E+0036" },
    { "-2^120 width 12", -0x1p120L, 12, 2, "-1.329E+0036" },
    { "2^120 width 30 pads, 18 digits", 0x1p120L, 30, 2, "     1.32922799578491587E+0036" },
    // q stays between 10 and 16: the string has a leading "1" and the last rounded digit is not shown.
    { "1.25e38 leading one drops the rounded 5", 1.25e38L, 10, 2, " 1.2E+0038" },
    { "1.25e38 width 11", 1.25e38L, 11, 2, " 1.25E+0038" },
    // A carry out of the first digit moves the exponent up.
    { "9.9999e40 carry", 9.9999e40L, 10, 2, " 1.0E+0041" },
};

TEST(Festkomma, Exponentform)
{
    for (const BreiteZeile &z : ExponentTabelle) {
        SCOPED_TRACE(z.Name);
        EXPECT_EQ(Festkomma(z.Wert, z.Breite, z.Dezimalen), z.Text);
    }
}

// Callers hand in 80-bit intermediate results (a rate times 60); such a value must not pass through
// a double. This product of a double and 60 is exact at 80 bits, 3.7e-17 below the tie 0.505, while
// its nearest double lies above the tie.
TEST(Festkomma, AchtzigBitWertNichtUeberDouble)
{
    const long double produkt = static_cast<long double>(0x1.13cc1e098ead6p-7) * 60.0L;
    EXPECT_EQ(Festkomma(produkt, 6, 2), "  0.50");
    EXPECT_EQ(Festkomma(static_cast<double>(produkt), 6, 2), "  0.51");
}

// Whole numbers, floats, doubles, long doubles and 80-bit values all reach Festkomma with their
// exact value; 2^53 + 1 fits no double.
TEST(Festkomma, JederArgumenttypMitSeinemGenauenWert)
{
    EXPECT_EQ(Festkomma(std::int64_t { 9007199254740993 }, 0, 2), "9007199254740993.00");
    EXPECT_EQ(Festkomma(static_cast<long double>(std::int64_t { 9007199254740993 }), 0, 0),
        std::numeric_limits<long double>::digits >= 54 ? "9007199254740993" : "9007199254740992");
    EXPECT_EQ(Festkomma(-7, 6, 2), " -7.00");
    EXPECT_EQ(Festkomma(2.5f, 6, 1), "   2.5");
    EXPECT_EQ(Festkomma(Erweitert(1) / Erweitert(3), 0, 17), "0.33333333333333333");
    EXPECT_EQ(Festkomma(1.0L / 3.0L, 0, 17), "0.33333333333333333");
}

} // namespace
} // namespace pegel
