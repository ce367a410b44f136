#pragma once

#include "verlauf/Exportformate.h"
#include "werkstatt/Abendlauf.h"
#include "werkstatt/Kennzahlen.h"
#include "werkstatt/Verteilungsfaktor.h"

#include <optional>
#include <string>

namespace pegel {

// The figures read from measured values and the fluid factor from body measures, as pegelrechner-cli
// prints them. Numbers in JSON and CSV are written in the shortest text that reads back to them.

// The measured values' figures beside the model's: the table, the rule of the area and why, the
// window of the decline, the dose, deficit and weight they were read with, and the warnings.
std::string KennzahlenText(const Szenario &s, const Kennzahlvergleich &v, Flaechenregel regel);
// One JSON object {"kennzahlen": …, "szenario": …}, with "verteilungsfaktor" where `faktoren` is given.
std::string KennzahlenJson(const Szenario &s, const Kennzahlvergleich &v, Flaechenregel regel,
    const std::optional<Faktorvergleich> &faktoren = {}, std::optional<Faktorformel> gewaehlt = {});
// One row per figure: name, unit, measured, model; an empty cell where a figure cannot be read.
std::string KennzahlenCsv(const Kennzahlvergleich &v, CsvForm form);

// Every formula's r for the person with its source and how sure it is, the spread, the warnings, and
// which r the scenario computes with.
std::string FaktorenText(const Szenario &s, const Faktorvergleich &f, std::optional<Faktorformel> gewaehlt);
// The scenario's JSON (AbendJson) with "verteilungsfaktor" added at the end.
std::string AbendJsonMitFaktoren(
    const Szenario &s, const Abendverlauf &v, const Faktorvergleich &f, std::optional<Faktorformel> gewaehlt);

} // namespace pegel
