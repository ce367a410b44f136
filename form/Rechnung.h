#pragma once

#include "model/Auswertung.h"
#include "model/Modellzustand.h"
#include "output/Ergebnistexte.h"

#include <cstdint>

namespace pegel {

// One complete calculation: the model state as the run left it (with the data file's name), its
// readouts and the texts the window shows for them. Made only when "Berechnen" ran to its end; a
// later calculation does not change it.
struct Rechnung {
    std::uint64_t Nummer = 0; // 1 for the first complete calculation of a form, counting up
    Modellzustand Zustand;
    Auswertung Werte;
    Ergebnistexte Texte; // of LTEnde, LPEnde, LTmax, LPmax, LT029, LT000
};

} // namespace pegel
