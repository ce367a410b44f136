#pragma once

#include "model/Auswertung.h"

#include <array>
#include <string>
#include <string_view>

namespace pegel {

// What the result labels show for readouts without a sample inside minute 0 to 900.
namespace Texte {
// T029 or T000: the concentration stays above the limit up to the end of the computed span.
inline constexpr std::string_view NichtUnterschritten = "> 15 : 00";
// PEnde: the end of drinking lies outside the computed span (before minute 0 or after 900).
inline constexpr std::string_view KeinWert = "  ----";
// The column captions of the result table, row 0: time, stomach, blood, concentration.
inline constexpr std::array<std::string_view, 4> TabellenKopf
    = { "     Zeit", "         M  ", "         B  ", "         P  " };
} // namespace Texte

// The texts of the six result labels LTEnde, LPEnde, LTmax, LPmax, LT029, LT000.
struct Ergebnistexte {
    std::string LTEnde;
    std::string LPEnde;
    std::string LTmax;
    std::string LPmax;
    std::string LT029;
    std::string LT000;
};

Ergebnistexte ErgebnistexteBilden(const Auswertung &a);

// The programmer labels: Label1 the elimination rate in g/h (rate in g/min × 60 at 80 bits),
// Label2 the fluid factor, Label3 the absorption deficit ((percent × 10) / 10, the quotient
// at 80 bits).
std::string Label1Text(double myGrammProMinute);
std::string Label2Text(double fluessigkeitsfaktor);
std::string Label3Text(std::int32_t resorbtionsdefizit);

// The four cells of table row `zeile` (1 to 150; 0 to 150 in the data file): the time in hours
// (zeile / 10 at 80 bits, width 6) and the three values (width 10).
std::string ZeitZelle(int zeile);
std::string WertZelle(double wert);

} // namespace pegel
