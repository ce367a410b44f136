#pragma once

namespace pegel {

// A window's outer rectangle on the desktop, in pixels.
struct Fensterrechteck {
    int X = 0;
    int Y = 0;
    int Breite = 0;
    int Hoehe = 0;
};

// Where the chart window opens: beside the main window `haupt` (right of it, else left of it),
// wholly inside the screen's free area `schirm`, its outer size `breite` × `hoehe` shrunk to that
// area where it is larger. Only where neither side has room does it go over the main window, still
// wholly on the screen, its top at the main window's top where that fits.
Fensterrechteck VerlaufPlatz(Fensterrechteck haupt, Fensterrechteck schirm, int breite, int hoehe);

} // namespace pegel
