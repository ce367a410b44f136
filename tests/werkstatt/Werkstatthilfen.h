/*
 * Builds drinks and one full evening as input, and compares two computed courses bit for bit. The
 * two builders each fill one way of stating the alcohol, and Zehnerabend mixes them; GleicheBits
 * runs every series through ErsteAbweichung.
 */
#pragma once

#include "werkstatt/Abendlauf.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pegel::test {

// Milliliter and Volumenprozent stay as a new Getraenk has them.
inline Getraenk GrammGetraenk(std::int32_t beginn, std::int32_t dauer, double gramm)
{
    Getraenk g;
    g.Beginn = beginn;
    g.Dauer = dauer;
    g.Gramm = gramm;
    return g;
}

// The counterpart by volume and strength: Gramm is left untouched.
inline Getraenk VolumenGetraenk(std::int32_t beginn, std::int32_t dauer, double ml, double prozent)
{
    Getraenk g;
    g.Beginn = beginn;
    g.Dauer = dauer;
    g.Milliliter = ml;
    g.Volumenprozent = prozent;
    return g;
}

// An evening of ten drinks of both kinds, some overlapping, one after midnight.
inline Szenario Zehnerabend()
{
    Szenario s;
    s.Name = "Zehn Getränke";
    s.Gewicht = 72.5;
    // Begins are minutes that run on past midnight: 24 * 60 + 15 = 1455 is a quarter past twelve.
    s.Getraenke = { VolumenGetraenk(19 * 60, 30, 500, 5), VolumenGetraenk(19 * 60 + 20, 45, 330, 5),
        GrammGetraenk(20 * 60, 10, 12.5), VolumenGetraenk(20 * 60, 10, 20, 40), VolumenGetraenk(20 * 60 + 5, 60, 200, 12),
        VolumenGetraenk(21 * 60 + 30, 15, 100, 11), GrammGetraenk(22 * 60, 90, 30), VolumenGetraenk(22 * 60 + 45, 2, 20, 40),
        VolumenGetraenk(23 * 60 + 30, 40, 500, 5.4), VolumenGetraenk(24 * 60 + 15, 20, 500, 2.5) };
    return s;
}

// The first sample at which two series differ in any bit, or none.
inline std::optional<std::size_t> ErsteAbweichung(
    const std::vector<double> &a, const double *b, std::size_t anzahl)
{
    // Both series must hold at least `anzahl` values. Comparing bits tells 0.0 from -0.0 and lets
    // identical NaNs match.
    for (std::size_t i = 0; i < anzahl; ++i)
        if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i]))
            return i;
    return std::nullopt;
}

inline bool GleicheBits(const Abendverlauf &a, const Abendverlauf &b)
{
    const auto gleich = [](const std::vector<double> &x, const std::vector<double> &y) {
        // The sizes come first, since ErsteAbweichung reads x.size() values from both.
        return x.size() == y.size() && !ErsteAbweichung(x, y.data(), x.size());
    };
    return a.Beginn == b.Beginn && gleich(a.Magen, b.Magen) && gleich(a.Blut, b.Blut)
        && gleich(a.Promille, b.Promille);
}

} // namespace pegel::test
