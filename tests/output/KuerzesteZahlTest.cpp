#include "output/KuerzesteZahl.h"
#include "tests/model/ErweitertPruefung.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace pegel {
namespace {

#ifdef __cpp_lib_to_chars

std::string MitToChars(double wert)
{
    char text[64];
    const auto ergebnis = std::to_chars(text, text + sizeof text, wert);
    return std::string(text, ergebnis.ptr);
}

// Against the standard library's own shortest texts: random doubles of every exponent, every power of
// two with its neighbours (where the interval that reads back is lopsided), whole numbers where the
// plain and the exponent form are about as long, and the extremes.
TEST(KuerzesteZahl, WieToChars)
{
    std::mt19937_64 zufall(2024);
    long abweichungen = 0;
    std::string bericht;
    const auto pruefen = [&](double d) {
        if (!std::isfinite(d))
            return;
        const std::string ist = KuerzesteZahl(d);
        const std::string soll = MitToChars(d);
        if (ist != soll && ++abweichungen <= 10)
            bericht += ist + " != " + soll + "\n";
    };
    for (long i = 0; i < test::AnzahlZufallswerte / 10; ++i)
        pruefen(std::bit_cast<double>(zufall()));
    for (int k = -1074; k <= 1023; ++k) {
        const double p = std::ldexp(1.0, k);
        pruefen(p);
        pruefen(std::nextafter(p, 0.0));
        pruefen(-std::nextafter(p, 1e308));
    }
    for (double g = 1; g < 1e23; g *= 10) {
        for (const double d : { g, g * 1.5, g * 1.2345678, g + 1, g / 3, 1 / g, 0.0001234 / g })
            pruefen(d);
    }
    for (const double d : { 0.0, -0.0, 0.1, 0.3, 2.0 / 3, 1.2883078028614892, 1e21, 1e22, 123456789012345680000.0,
             std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
             std::numeric_limits<double>::denorm_min(), 9007199254740993.0, 5e-324, 0.001, 1e-5 })
        pruefen(d);
    EXPECT_EQ(abweichungen, 0) << bericht;
}

#else

TEST(KuerzesteZahl, WieToChars)
{
    GTEST_SKIP() << "this standard library has no floating-point to_chars to compare with";
}

#endif

// The JSON layout with the shortest digits: plain from 10⁻⁴ up to below 10¹⁵ (whole numbers with ".0"),
// else an exponent of at least two digits. The first rows are doubles that the JSON library wrote
// with 17 digits where 16 read back.
TEST(ZahltextWieJson, KuerzesteZiffernImJsonFormat)
{
    const struct {
        double Wert;
        const char *Text;
    } faelle[] = {
        { 0x1.56c37775f4d61p-2, "0.3347300210709446" }, // written 0.33473002107094457
        { 0x1.b26e6bad9e5b6p+0, "1.696997384917592" }, // written 1.6969973849175921
        { 0x1.991be1d94df7fp-18, "6.096197887210554e-06" }, // written 6.0961978872105544e-06
        { 0.1, "0.1" },
        { -2.5, "-2.5" },
        { 0.0001, "0.0001" },
        { 0.00012, "0.00012" },
        { 1e-05, "1e-05" },
        { 1.5e-05, "1.5e-05" },
        { 1200.0, "1200.0" },
        { 123456.789, "123456.789" },
        { 100000000000000.0, "100000000000000.0" },
        { 999999999999999.0, "999999999999999.0" },
        { 1e15, "1e+15" },
        { 483656271724268928.0, "4.836562717242689e+17" }, // Zahltext writes all 18 exact digits here
        { 1.25e100, "1.25e+100" },
        { 5e-324, "5e-324" },
        { 0.0, "0.0" },
        { -0.0, "-0.0" },
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Text);
        EXPECT_EQ(ZahltextWieJson(f.Wert), f.Text);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(std::strtod(f.Text, nullptr)), std::bit_cast<std::uint64_t>(f.Wert));
    }
}

} // namespace
} // namespace pegel
