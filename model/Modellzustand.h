#pragma once

#include <array>
#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <string>

// The model's numbers are reproduced bit for bit only when doubles are evaluated as doubles
// (SSE2, not the x87 stack) and nothing is contracted or reordered.
static_assert(FLT_EVAL_METHOD == 0, "doubles must be evaluated in double precision (FLT_EVAL_METHOD 0)");
#ifdef __FAST_MATH__
#error "the model must not be built with -ffast-math"
#endif
static_assert(std::numeric_limits<double>::is_iec559, "IEEE-754 doubles required");

namespace pegel {

inline constexpr int AnzahlSchritte = 9000; // steps of 0.1 minute: 900 minutes
inline constexpr int AnzahlWerte = AnzahlSchritte + 1; // samples 0 to 9000; sample n is minute n / 10
inline constexpr int SchritteJeZeile = 60; // one table row every 6 minutes
inline constexpr int AnzahlZeilen = AnzahlSchritte / SchritteJeZeile; // rows 1 to 150

using Verlauf = std::array<double, AnzahlWerte>;

// The constants that the start-up sets, with their exact bits.
namespace Konstante {
inline constexpr double Resorbtionsrate = std::bit_cast<double>(std::uint64_t { 0x3F97A8D00A0AB786 }); // 1/min
inline constexpr double MyBasis = std::bit_cast<double>(std::uint64_t { 0x3FC5555555555555 }); // g/min, 1/6
inline constexpr double Michaeliskonstante = std::bit_cast<double>(std::uint64_t { 0x3FB999999999999A }); // 0.1
inline constexpr double Zeitschritt = std::bit_cast<double>(std::uint64_t { 0x3FB999999999999A }); // 0.1 min
inline constexpr double FaktorMaennlich = std::bit_cast<double>(std::uint64_t { 0x3FE5555555555555 }); // 2/3
inline constexpr double FaktorWeiblich = std::bit_cast<double>(std::uint64_t { 0x3FE1EB851EB851EC }); // 0.56
inline constexpr std::int32_t Bezugsgewicht = 70; // kg
inline constexpr std::int32_t Resorbtionsdefizit = 10; // percent, empty stomach
} // namespace Konstante

// Everything the alcohol model works with. Exactly one exists while the program runs; the run,
// the evaluation and the data file work on it and keep nothing of their own. A default-constructed
// record is the state at program start: all zero, false or empty.
struct Modellzustand {
    std::int32_t Resorbtionsdefizit = 0; // percent of Alkoholmenge that is not taken up
    std::int32_t Gewicht = 0; // kg
    std::int32_t Bezugsgewicht = 0; // kg
    std::int32_t Trinkdauer = 0; // min
    std::int32_t Alkoholmenge = 0; // g
    double ResorbierteMenge = 0; // g
    double Resorbtionsrate = 0; // 1/min
    double My = 0; // g/min, elimination rate in use
    double MyBasis = 0; // g/min
    double Michaeliskonstante = 0; // promille
    double Zeitschritt = 0; // min
    double Modellzeit = 0; // min
    double Zuflussrate = 0; // g/min
    Verlauf BlutVerlauf {}; // g
    Verlauf MagenVerlauf {}; // g
    Verlauf PromilleVerlauf {}; // promille
    double Fluessigkeitsfaktor = 0; // share of the body weight
    std::string DatenDateiName;
    bool MyGewichtsabhaengig = false;
    bool Maennlich = false;
};

// The constants and defaults that the start-up sets, in the start-up's order: Modellzeit,
// Zeitschritt, Resorbtionsrate, Michaeliskonstante, Bezugsgewicht, MyBasis, Maennlich,
// MyGewichtsabhaengig, Fluessigkeitsfaktor, Resorbtionsdefizit. Nothing else is touched.
void KonstantenSetzen(Modellzustand &z);

} // namespace pegel
