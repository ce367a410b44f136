#include "model/Auswertung.h"

namespace pegel {

std::optional<std::int32_t> ErsteProbeUnter(std::span<const double> promille, std::int32_t minute, Erweitert grenze)
{
    // Samples are examined from 10 × minute + 1 on, the rounded minute times ten: up to four samples
    // before the maximum's own sample, or up to five after it.
    const auto anzahl = static_cast<std::int64_t>(promille.size());
    for (std::int64_t j = 10 * std::int64_t { minute } + 1; j < anzahl; ++j)
        if (Erweitert(promille[static_cast<std::size_t>(j)]) < grenze)
            return static_cast<std::int32_t>(j);
    return std::nullopt;
}

Hoechstwert HoechstwertSuchen(std::span<const double> promille)
{
    Hoechstwert h;
    for (std::size_t i = 0; i < promille.size(); ++i) {
        if (promille[i] > h.Promille) {
            h.Promille = promille[i];
            h.Probe = static_cast<std::int32_t>(i);
        }
    }
    return h;
}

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

    const Hoechstwert h = HoechstwertSuchen(promille);
    a.Pmax = h.Promille;
    a.Tmax = ProbeInMinuten(h.Probe);

    const auto minuten = [](std::optional<std::int32_t> probe) -> std::optional<std::int32_t> {
        if (probe)
            return ProbeInMinuten(*probe);
        return std::nullopt;
    };
    a.T029 = minuten(ErsteProbeUnter(promille, a.Tmax, Fahrgrenze));
    a.T000 = minuten(ErsteProbeUnter(promille, a.Tmax, Nuechterngrenze));
    return a;
}

} // namespace pegel
