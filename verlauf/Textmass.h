#pragma once

#include <string_view>

namespace pegel {

// How wide and how high a text is, in pixels, at a font size in pixels. The chart is laid out with
// one such measure, so that every renderer places each text where the layout put it.
class Textmass {
public:
    virtual ~Textmass() = default;
    virtual double Breite(std::string_view utf8, double pixel, bool fett) const = 0;
    virtual double Oberlaenge(double pixel) const = 0; // baseline to the top of a line
    virtual double Unterlaenge(double pixel) const = 0; // baseline to the bottom of a line
    double Zeilenhoehe(double pixel) const { return Oberlaenge(pixel) + Unterlaenge(pixel); }
};

// The name of the chart's font as a renderer asks for it; the package installs it
// (fonts-dejavu-core).
inline constexpr std::string_view Schriftname = "DejaVu Sans";

// The advance widths of DejaVu Sans and DejaVu Sans Bold, read from the font files when the table
// was made (scripts/schriftbreiten.py), without kerning: what Qt and an SVG viewer draw with that
// font when kerning and hinting are off.
class DejaVuMass final : public Textmass {
public:
    double Breite(std::string_view utf8, double pixel, bool fett) const override;
    double Oberlaenge(double pixel) const override;
    double Unterlaenge(double pixel) const override;
};

const Textmass &Schriftmass();

} // namespace pegel
