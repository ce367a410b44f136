#pragma once

#include <QFont>

namespace pegel {

// The window's font at a character height of `pixel` (11 or 14 at 96 pixels per inch), scaled by
// `massstab`. "MS Sans Serif" where the install provides it and no scaling is needed: it is a
// bitmap font with one size only, 11 pixels on a 13-pixel line. Otherwise the scalable
// replacement. Sizes are whole pixels.
QFont Schrift(int pixel, double massstab);

// The scalable replacement for the bitmap font: family and width in percent of its normal width.
inline constexpr const char *Ersatzfamilie = "Carlito";
inline constexpr int Ersatzbreite = 95;

// The scale of the layout on the current screen: 1 where Qt already turns logical pixels into
// device pixels. Otherwise the window font takes the whole number of pixels nearest to 11 at 96
// pixels per inch, and the layout, the other fonts included, is scaled by the ratio between the
// new size and 11, which is the ratio between its new line height and 13.
double LayoutMassstab();

} // namespace pegel
