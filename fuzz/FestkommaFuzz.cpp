// Festkomma against the integer reference of the tests: the first 10 bytes are an 80-bit pattern
// (made a valid encoding), the next two choose the width and the number of decimals.

#include "output/Festkomma.h"
#include "tests/output/FestkommaReferenz.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 12)
        return 0;
    pegel::referenz::Bits80 b;
    std::memcpy(&b.Signifikand, data, 8);
    std::uint16_t se;
    std::memcpy(&se, data + 8, 2);
    b.Negativ = (se & 0x8000) != 0;
    b.Exponentfeld = static_cast<std::uint16_t>(se & 0x7FFF);
    b = pegel::referenz::Gueltig(b);
    const int breite = data[10] % 40 - 4;
    const int dezimalen = data[11] % 26 - 2;

    const std::string ist
        = pegel::Festkomma(pegel::Erweitert::AusBits(b.Negativ, b.Exponentfeld, b.Signifikand), breite, dezimalen);
    const std::string soll = pegel::referenz::Festkomma(b, breite, dezimalen);
    if (ist != soll) {
        std::fprintf(stderr,
            "Festkomma mismatch: exp 0x%04X sig 0x%016llX sign %d width %d decimals %d: '%s' != '%s'\n", b.Exponentfeld,
            static_cast<unsigned long long>(b.Signifikand), b.Negativ ? 1 : 0, breite, dezimalen, ist.c_str(),
            soll.c_str());
        std::abort();
    }
    return 0;
}
