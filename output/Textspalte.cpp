/*
 * Pads by counted characters; at width 5, "abc" gets two blanks and "abcde" still gets one.
 */
#include "output/Textspalte.h"

namespace pegel {

std::string Spalte(std::string_view text, std::size_t breite)
{
    std::size_t zeichen = 0;
    for (const unsigned char c : text)
        zeichen += (c & 0xC0) != 0x80;
    std::string s(text);
    s.append(zeichen < breite ? breite - zeichen : 1, ' ');
    return s;
}

} // namespace pegel
