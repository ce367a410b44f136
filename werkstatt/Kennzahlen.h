#pragma once

#include "werkstatt/Szenario.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pegel {

// Reading measured values without a model, as a pharmacokineticist does first (non-compartmental
// analysis): peak, area, and Widmark's straight decline with its intercept.

// How the area between two points is taken.
enum class Flaechenregel {
    // (c1 + c2) / 2 · Δt everywhere. Alcohol falls in a nearly straight line (its elimination is
    // saturated), and a straight line's area is exactly this.
    Linear,
    // Rising segments linear, falling ones (c1 − c2) · Δt / ln(c1 / c2), a fall to 0 linear: exact for
    // a first-order (exponential) decline, as for most drugs; for alcohol it reads too little.
    LinearHochLogRunter,
};

struct Kennzahlpunkt {
    double Stunde = 0; // hours after the first drink's start
    double Promille = 0; // whole blood
};

struct Kennzahleinstellung {
    Flaechenregel Regel = Flaechenregel::Linear;
    // The points of the decline's regression, hours after the first drink's start; without a start
    // from 2 hours after the end of drinking, without an end up to the last point.
    std::optional<double> BetaAb;
    std::optional<double> BetaBis;
};

// Two hours after the end of drinking absorption counts as finished, and the decline as
// post-absorptive.
inline constexpr double StundenNachTrinkende = 2;

struct Kennzahlen {
    std::size_t AnzahlPunkte = 0;
    double Cmax = 0; // promille, the highest point (the first of equal ones)
    double Tmax = 0; // hours after the first drink's start
    double Flaeche = 0; // AUC from the first to the last point, promille · h
    double BetaAb = 0; // hours, the window of the regression as used
    std::optional<double> BetaBis; // hours; empty: up to the last point
    std::size_t RegressionsPunkte = 0; // points with a value above 0 in the window
    // From the regression c = c0 − β · t; empty with fewer than two points or without a decline.
    std::optional<double> Beta; // promille per hour, positive for a decline
    std::optional<double> C0; // promille, back to the first drink's start
    std::optional<double> Bestimmtheit; // r² of the regression; empty when all values are equal
    std::optional<double> R; // A · (1 − d) / (c0 · G)
    std::optional<double> AbbauGrammJeStunde; // β · r · G
    std::vector<std::string> Warnungen; // German
};

// The figures of points in any order (they are sorted by time) for a dose of `alkoholGramm` with a
// deficit in percent and a body weight in kg; `trinkende` in hours after the first drink's start.
Kennzahlen KennzahlenBerechnen(std::span<const Kennzahlpunkt> punkte, double alkoholGramm, double defizitProzent,
    double gewicht, double trinkende, const Kennzahleinstellung &e = {});

// The area under the points by the rule, in promille · h; the points sorted by time.
double FlaecheBerechnen(std::span<const Kennzahlpunkt> punkte, Flaechenregel regel);

// The measured values of a scenario (as whole blood) and the model's course at the same minutes, each
// read by the same rules; the dose is the scenario's alcohol, d its deficit, G its weight.
struct Kennzahlvergleich {
    std::int32_t Beginn = 0; // clock minutes of the first drink's start, the time origin
    std::int32_t Trinkende = 0; // clock minutes
    double AlkoholGramm = 0;
    Kennzahlen Gemessen;
    Kennzahlen Modell;
};
// Throws Fehler as the model's run does; the scenario must have a drink and measured values.
Kennzahlvergleich KennzahlenVergleichen(const Szenario &s, const Kennzahleinstellung &e = {});

} // namespace pegel
