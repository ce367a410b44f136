#pragma once

namespace pegel {

// The smallest picture of the course, in pixels, in which the title, the readouts' marks, the
// captions of the reference lines and the legend of one course keep apart. pegelrechner-cli
// refuses smaller pictures; the chart window does not get smaller.
inline constexpr int MindestBreite = 480;
inline constexpr int MindestHoehe = 360;

} // namespace pegel
