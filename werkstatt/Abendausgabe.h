#pragma once

#include "verlauf/Exportformate.h"
#include "werkstatt/Abendlauf.h"
#include "werkstatt/Szenario.h"

#include <string>

namespace pegel {

// A computed scenario as pegelrechner-cli prints it; the texts are those of the workshop's readouts
// and table (Abendtexte).

// Readable German text: the scenario, the readouts, the table.
std::string AbendText(const Szenario &s, const Abendverlauf &v);

// One JSON object: the scenario as its file holds it, the readouts as clock text and as minutes from
// 00:00 of the first day with the concentration at full precision, the texts shown, and the table
// rows every 6 minutes with full-precision numbers. Each limit's time is null where there is none, with
// "<name>Grund" saying why ("nieDarueber", "nichtInnerhalb48Stunden"; null beside a time) and
// "<name>Darueber" listing the stretches at or above it. Every double is written in the shortest text
// that reads back to it (JsonText).
std::string AbendJson(const Szenario &s, const Abendverlauf &v);

// The table rows every 6 minutes as comma-separated values at full precision, after a header line; for
// a spreadsheet with German settings separated by ";" with a decimal comma (see CsvText).
std::string AbendCsv(const Abendverlauf &v, CsvForm form = CsvForm::International);

} // namespace pegel
