#pragma once

#include "model/Erweitert.h"
#include "model/Modellzustand.h"

#include <cstdint>
#include <optional>
#include <span>

namespace pegel {

// The two concentration limits, as the 80-bit values nearest to 0.29 and 0.005 promille: the
// correctly rounded quotients. A sample (a double, converted exactly) is below a limit when it
// compares less at 80 bits.
inline constexpr Erweitert Fahrgrenze = Erweitert(29) / Erweitert(100);
inline constexpr Erweitert Nuechterngrenze = Erweitert(5) / Erweitert(1000);

// The six readouts of one calculation. A readout without a sample inside minute 0 to 900 is empty:
// PEnde when Trinkdauer lies outside 0 to 900, T029 and T000 when no sample after minute Tmax
// falls below the limit up to sample 9000.
struct Auswertung {
    std::int32_t TEnde = 0; // min, end of drinking
    std::optional<double> PEnde; // promille at the end of drinking
    std::int32_t Tmax = 0; // min of the first maximum
    double Pmax = 0; // promille
    std::optional<std::int32_t> T029; // min, below Fahrgrenze after the maximum
    std::optional<std::int32_t> T000; // min, below Nuechterngrenze after the maximum
};

// The first and highest sample of a course: its number and value. Zero at sample 0 when no sample
// is above 0.
struct Hoechstwert {
    std::int32_t Probe = 0;
    double Promille = 0;
};
Hoechstwert HoechstwertSuchen(std::span<const double> promille);

// The first sample after the whole minute `minute` that is below the limit, compared at 80 bits: the
// search starts at sample 10 × minute + 1. Empty when no sample up to the course's last one is below.
std::optional<std::int32_t> ErsteProbeUnter(std::span<const double> promille, std::int32_t minute, Erweitert grenze);

// Sample number j as whole minutes: j / 10 rounded to nearest, ties to the even minute.
std::int32_t ProbeInMinuten(std::int32_t j);

// Reduces PromilleVerlauf and Trinkdauer to the readouts; changes nothing.
Auswertung Auswerten(const Modellzustand &z);

} // namespace pegel
