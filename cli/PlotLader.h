#pragma once

#include "cli/PlotAuftrag.h"

#include <string>

namespace pegel {

// Loads the drawing module (and with it Qt), draws the PNG in memory and writes it to `datei`
// (bytes as given) with the same writer and the same rules as the data file. Returns an empty
// text on success, otherwise the German message, one line with the reason. The fields Empfaenger,
// Bild and Meldung of the order are set here.
std::string PlotErzeugen(PegelPlotAuftrag auftrag, const std::string &datei);

} // namespace pegel
