#pragma once

#include "verlauf/Verlaufsansicht.h"

namespace pegel {

// Loads the chart window's module on the first call, from beside the program or from the library
// folder of an installation, and builds a chart window. Throws Fehler, with the reasons, when the
// module cannot be loaded.
Verlaufsansicht *VerlaufsfensterErzeugen(const Verlaufsanbindung &anbindung);

} // namespace pegel
