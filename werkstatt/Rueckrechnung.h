#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pegel {

// The back-calculation of a blood sample to the time of an offence, by the fixed rules that German
// courts apply. Times are minutes from 00:00 of the first day, as the workshop's clock counts them.
// The rules ask for no model: they bound the value at the offence from below and from above by
// constant rates of elimination, so that students can set them beside the model's course.
//   Mindestwert: 0.1 ‰ per hour, but not back into the first two hours after the end of drinking,
//     when the alcohol may still be taken up (back only to the later of the offence and the end of
//     drinking + 2 h).
//   wahrscheinlicher Wert: 0.15 ‰ per hour, the mean elimination, over the same span as the minimum.
//   Höchstwert: 0.2 ‰ per hour back to the offence, and a one-off 0.2 ‰ on top.
enum class Probenart {
    Vollblut, // ‰
    Serum, // g/L, divided by 1.2 for whole blood
};

struct Rueckrechnungsfall {
    std::int32_t Probe = 0; // when the blood sample was taken
    double Messwert = 0; // ‰ whole blood, or g/L serum
    Probenart Art = Probenart::Vollblut;
    std::int32_t Tat = 0; // the time of the offence
    std::int32_t Trinkende = 0; // the end of drinking
};

struct Rueckrechnungswert {
    double Promille = 0; // ‰ whole blood at the offence
    std::int32_t Bis = 0; // back to this time
    std::string Satz; // the value with its rule and source, one German sentence
};

struct Rueckrechnung {
    double Probenpromille = 0; // ‰ whole blood of the sample
    std::string Umrechnung; // for a serum value, how it became whole blood; empty otherwise
    Rueckrechnungswert Mindestwert;
    Rueckrechnungswert Wahrscheinlich;
    Rueckrechnungswert Hoechstwert;
    // The two hours after the end of drinking that the minimum does not reach back into.
    std::int32_t FensterBeginn = 0;
    std::int32_t FensterEnde = 0;
    bool TatImFenster = false;
};

// The three values, or why the rules give none: a German message (a sample before the offence,
// drinking after the sample or after the offence, a value that no blood has).
struct Rueckrechnungsergebnis {
    std::optional<Rueckrechnung> Wert;
    std::string Meldung;
};

Rueckrechnungsergebnis Rueckrechnen(const Rueckrechnungsfall &fall);

// A value in ‰ with a decimal comma, to the thousandth, with at least two decimals: "0,925", "1,40".
std::string Promilletext(double wert);

} // namespace pegel
