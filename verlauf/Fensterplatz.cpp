/*
 * Places one window beside another: right if it fits, else left, else overlapping, and clamped to
 * the screen's free area.
 */
#include "verlauf/Fensterplatz.h"

#include <algorithm>

namespace pegel {

Fensterrechteck VerlaufPlatz(Fensterrechteck haupt, Fensterrechteck schirm, int breite, int hoehe)
{
    constexpr int Abstand = 8; // pixels between the two windows
    // Shrinking comes first because std::clamp needs its lower bound not above its upper one,
    // which holds only for a size within schirm.
    Fensterrechteck platz { 0, 0, std::min(breite, schirm.Breite), std::min(hoehe, schirm.Hoehe) };
    const int schirmRechts = schirm.X + schirm.Breite;
    const int rechts = haupt.X + haupt.Breite + Abstand;
    const int links = haupt.X - Abstand - platz.Breite;
    if (rechts + platz.Breite <= schirmRechts)
        platz.X = rechts;
    else if (links >= schirm.X)
        platz.X = links;
    else
        platz.X = std::clamp(haupt.X, schirm.X, schirmRechts - platz.Breite);
    platz.Y = std::clamp(haupt.Y, schirm.Y, schirm.Y + schirm.Hoehe - platz.Hoehe);
    return platz;
}

} // namespace pegel
