#include "model/Erweitert.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace pegel {

using intern::U128;

Erweitert::Erweitert(long double wert)
{
    const bool negativ = std::signbit(wert);
    if (std::isnan(wert)) {
        *this = AusBits(negativ, FeldUnendlich, 0xC000000000000000u);
        return;
    }
    if (std::isinf(wert) || wert == 0) {
        *this = std::isinf(wert) ? intern::Unendlich(negativ) : intern::Null(negativ);
        return;
    }
    // The significand as two 64-bit pieces, whatever the format: scaling by powers of two, taking the
    // whole part of a binary floating-point number and the fraction left over are all exact.
    int exponent = 0;
    const long double m = std::frexp(std::fabs(wert), &exponent); // 1/2 ≤ m < 1
    const long double oben = std::ldexp(m, 64);
    const auto hoch = static_cast<std::uint64_t>(oben);
    const long double unten = std::ldexp(oben - static_cast<long double>(hoch), 64);
    const auto tief = static_cast<std::uint64_t>(unten);
    const bool rest = unten != static_cast<long double>(tief);
    *this = intern::Runden(negativ, (U128 { hoch } << 64) | tief, rest, exponent - 128);
}

namespace intern {

Erweitert GrosseZehnerpotenz(int k)
{
    // 10^k = 5^k × 2^k, with 5^k as a big number of 64-bit digits, lowest first, rounded from its top
    // 128 bits. 5^k is odd, so whenever bits are cut off below them, a non-zero one is among them.
    static const std::vector<Erweitert> tabelle = [] {
        std::vector<Erweitert> t(GroessteZehnerpotenz + 1);
        std::vector<std::uint64_t> fuenfHochK { 1 };
        for (int i = 0; i <= GroessteZehnerpotenz; ++i) {
            const std::size_t n = fuenfHochK.size();
            U128 v = fuenfHochK[n - 1];
            int e = 0;
            if (n >= 2) {
                const int nullen = std::countl_zero(fuenfHochK[n - 1]);
                v = ((v << 64) | fuenfHochK[n - 2]) << nullen;
                if (n >= 3 && nullen > 0)
                    v |= fuenfHochK[n - 3] >> (64 - nullen);
                e = static_cast<int>(n - 2) * 64 - nullen;
            }
            t[static_cast<std::size_t>(i)] = Runden(false, v, e > 0, e + i);

            std::uint64_t uebertrag = 0;
            for (std::uint64_t &stelle : fuenfHochK) {
                const U128 p = U128 { stelle } * 5 + uebertrag;
                stelle = static_cast<std::uint64_t>(p);
                uebertrag = static_cast<std::uint64_t>(p >> 64);
            }
            if (uebertrag != 0)
                fuenfHochK.push_back(uebertrag);
        }
        return t;
    }();
    return tabelle[static_cast<std::size_t>(k)];
}

} // namespace intern

} // namespace pegel
