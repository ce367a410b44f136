#pragma once

#include "verlauf/Verlaufsansicht.h"
#include "werkstatt/fenster/Werkstattansicht.h"

#include <string_view>

namespace pegel {

// The entry point `einstieg` of the module `modul`, loaded on the first call from beside the program
// or from the library folder of an installation. Throws Fehler, with the reasons, when the module
// cannot be loaded; `wofuer` says in the message what it is for ("für den Verlauf").
void *ModulEinstieg(const char *modul, const char *einstieg, std::string_view wofuer);

// Loads the chart window's module on the first call and builds a chart window.
Verlaufsansicht *VerlaufsfensterErzeugen(const Verlaufsanbindung &anbindung);

// Loads the workshop's module on the first call and builds a workshop window.
Werkstattansicht *WerkstattfensterErzeugen(const Werkstattanbindung &anbindung);

} // namespace pegel
