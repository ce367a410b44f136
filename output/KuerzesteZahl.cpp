#include "output/KuerzesteZahl.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace pegel {

namespace {

// ziffern × 10^(exponent − stellen + 1): `stellen` significant digits, the first worth 10^exponent.
struct Dezimal {
    std::uint64_t Ziffern = 0;
    int Stellen = 1;
    int Exponent = 0;
};

double Lesen(const Dezimal &d)
{
    char text[48];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(d.Ziffern), d.Exponent - d.Stellen + 1);
    return std::strtod(text, nullptr);
}

// The nearest decimal of `stellen` digits to the magnitude, ties to even, as %e rounds it.
Dezimal Gerundet(double betrag, int stellen)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", stellen - 1, betrag);
    Dezimal d;
    d.Stellen = stellen;
    const char *p = text;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            d.Ziffern = d.Ziffern * 10 + static_cast<std::uint64_t>(*p - '0');
    d.Exponent = std::atoi(p + 1);
    return d;
}

// The decimal of the same number of digits one step up or down, carrying into the exponent.
Dezimal Nachbar(Dezimal d, bool aufwaerts)
{
    std::uint64_t kleinste = 1;
    for (int i = 1; i < d.Stellen; ++i)
        kleinste *= 10;
    if (aufwaerts) {
        if (++d.Ziffern == kleinste * 10) {
            d.Ziffern = kleinste;
            ++d.Exponent;
        }
    } else if (d.Ziffern-- == kleinste) {
        d.Ziffern = kleinste * 10 - 1;
        --d.Exponent;
    }
    return d;
}

// The fewest digits that read back to the magnitude (above 0): the nearest decimal of that length if
// it reads back, else its neighbour on the other side of the value, which may still lie in the wider
// half of the interval that reads back (below a power of two the lower half is half as wide).
Dezimal KuerzesteDezimal(double betrag)
{
    Dezimal d;
    for (int stellen = 1; stellen <= 17; ++stellen) {
        d = Gerundet(betrag, stellen);
        const double gelesen = Lesen(d);
        if (gelesen == betrag)
            break;
        const Dezimal andere = Nachbar(d, gelesen < betrag);
        if (Lesen(andere) == betrag) {
            d = andere;
            break;
        }
    }
    return d;
}

} // namespace

std::string KuerzesteZahl(double wert)
{
    const bool negativ = std::signbit(wert);
    const double betrag = std::fabs(wert);
    if (betrag == 0)
        return negativ ? "-0" : "0";

    const Dezimal d = KuerzesteDezimal(betrag);
    std::string ziffern = std::to_string(d.Ziffern);
    while (ziffern.size() > 1 && ziffern.back() == '0')
        ziffern.pop_back();
    const auto n = static_cast<int>(ziffern.size());
    const int e = d.Exponent;

    std::string exponentform = ziffern.substr(0, 1);
    if (n > 1)
        exponentform += "." + ziffern.substr(1);
    const std::string exponentZahl = std::to_string(std::abs(e));
    exponentform += std::string(e < 0 ? "e-" : "e+") + (exponentZahl.size() < 2 ? "0" : "") + exponentZahl;

    // A whole number in the plain form is as long with its exact digits as with the shortest ones and
    // zeros; of texts equally long the nearest counts, so it is written exactly.
    std::string festform;
    if (e >= n - 1) {
        char text[320];
        std::snprintf(text, sizeof text, "%.0f", betrag);
        festform = text;
    } else if (e >= 0) {
        const auto ganz = static_cast<std::size_t>(e + 1);
        festform = ziffern.substr(0, ganz) + "." + ziffern.substr(ganz);
    } else {
        festform = "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + ziffern;
    }

    const std::string &kuerzer = exponentform.size() < festform.size() ? exponentform : festform;
    return negativ ? "-" + kuerzer : kuerzer;
}

std::string Zahltext(double wert)
{
#ifdef __cpp_lib_to_chars
    char text[32];
    const auto [ende, ec] = std::to_chars(text, text + sizeof text, wert);
    if (ec == std::errc {})
        return std::string(text, ende);
#endif
    return KuerzesteZahl(wert);
}

std::string ZahltextWieJson(double wert)
{
    const bool negativ = std::signbit(wert);
    const double betrag = std::fabs(wert);
    if (betrag == 0)
        return negativ ? "-0.0" : "0.0";
    // The shortest digits, without trailing zeros, and the position of the decimal point after the
    // first of them: the value is 0.ziffern × 10^punkt. Zahltext writes a large whole number with all
    // its exact digits, so the digits come from the exponent form.
    std::string ziffern;
    int punkt = 0;
#ifdef __cpp_lib_to_chars
    char text[32];
    const char *ende = std::to_chars(text, text + sizeof text, betrag, std::chars_format::scientific).ptr;
    const char *e = std::find(static_cast<const char *>(text), ende, 'e');
    for (const char *c = text; c != e; ++c)
        if (*c != '.')
            ziffern += *c;
    // The exponent's sign is "+" or "-"; from_chars takes only the minus.
    int hoch = 0;
    std::from_chars(e + 2, ende, hoch);
    punkt = (e[1] == '-' ? -hoch : hoch) + 1;
#else
    const Dezimal d = KuerzesteDezimal(betrag);
    ziffern = std::to_string(d.Ziffern);
    punkt = d.Exponent + 1;
#endif
    ziffern.erase(ziffern.find_last_not_of('0') + 1);

    const auto k = static_cast<int>(ziffern.size());
    std::string s = negativ ? "-" : "";
    if (k <= punkt && punkt <= 15)
        return s + ziffern + std::string(static_cast<std::size_t>(punkt - k), '0') + ".0";
    if (0 < punkt && punkt <= 15)
        return s + ziffern.substr(0, static_cast<std::size_t>(punkt)) + "."
            + ziffern.substr(static_cast<std::size_t>(punkt));
    if (-4 < punkt && punkt <= 0)
        return s + "0." + std::string(static_cast<std::size_t>(-punkt), '0') + ziffern;
    s += ziffern.substr(0, 1);
    if (k > 1)
        s += "." + ziffern.substr(1);
    const int exponent = punkt - 1;
    const std::string betragExponent = std::to_string(std::abs(exponent));
    return s + (exponent < 0 ? "e-" : "e+") + (betragExponent.size() < 2 ? "0" : "") + betragExponent;
}

} // namespace pegel
