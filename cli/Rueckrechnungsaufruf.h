#pragma once

#include "cli/Befehlszeile.h"

namespace pegel {

// Reads the sample, the offence and the end of drinking (Auftrag::Rueckrechnung), back-calculates
// by the court's rules and prints the result as text or JSON; with a scenario, its course beside them.
// Returns the exit code: 2 for a value that cannot be read, 1 when the rules give no value (a sample
// before the offence, …) or the scenario's run fails.
int RueckrechnungAusfuehren(const Auftrag &auftrag);

} // namespace pegel
