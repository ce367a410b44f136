#pragma once

#include "verlauf/Szene.h"

#include <QByteArray>

#include <vector>

class QPainter;

namespace pegel {

// Draws the scene's elements with a QPainter, in the scene's pixels, as they are placed: the chart
// window and the PNG. It decides nothing of what is shown.
void SzeneMalen(QPainter &p, const Szene &szene);
void ElementeMalen(QPainter &p, const std::vector<Element> &elemente, const Szene &szene);

// The scene as a PNG of its size times `faktor` (the screen's pixel ratio, or a larger picture),
// at 96 dpi times that factor. Empty when there was no memory for a picture of that size.
QByteArray SzeneAlsPng(const Szene &szene, double faktor = 1.0);

} // namespace pegel
