#pragma once

#include "cli/Befehlszeile.h"

namespace pegel {

// Puts the scenario together as the command line asks (Auftrag::Werkstatt), computes it, prints it
// in the form asked for and saves it with --speichern. Returns the exit code.
int SzenarioAusfuehren(const Auftrag &auftrag);

} // namespace pegel
