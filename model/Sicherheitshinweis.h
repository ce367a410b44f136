#pragma once

#include <string_view>

namespace pegel {

// What every place that shows the model's numbers beyond the main window says about them: the
// model errs towards too low and too late peaks, so none of its readouts may be read as leave to
// drive. Kurz fits one line under a chart or at the foot of a picture; Lang is for help texts.
namespace Sicherheitshinweis {
inline constexpr std::string_view Kurz
    = "Lehrmodell: unterschätzt Spitzenwerte bis etwa um die Hälfte und zeigt sie zu spät – "
      "nie eine Erlaubnis zum Fahren.";
inline constexpr std::string_view Lang
    = "Der Pegelrechner ist ein Lehrmodell. Er unterschätzt die Spitzenwerte nach nüchternem "
      "Trinken bis etwa um die Hälfte und zeigt sie 1,4- bis 2,5-mal zu spät. Keine seiner Zahlen "
      "sagt, ob jemand fahren darf.";
} // namespace Sicherheitshinweis

} // namespace pegel
