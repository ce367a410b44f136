#pragma once

#include "werkstatt/Werkstatt.h"

#include <optional>
#include <string>
#include <string_view>

namespace pegel {

// A published value of a model constant, shown beside its field so that a student sees what
// measurements on people gave: the value or range as text, its unit, and where it was published.
struct Literaturwert {
    Werkstattfeld Feld;
    std::string_view Wert; // German: "1,0–1,7"
    std::string_view Einheit; // "1/h"
    std::string_view Quelle; // short: "Martin u. a. 1984, venöses Blut, nüchtern"
};

// The published value of a field; none for the name, the weight and the reference weight.
std::optional<Literaturwert> LiteraturwertFuer(Werkstattfeld feld);

// "1,0–1,7 1/h (Martin u. a. 1984, …)": the value as the window shows it beside the field.
std::string LiteraturText(const Literaturwert &wert);

} // namespace pegel
