#pragma once

#include "verlauf/Exportformate.h"
#include "werkstatt/Abendlauf.h"
#include "werkstatt/Eingabe.h"
#include "werkstatt/Streuungslauf.h"

#include <string>

namespace pegel {

// The fields of the band's settings, read by the workshop's field rules.
namespace Streufelder {
inline constexpr Feldregel Laeufe { "Anzahl der Läufe", 1, false, StreuungHoechstLaeufe, true };
inline constexpr Feldregel Saat { "Saat", 0, false, 999999999999999, true };
inline constexpr Feldregel Variationskoeffizient { "Variationskoeffizient in %", 0, false, 100 };
inline constexpr Feldregel LogStreuung { "Streuung des Logarithmus (σ)", 0, false, 3 };
} // namespace Streufelder

// The rule of spread i of the table; a coefficient of variation is typed in percent.
const Feldregel &StreufeldFuer(std::size_t i);
// A typed value of spread i as the factor's spread: percent / 100, or σ as it is.
double StreuungAusFeld(std::size_t i, double wert);

// A scenario's band as pegelrechner-cli prints it, after the scenario's own output (AbendText,
// AbendJson, AbendCsv).
// Text: the settings, each readout with its 90 % range, the unfavourable case, its legend, and what
// the band shows.
std::string StreuungText(const Szenario &s, const Streuungseinstellung &e, const Abendverlauf &v,
    const Streuungsergebnis &r);
// JSON: the scenario's object with "streuung" added: settings with each spread's distribution and
// source, every readout's percentiles, the unfavourable case, the texts and the band per minute. A
// limit's percentile that has no time is null with "<p>Grund" beside it ("nieDarueber" or
// "nichtInnerhalb48Stunden"), and "nieDarueber" counts the runs that never reach the limit.
std::string StreuungJson(const Szenario &s, const Streuungseinstellung &e, const Abendverlauf &v,
    const Streuungsergebnis &r);
// CSV: the readouts' percentiles with the runs never below within 48 hours and, for the limits, those
// never above them, an empty line, then the band per minute; in the form `form` (see AbendCsv).
std::string StreuungCsv(const Streuungsergebnis &r, CsvForm form = CsvForm::International);

} // namespace pegel
