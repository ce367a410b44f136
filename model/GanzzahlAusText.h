#pragma once

#include <cstdint>
#include <string_view>

namespace pegel {

// Reads a 32-bit whole number from an entry field's text (UTF-8). Accepted, as a whole: leading
// blanks, then "+" or "-" and decimal digits, or decimal digits, or one of the prefixes "$", "x",
// "X", "0x", "0X" and hexadecimal digits; nothing after the last digit. Decimal numbers must lie
// in the signed 32-bit range; hexadecimal ones may use all 32 bits and are taken as the bit
// pattern ("$FFFFFFFF" is -1). Anything else throws Fehler "'<text>' ist kein gültiger Integerwert".
std::int32_t GanzzahlAusText(std::string_view text);

} // namespace pegel
