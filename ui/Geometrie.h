#pragma once

#include <QRect>

#include <span>
#include <string_view>

namespace pegel {

// Every control of the window in one table: kind, container, rectangle, font and fixed text.
// Rectangles are pixels at 96 pixels per inch, relative to the container's top-left corner
// (the client area for the window's own controls). The table lists each container's controls in
// their stored order, which is also their stacking order: a later control lies above an earlier
// one. A container comes before the controls it holds.
enum class Art { Beschriftung, Gruppe, Rahmen, Eingabe, Option, Knopf, Tabelle };

struct Steuerelement {
    std::string_view Name;
    Art Typ;
    std::string_view Behaelter; // empty: directly in the window
    int Links, Oben, Breite, Hoehe;
    int Schrift; // character height in pixels: 11 (13-pixel line) or 14 (16-pixel line)
    std::string_view Text; // UTF-8; empty for the texts that the program sets
};

std::span<const Steuerelement> Steuerelemente();
const Steuerelement &Element(std::string_view name);

namespace Fenstermass {
inline constexpr int Links = 1; // outer corner on the screen
inline constexpr int Oben = 2;
inline constexpr int Breite = 1024; // outer size, border and title bar included
inline constexpr int Hoehe = 738;
inline constexpr int ClientBreite = 993; // the area the controls occupy; smaller client areas scroll
inline constexpr int ClientHoehe = 625;
inline constexpr int Schrift = 11; // window font, character height in pixels
inline constexpr int Zelle = 64; // string grid cells, without the 1-pixel grid line
} // namespace Fenstermass

// A length of the layout on the screen: scaled by `massstab` and rounded to whole pixels.
int Skaliert(int laenge, double massstab);
QRect Rechteck(const Steuerelement &e, double massstab);

} // namespace pegel
