#pragma once

#include <cstdint>
#include <string_view>

namespace pegel {

// What a measured value is a concentration of, and in which unit.
enum class Messart {
    Blut, // whole blood, promille (g/kg)
    Serum, // serum or plasma, g/L
    Atem, // breath, mg/L
};

// Serum holds more water than whole blood: a serum value in g/L divided by 1.2 gives the blood value in
// promille, as German forensic practice converts it.
inline constexpr double SerumJeBlutpromille = 1.2;
// Breath in mg/L to blood in promille: the legal equivalence of the German road traffic act, which sets
// 0.25 mg/L breath beside 0.5 promille blood. It is a convention for limits; a person's own ratio of
// breath to blood varies around it.
inline constexpr double BlutpromilleJeAtem = 2.0;

// One measurement of an evening.
struct Messwert {
    std::int32_t Uhrzeit = 0; // minutes from 00:00 of the evening's first day, as Getraenk::Beginn
    double Wert = 0; // in the unit of its kind: promille, g/L or mg/L
    Messart Art = Messart::Blut;
};

// The value as whole blood promille, which the model computes.
double BlutPromille(const Messwert &m);

// The kind's names: in a scenario file and on the command line ("blut", "serum", "atem") and its unit
// as shown ("‰", "g/L", "mg/L").
std::string_view MessartName(Messart art);
std::string_view MessartEinheit(Messart art);

} // namespace pegel
