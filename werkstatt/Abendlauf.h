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

// The readouts in clock minutes (see Uhrzeit). A time is the sample's minute as the main window
// rounds it; the three limits are searched after the maximum's minute, as the main window does.
// Empty when the course ended at 48 hours above that limit.
struct Abendwerte {
    std::int32_t Tmax = 0;
    double Pmax = 0; // promille
    std::optional<std::int32_t> T05; // below 0.5 promille
    std::optional<std::int32_t> T029; // below 0.29 promille: fit to drive, as the main window calls it
    std::optional<std::int32_t> T000; // below 0.005 promille: sober
};

Abendwerte AbendAuswerten(const Abendverlauf &v);

} // namespace pegel
