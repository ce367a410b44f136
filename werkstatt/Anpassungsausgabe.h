#pragma once

#include "werkstatt/Anpassung.h"

#include <string>
#include <vector>

namespace pegel {

// The measured values against the model as pegelrechner-cli prints them: clock time, the value in its
// unit, as blood promille, the model, the residual; after a heading.
std::string MesspunkteText(const std::vector<Messpunkt> &punkte);

// A fit as readable German text: each constant before and after with its standard error and bounds,
// the correlations, the residual sums, the warnings, then the points with the fitted constants.
std::string AnpassungText(const Anpassung &a);

// One JSON object: "anpassung" with every number at full precision, "punkte" with the fitted
// constants, and "szenario" as its file holds it after "Übernehmen".
std::string AnpassungJson(const Szenario &angepasst, const Anpassung &a);

} // namespace pegel
