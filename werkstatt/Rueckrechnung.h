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
//   wahrscheinlicher Wert: 0.15 ‰ per hour, the mean elimination, over the same span as the minimum
//     (that span is this program's convention).
//   Höchstwert: 0.2 ‰ per hour back to the offence, and a one-off 0.2 ‰ on top.
// Each value is shown with two decimals, rounded in favour of the accused: the minimum down, the
// maximum up, the probable value to the nearest (a half up). The rounding is decided on the exact
// value of the rule, in decimal: the measured value is taken as the decimal that was typed (the
// shortest decimal that reads back to the same double, which for a value of at most 15 significant
// digits is the typed one), the times are whole minutes and the rates exact tenths and hundredths, so
// the rule's value is a fraction that whole numbers hold exactly. A value the binary double cannot
// hold, such as 1.1, is therefore neither lowered to 1.09 nor raised to 1.11.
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
    double Promille = 0; // ‰ whole blood at the offence, unrounded: the double nearest the rule's value
    std::string Text; // the value as shown, two decimals rounded as the rule's side asks: "1,09"
    std::int32_t Bis = 0; // back to this time
    std::string Satz; // the value with its rule, rounding and source, one German sentence
};

struct Rueckrechnung {
    std::string Probentext; // the measured value as it was typed, with a decimal comma: "1,3195"
    double Probenpromille = 0; // ‰ whole blood of the sample, unrounded (serum ÷ 1.2)
    // ‰ whole blood that the minimum and the probable value start from: a serum value's whole blood
    // rounded down to two decimals, a whole-blood value as measured.
    double Rechenpromille = 0;
    std::string Rechentext; // Rechenpromille as shown: "1,09"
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

// A value in ‰ with a decimal comma and two decimals, rounded to the nearest: "0,93", "1,40". For the
// model's values beside the rules; the rules' own values carry their Text.
std::string Promilletext(double wert);

} // namespace pegel
