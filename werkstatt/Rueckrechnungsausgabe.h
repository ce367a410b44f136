#pragma once

#include "werkstatt/Eingabe.h"
#include "werkstatt/Rueckrechnung.h"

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

// The back-calculation as pegelrechner-cli prints it.
// Text: the four times, the three values in a small table, then each value's sentence with its rule
// and source, and for a serum sample how it became whole blood.
std::string RueckrechnungText(const Rueckrechnungsfall &fall, const Rueckrechnung &r);
// JSON: the same with every number at full precision, times as clock text and as minutes from
// 00:00 of the first day.
std::string RueckrechnungJson(const Rueckrechnungsfall &fall, const Rueckrechnung &r);

} // namespace pegel
