#pragma once

#include "cli/PlotAuftrag.h"

#include <string>

namespace pegel {

// How the program ends when Qt gives up while drawing: it gets the German message (UTF-8, with its
// final ".") and must not return.
using PlotEnde = void (*)(const std::string &meldung);

// Loads the drawing module (and with it Qt), draws the PNG in memory and writes it to `datei`
// (bytes as given) with the same writer and the same rules as the data file. Returns an empty
// text on success, otherwise the German message, one line with the reason. The fields Empfaenger,
// Bild, Meldung and Abbruch of the order are set here.
std::string PlotErzeugen(PegelPlotAuftrag auftrag, const std::string &datei, PlotEnde beenden);

struct Szene;
// A laid-out chart as the picture `datei`: an SVG written here, without Qt; a PNG drawn by the module
// with the chart window's renderer. Returns as PlotErzeugen.
std::string SzeneSchreiben(const Szene &szene, bool svg, const std::string &datei, PlotEnde beenden);

} // namespace pegel
