/*
 * Keeps the calculations to compare in the order they were taken, the latest at the end, each with
 * a colour no other kept one has. Aufnehmen appends, while Leeren and Umschalten touch only the
 * entries before the last. Changes raise Aenderungen, by which the chart window notices that its
 * picture is out of date.
 */
#include "verlauf/Vergleich.h"

#include "verlauf/Verlaufstexte.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pegel {

namespace {

// Compares the samples byte for byte, so a difference in the last bit already makes two courses.
bool GleicherVerlauf(const Rechnung &a, const Rechnung &b)
{
    const Modellzustand &x = a.Zustand;
    const Modellzustand &y = b.Zustand;
    return Kurvenname(a) == Kurvenname(b)
        && std::memcmp(x.PromilleVerlauf.data(), y.PromilleVerlauf.data(), sizeof x.PromilleVerlauf) == 0
        && std::memcmp(x.MagenVerlauf.data(), y.MagenVerlauf.data(), sizeof x.MagenVerlauf) == 0
        && std::memcmp(x.BlutVerlauf.data(), y.BlutVerlauf.data(), sizeof x.BlutVerlauf) == 0;
}

} // namespace

bool Verlaufsvergleich::Aufnehmen(const std::shared_ptr<const Rechnung> &rechnung)
{
    if (!rechnung || (!Liste.empty() && Liste.back().Berechnung->Nummer == rechnung->Nummer))
        return false;
    // Starts visible, even when it replaces a course that was hidden.
    Vergleichskurve neu { rechnung, 0, false };
    const auto gleich = std::find_if(Liste.begin(), Liste.end(),
        [&](const Vergleichskurve &k) { return GleicherVerlauf(*k.Berechnung, *rechnung); });
    if (gleich != Liste.end()) {
        neu.Farbe = gleich->Farbe;
        Liste.erase(gleich);
    } else {
        // With nine entries kept the oldest goes. At most eight remain, so one of the nine colours
        // 0 to 8 is free for the new course.
        if (Liste.size() > static_cast<std::size_t>(VergleichPlaetze))
            Liste.pop_front();
        // The first colour no kept course has.
        std::array<bool, VergleichPlaetze + 1> belegt {};
        for (const Vergleichskurve &k : Liste)
            belegt[static_cast<std::size_t>(k.Farbe)] = true;
        neu.Farbe = static_cast<int>(std::find(belegt.begin(), belegt.end(), false) - belegt.begin());
    }
    Liste.push_back(std::move(neu));
    ++Aenderungen;
    return true;
}

void Verlaufsvergleich::Leeren()
{
    if (Liste.size() > 1)
        Liste.erase(Liste.begin(), Liste.end() - 1);
    ++Aenderungen;
}

bool Verlaufsvergleich::Umschalten(std::uint64_t nummer)
{
    // The bound i + 1 leaves out the last entry and also holds for an empty list, where size() - 1
    // would wrap around.
    for (std::size_t i = 0; i + 1 < Liste.size(); ++i)
        if (Liste[i].Berechnung->Nummer == nummer) {
            Liste[i].Ausgeblendet = !Liste[i].Ausgeblendet;
            ++Aenderungen;
            return true;
        }
    return false;
}

} // namespace pegel
