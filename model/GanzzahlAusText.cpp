/*
 * Turns entry text into a number: blanks are skipped, then a prefix selects the hexadecimal branch
 * and anything else the decimal one. Both accumulate in 64 bits and test the limit after each
 * digit, so the accumulator itself cannot overflow. Rejections quote the whole text, leading
 * blanks included.
 */
#include "model/GanzzahlAusText.h"

#include "model/Fehler.h"

namespace pegel {

namespace {

int HexZiffer(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::int32_t GanzzahlAusText(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const std::string_view rest = text.substr(i);

    // A sign is not looked for here, so "-$10" takes the decimal branch and fails at "$".
    std::size_t hexStart = 0;
    if (rest.starts_with("0x") || rest.starts_with("0X"))
        hexStart = 2;
    else if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X'))
        hexStart = 1;

    if (hexStart > 0) {
        const std::string_view ziffern = rest.substr(hexStart);
        if (ziffern.empty())
            throw KeinIntegerwert(text);
        std::uint64_t wert = 0;
        for (char c : ziffern) {
            const int z = HexZiffer(c);
            // Must precede the cast below, which would turn -1 into a huge unsigned value.
            if (z < 0)
                throw KeinIntegerwert(text);
            wert = wert * 16 + static_cast<std::uint64_t>(z);
            if (wert > 0xFFFFFFFFu)
                throw KeinIntegerwert(text);
        }
        // Going through 32 unsigned bits keeps the pattern: "$80000000" gives -2147483648.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(wert));
    }

    bool negativ = false;
    std::string_view ziffern = rest;
    if (rest.starts_with('+') || rest.starts_with('-')) {
        negativ = rest.front() == '-';
        ziffern = rest.substr(1);
    }
    if (ziffern.empty())
        throw KeinIntegerwert(text);
    // Accumulated as a magnitude, so -2147483648 fits while 2147483648 does not.
    const std::uint64_t grenze = negativ ? 2147483648u : 2147483647u;
    std::uint64_t wert = 0;
    for (char c : ziffern) {
        if (c < '0' || c > '9')
            throw KeinIntegerwert(text);
        wert = wert * 10 + static_cast<std::uint64_t>(c - '0');
        if (wert > grenze)
            throw KeinIntegerwert(text);
    }
    // Negated in 64 bits, because the magnitude 2147483648 does not fit a signed 32-bit integer.
    const auto betrag = static_cast<std::int64_t>(wert);
    return static_cast<std::int32_t>(negativ ? -betrag : betrag);
}

} // namespace pegel
