#pragma once

#include "verlauf/Szene.h"
#include "werkstatt/Abendlauf.h"
#include "werkstatt/Messwert.h"
#include "werkstatt/Rueckrechnung.h"
#include "werkstatt/Streuungslauf.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pegel {

// The chart of an evening as the workshop shows it and the command line draws it: the courses of up to
// VergleichPlaetze + 1 scenarios on one clock-time axis, each drink as a bar on that axis, the limit
// lines and the safety line of the chart window, and on request the variability band of the current
// scenario, its unfavourable case, measured values with their residuals, and a back-calculation's
// bracket. Laid out once as a Szene, so that the same renderers draw it (QPainter, SVG, PNG).

struct Abendkurve {
    std::shared_ptr<const Abendverlauf> Verlauf;
    std::string Name; // the scenario's name, for the legend
    // Each drink as clock minutes from its start to its end, for the bars on the time axis.
    struct Balken {
        std::int32_t Von = 0;
        std::int32_t Bis = 0;
    };
    std::vector<Balken> Getraenke;
    int Farbe = 0; // 0 to 8, as the chart window's courses
};

// A scenario's course as the chart draws it: its name, its drinks' bars and its course.
Abendkurve AbendkurveBilden(const Szenario &s, std::shared_ptr<const Abendverlauf> verlauf, int farbe = 0);

struct Abendszenenauftrag {
    // The oldest first; the last is the current scenario, which the band, the measured values and
    // the bracket belong to.
    std::vector<Abendkurve> Kurven;
    std::shared_ptr<const Streuungsergebnis> Band; // shaded 5–95 % and 25–75 % behind the current course
    bool Ungunstig = false; // with a band: the 95th percentile's course beside the current one
    std::vector<Messwert> Messwerte; // points, and a panel of residuals (measured − model) below
    // The model's promille at each measured value, as MesspunkteBerechnen gives it (which runs on past
    // the course's end to a later measurement). Empty: read from the current course, 0 before its
    // start and its last sample after its end.
    std::vector<double> Modellwerte;
    // A back-calculation: the bracket of its three values at the offence (clock minutes Tat), the
    // two-hour window after the end of drinking shaded.
    std::optional<Rueckrechnung> Klammer;
    std::int32_t Tat = 0;
    double Breite = 800; // pixels
    double Hoehe = 500;
    Aufloesung Art = Aufloesung::Voll; // Bildpunkte for a window or a PNG: the same pixels, far fewer points
};

// The model's promille at each of the order's measured values (see Modellwerte).
std::vector<double> ModellBeiMesswerten(const Abendszenenauftrag &auftrag);

// The scene; its time axis (Szene::Von, Bis, Zeitachse) counts clock minutes from 00:00 of the first day.
// Szene::Legende holds the scenarios' entries, each with the index of its course in Kurven as Nummer.
Szene AbendszeneAnordnen(const Abendszenenauftrag &auftrag, const Textmass &mass = Schriftmass());

// Measured against predicted: each measured value (x, blood ‰) against the current course at its time
// (y), with the line of equality. Both axes in promille: Szene::Von, Bis and Zeitachse are the
// measured values' axis, PUnten, POben and Promilleachse the model's.
Szene GegenueberstellungAnordnen(const Abendszenenauftrag &auftrag, const Textmass &mass = Schriftmass());

} // namespace pegel
