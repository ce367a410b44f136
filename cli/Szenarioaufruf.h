#pragma once

#include "cli/Befehlszeile.h"
#include "werkstatt/Szenario.h"

#include <string>
#include <vector>

namespace pegel {

// Puts the scenario together as the command line asks (Auftrag::Werkstatt), computes it, prints it
// in the form asked for and saves it with --speichern. Returns the exit code.
int SzenarioAusfuehren(const Auftrag &auftrag);

// Puts the scenario together as the command line asks, without computing it: the file, the preset,
// the sex, every value by its field's rule, the drinks. Returns every reason why it cannot be used,
// one a line; the scenario counts only when there is none.
std::vector<std::string> SzenarioZusammensetzen(const Auftrag &auftrag, Szenario &s);

} // namespace pegel
