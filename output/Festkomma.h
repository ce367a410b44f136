#pragma once

#include "model/Erweitert.h"

#include <concepts>
#include <string>

namespace pegel {

// The fixed-point text of wert with exactly `dezimalen` digits after ".", right-aligned with
// blanks in at least `breite` characters and never cut. The value is taken at 80-bit precision
// and rounded on its 18- or 19-digit decimal string, ties away from zero (0.125 gives "0.13").
// "Nan", "+Inf", "-Inf" for the special values; a "-" whenever the sign bit is set ("-0.00");
// from 2^120 on the exponent form with breite - 8 digits, 2 to 18 ("1.3E+0036" at width 10).
// The decimal point is "." in every locale. A negative number of decimals counts as none.
std::string Festkomma(Erweitert wert, int breite, int dezimalen);

// A double and a whole number convert exactly.
inline std::string Festkomma(double wert, int breite, int dezimalen)
{
    return Festkomma(Erweitert(wert), breite, dezimalen);
}

template <std::integral T>
std::string Festkomma(T wert, int breite, int dezimalen)
{
    return Festkomma(Erweitert(wert), breite, dezimalen);
}

// A long double is taken as Erweitert(long double) takes it: at its exact value, which is rounded to
// 80 bits only where long double is wider than that.
std::string Festkomma(long double wert, int breite, int dezimalen);

} // namespace pegel
