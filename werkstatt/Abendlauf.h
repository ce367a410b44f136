#pragma once

#include "werkstatt/Szenario.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pegel {

// The inflow into the stomach over the evening, in whole steps of 0.1 minute counted from the first
// drink's start: from step Anfang + 1 to step Ende (step n runs from sample n − 1 to sample n) the
// stomach receives Rate g/min. Sections follow each other without gaps or overlaps; a stretch
// without drinking is a section with Trinkt false.
struct Zuflussabschnitt {
    std::int32_t Anfang = 0; // sample at the section's start
    std::int32_t Ende = 0; // sample at its end
    bool Trinkt = false;
    double Rate = 0; // g/min
};

struct Zuflussplan {
    std::int32_t Beginn = 0; // clock minutes of sample 0: the first drink's start
    std::vector<Zuflussabschnitt> Abschnitte; // the last one ends where the last drink ends
    double Aufgenommen = 0; // g that reach the stomach: Σ Rate × 0.1 over the steps
};

// Each drink's grams times (100 − deficit)/100, spread evenly over its 10 × Dauer steps; where drinks
// overlap, their rates are summed in an order that does not depend on the order of the list.
// Throws Fehler as the model's run does on a failing operation; the scenario must have a drink.
Zuflussplan ZuflussplanBilden(const Szenario &s);

// The course of one evening: samples every 0.1 minute from the first drink's start.
struct Abendverlauf {
    std::int32_t Beginn = 0; // clock minutes of sample 0
    std::int32_t Trinkende = 0; // sample at which the last drink ends
    std::vector<double> Magen; // g
    std::vector<double> Blut; // g
    std::vector<double> Promille;
    bool Abgeschnitten = false; // still not sober after WerkstattHoechstSchritte steps
    double Aufgenommen = 0; // g, see Zuflussplan
};

// The model's rates from the scenario: the step constants of the run.
double MyAusSzenario(const Szenario &s); // g/min

// Why a scenario could not be computed: the model's failure ("Gleitkommaüberlauf") as a sentence, with
// the cause as far as the constants show it, for the workshop and the command line alike.
std::string RechenfehlerText(const Szenario &s, std::string_view fehler);

// The run: the main window's Runge-Kutta step, step by step with the plan's inflow, until the first
// sample that lies at or after the last drink's end, below the highest sample so far, after that
// maximum's rounded minute and below 0.005 promille (compared as the main window's readouts compare),
// so that "sober" is always found in the course; at most WerkstattHoechstSchritte steps. Throws
// Fehler at the first failing operation, as the main window's run does.
Abendverlauf AbendBerechnen(const Szenario &s);
// The same from a plan made elsewhere; for checking the run against other inflows.
Abendverlauf AbendBerechnen(const Szenario &s, const Zuflussplan &plan);
// The same into an existing course, whose series keep their memory: a view that recomputes on every
// change allocates nothing after the first time. On a failure `v` holds the samples up to the step
// before.
void AbendBerechnen(const Szenario &s, const Zuflussplan &plan, Abendverlauf &v);

// A stretch of the course at or above a limit, in clock minutes: from the minute of its first sample
// there to the minute of the first sample below it again (empty: the course ends above it).
struct Darueber {
    std::int32_t Von = 0;
    std::optional<std::int32_t> Bis;
};

// One limit's readout in a scenario: from when the course stays below it. A later drink can lift the
// course above a limit it was below already, so the readout is the first sample after the last one at
// or above the limit, not the first below after the maximum as in the main window.
struct Grenzzeit {
    // Clock minute of that sample (rounded as the main window rounds); empty when the course never
    // reaches the limit (NieDarueber) or ends at 48 hours above it.
    std::optional<std::int32_t> Ab;
    bool NieDarueber = false; // no sample at or above the limit
    // Every stretch at or above the limit in order; more than one when the course went below and rose
    // again. Only AbendAuswerten fills it; the band's runs need Ab alone.
    std::vector<Darueber> Strecken;
};

// The readouts in clock minutes (see Uhrzeit). A time is the sample's minute as the main window
// rounds it; a sample is below a limit when it compares less at 80 bits, as in the main window.
struct Abendwerte {
    std::int32_t Tmax = 0;
    double Pmax = 0; // promille
    Grenzzeit T05; // below 0.5 promille
    Grenzzeit T029; // below 0.29 promille: fit to drive, as the main window calls it
    Grenzzeit T000; // below 0.005 promille: sober
};

Abendwerte AbendAuswerten(const Abendverlauf &v);

} // namespace pegel
