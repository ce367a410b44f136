#include "model/Auswertung.h"

namespace pegel {

namespace {

// The first sample after minute tmax below the limit, compared at 80 bits, as whole minutes.
std::optional<std::int32_t> ErsteUnter(const Verlauf &promille, std::int32_t tmax, Erweitert grenze)
{
    // Samples are examined from 10 × Tmax + 1 on, the rounded minute times ten: up to four samples
    // before the maximum's own sample, or up to five after it.
    for (std::int32_t j = 10 * tmax + 1; j <= AnzahlSchritte; ++j)
        if (Erweitert(promille[j]) < grenze)
            return ProbeInMinuten(j);
    return std::nullopt;
}

} // namespace

std::int32_t ProbeInMinuten(std::int32_t j)
{
    // Exact in whole numbers: a sample number ending in 5 is a tie and goes to the even minute.
    const std::int32_t q = j / 10;
    const std::int32_t r = j % 10;
    if (r > 5 || (r == 5 && q % 2 != 0))
        return q + 1;
    return q;
}

Auswertung Auswerten(const Modellzustand &z)
{
    const Verlauf &promille = z.PromilleVerlauf;
    Auswertung a;
    a.TEnde = z.Trinkdauer;
    if (z.Trinkdauer >= 0 && z.Trinkdauer <= AnzahlSchritte / 10)
        a.PEnde = promille[10 * z.Trinkdauer];

    a.Pmax = 0.0;
    a.Tmax = 0;
    for (std::int32_t i = 0; i <= AnzahlSchritte; ++i) {
        if (promille[i] > a.Pmax) {
            a.Pmax = promille[i];
            a.Tmax = ProbeInMinuten(i);
        }
    }

    a.T029 = ErsteUnter(promille, a.Tmax, Fahrgrenze);
    a.T000 = ErsteUnter(promille, a.Tmax, Nuechterngrenze);
    return a;
}

} // namespace pegel
