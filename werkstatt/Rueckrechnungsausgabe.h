#pragma once

#include "werkstatt/Eingabe.h"
#include "werkstatt/Rueckrechnung.h"
#include "werkstatt/Szenario.h"

#include <optional>
#include <string>
#include <string_view>

namespace pegel {

// The fields of a back-calculation's sample, read by the workshop's field rules: a value that no
// blood has is refused where it is typed.
namespace Rueckfelder {
inline constexpr Feldregel Vollblut { "Blutprobe in ‰", 0, true, 10 };
inline constexpr Feldregel Serum { "Blutprobe, Serum in g/L", 0, true, 10 };
} // namespace Rueckfelder

// The kind of sample by its short name ("blut", "serum"), as the command line and the file name it.
std::string_view ProbenartName(Probenart art);

// A scenario's course beside the rules: the model's value at the offence and at the sample, found as
// the workshop finds its course at a measured value (the course continued without drinking where it
// ended before; 0 before the first drink).
struct Rueckrechnungsmodell {
    std::string Szenario; // its name
    double Tat = 0; // promille
    double Probe = 0; // promille
};

// Throws Fehler as the run does, and for a time more than 48 hours after the first drink.
Rueckrechnungsmodell RueckrechnungsmodellBerechnen(const Szenario &s, const Rueckrechnungsfall &fall);

// The end of a scenario's last drink, in minutes from 00:00 of the first day; the scenario must have a
// drink.
std::int32_t LetztesTrinkende(const Szenario &s);

// The back-calculation as pegelrechner-cli prints it, with the scenario's course where there is one.
// Text: the sample as typed (a serum sample with the whole blood the minimum starts from), the three
// times, the three values in a small table as their Text shows them, then for a serum sample how it
// became whole blood and each value's sentence with its rule, rounding and source.
std::string RueckrechnungText(
    const Rueckrechnungsfall &fall, const Rueckrechnung &r, const std::optional<Rueckrechnungsmodell> &modell = {});
// JSON: the same with every number at full precision (the values unrounded, beside the text that
// shows them), times as clock text and as minutes from 00:00 of the first day.
std::string RueckrechnungJson(
    const Rueckrechnungsfall &fall, const Rueckrechnung &r, const std::optional<Rueckrechnungsmodell> &modell = {});

} // namespace pegel
