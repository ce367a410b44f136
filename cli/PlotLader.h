#pragma once

#include "cli/PlotAuftrag.h"

#include <string>

namespace pegel {

// Loads the drawing module (and with it Qt) and draws the picture. Returns an empty text on
// success, otherwise the German message.
std::string PlotZeichnen(const PegelPlotAuftrag &auftrag);

} // namespace pegel
