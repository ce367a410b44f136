#pragma once

#include <QFont>

namespace pegel {

// The window's font at a character height of `pixel` (11 or 14 at 96 pixels per inch), scaled by
// `massstab`. "MS Sans Serif" where the install provides it and no scaling is needed: it is a
// bitmap font with one size only, 11 pixels on a 13-pixel line. Otherwise a scalable sans-serif
// font of the same character height.
QFont Schrift(int pixel, double massstab);

// The scale of the layout on the current screen: 1 where Qt already turns logical pixels into
// device pixels, the ratio of the screen's logical density to 96 pixels per inch otherwise.
double LayoutMassstab();

} // namespace pegel
