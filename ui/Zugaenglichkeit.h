#pragma once

#include <span>
#include <string_view>

class QWidget;

namespace pegel {

// What a screen reader finds in the window. Entry fields are named after their captions, readouts
// after their row and column, the values in the programmer corner after their captions; labels,
// buttons and radio buttons keep their texts as names. A named label still gives its text: as its
// value and as its text content.

struct Zugangsname {
    std::string_view Steuerelement;
    std::string_view Name; // UTF-8
};
std::span<const Zugangsname> Zugangsnamen();

// Puts the window's own accessibility in place: the window is a window to assistive technology,
// and every label gives its text. Must run before the first control is created, since Qt keeps
// the accessibility of a control from its first use on.
void ZugangVorbereiten();

// Gives the controls below `client` their names.
void ZugangBenennen(QWidget &client);

} // namespace pegel
