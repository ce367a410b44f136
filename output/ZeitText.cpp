#include "output/ZeitText.h"

namespace pegel {

std::string ZeitText(std::int32_t minuten)
{
    // Division truncates toward zero, so the remainder has the sign of the minutes; the blank and
    // the "0" go in front by comparison alone, negative parts included.
    const std::int32_t stunden = minuten / 60;
    const std::int32_t rest = minuten - 60 * stunden;
    std::string s;
    if (stunden <= 9)
        s += ' ';
    s += std::to_string(stunden);
    s += " : ";
    if (rest <= 9)
        s += '0';
    s += std::to_string(rest);
    return s;
}

} // namespace pegel
