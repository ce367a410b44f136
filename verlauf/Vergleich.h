#pragma once

#include "form/Rechnung.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace pegel {

// How many earlier calculations the chart keeps beside the last one.
inline constexpr int VergleichPlaetze = 8;

// One course of the chart: a complete calculation, its colour and whether the user hid it.
struct Vergleichskurve {
    std::shared_ptr<const Rechnung> Berechnung;
    int Farbe = 0; // 0 to 8; the course keeps it while it moves down the comparison
    bool Ausgeblendet = false; // only an earlier course; the last one is always shown
};

// The calculations the chart compares: the last complete one and up to VergleichPlaetze earlier
// ones. The main window hands it every calculation that ran to its end.
class Verlaufsvergleich {
public:
    // Takes the form's last calculation; nothing happens for one already taken. A calculation that
    // shows the same course under the same name as one already kept (the same inputs and model,
    // computed again) replaces that one with its colour instead of adding a second, identical
    // course. True when something changed.
    bool Aufnehmen(const std::shared_ptr<const Rechnung> &rechnung);
    // "Vergleich leeren": the earlier calculations go, the last one stays.
    void Leeren();
    // Hides an earlier course or shows it again; the last one cannot be hidden. True when it did.
    bool Umschalten(std::uint64_t nummer);

    // The oldest first, the last calculation at the end.
    const std::deque<Vergleichskurve> &Kurven() const { return Liste; }
    const Vergleichskurve *Letzte() const { return Liste.empty() ? nullptr : &Liste.back(); }
    // Counts the changes.
    std::uint64_t Stand() const { return Aenderungen; }

private:
    std::deque<Vergleichskurve> Liste;
    std::uint64_t Aenderungen = 0;
};

} // namespace pegel
