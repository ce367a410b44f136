#pragma once

// Inside the workshop library only: the JSON form of a scenario, shared by its file and by the
// command line's JSON output.

#include "werkstatt/Szenariodatei.h"

#include <nlohmann/json.hpp>

#include <string>

namespace pegel {

using Json = nlohmann::ordered_json;

// A double as a JSON number: without a decimal point when it is a whole number below 2^53.
Json JsonZahlwert(double wert);
// Its text as JsonText writes it: "72.5", "1e-05", "3".
std::string JsonZahlText(double wert);

// The JSON text, indented by two spaces, with every double in the shortest digits that read back to it
// (ZahltextWieJson): nlohmann's own writer sometimes takes one digit more.
std::string JsonText(const Json &j);

// The scenario as the file holds it, with what the workshop had switched on.
Json SzenarioJson(const Szenario &s, const Werkstattzusatz &zusatz = {});

// The shortest decimal text that reads back to the double, with a decimal comma: "72,5", "0,1".
std::string KurzeZahl(double wert);

} // namespace pegel
