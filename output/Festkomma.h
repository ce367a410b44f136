#pragma once

#include <limits>
#include <string>

static_assert(std::numeric_limits<long double>::digits == 64,
    "Festkomma needs the x87 80-bit long double with a 64-bit significand (x86 or x86-64 with GCC or Clang)");

namespace pegel {

// The fixed-point text of wert with exactly `dezimalen` digits after ".", right-aligned with
// blanks in at least `breite` characters and never cut. The value is taken at 80-bit precision
// and rounded on its 18- or 19-digit decimal string, ties away from zero (0.125 gives "0.13").
// "Nan", "+Inf", "-Inf" for the special values; a "-" whenever the sign bit is set ("-0.00");
// from 2^120 on the exponent form with breite - 8 digits, 2 to 18 ("1.3E+0036" at width 10).
// The decimal point is "." in every locale. A negative number of decimals counts as none.
std::string Festkomma(long double wert, int breite, int dezimalen);

} // namespace pegel
