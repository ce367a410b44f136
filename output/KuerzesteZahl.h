#pragma once

#include <string>

namespace pegel {

// The shortest decimal text that reads back to exactly this finite double, written as
// std::to_chars(first, last, wert) writes it: of all texts with the fewest significant digits that
// read back to wert the one nearest to it (a tie to the even digit), in the plain form of %f or the
// exponent form of %e, whichever is shorter (the plain one when both are as long). For standard
// libraries without floating-point to_chars, such as the libc++ 13 of Debian's emscripten; built from
// snprintf and strtod, which round exactly in both C libraries.
std::string KuerzesteZahl(double wert);

// The same text for every finite double, from std::to_chars where the standard library has it for
// doubles and from KuerzesteZahl elsewhere: the one way the programs write a number at full precision
// (JSON, CSV, the chart's table).
std::string Zahltext(double wert);

// The shortest digits that read back (as Zahltext's exponent form has them) laid out as the JSON texts of the scenarios
// and bands have always written a double: plain from 10⁻⁴ up to below 10¹⁵ ("0.0001", "123.5", a whole number as
// "1200.0"), otherwise with an exponent of at least two digits ("1e-05", "1.25e+15"). Only the digits are the shortest;
// the layout is that of %g.
std::string ZahltextWieJson(double wert);

} // namespace pegel
