#pragma once

#include "verlauf/Szene.h"

#include <string>

namespace pegel {

// The scene as an SVG document of its size in pixels, every element as the scene places it, the
// texts in the chart's font without kerning. Made without any toolkit, so that pegelrechner-cli
// and a browser page show the same picture as the chart window's export.
std::string SzeneAlsSvg(const Szene &szene);

} // namespace pegel
