#pragma once

#include "werkstatt/Szenario.h"

#include <cstddef>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

namespace pegel {

// What one field of a scenario may hold: its caption and its range. The same rules check a text
// that a user types and a number read from a scenario file.
struct Feldregel {
    std::string_view Name; // the field's caption, German: "Gewicht in kg"
    double Mindestens;
    bool MindestensAusgeschlossen; // the value must be above Mindestens, not only at it
    double Hoechstens;
    bool Ganzzahlig = false;
};

// Each range is also what the model can compute in steps of 0.1 min: a person of at least 1 kg with a
// fluid factor of at least 0.1 holds at least 0.1 kg of water, so that even 200 drinks of 10 kg alcohol
// stay far below any overflow of the promille; and the stomach empties at most at 1000/h, where a
// Runge-Kutta step of 0.1 min still damps its content (it stops damping above 27.8/min, 1671/h).
namespace Felder {
inline constexpr Feldregel Gewicht { "Gewicht in kg", 1, false, 1000 };
inline constexpr Feldregel Dauer { "Trinkdauer in Min.", 1, false, 48 * 60, true };
inline constexpr Feldregel Gramm { "Alkohol in g", 0, false, 10000 };
inline constexpr Feldregel Milliliter { "Menge in ml", 0, false, 100000 };
inline constexpr Feldregel Volumenprozent { "Alkoholgehalt in % vol", 0, false, 100 };
// The stomach's emptying has one rule, in 1/h as its field shows it; the file's rate in 1/min and the
// half-life follow from it, so that every rate a file may hold is one its field shows as valid.
inline constexpr Feldregel ResorbtionsrateProStunde { "Magenentleerung, Rate in 1/h", 0, true, 1000 };
inline constexpr Feldregel ResorbtionsrateProMinute { "Magenentleerung, Rate in 1/min", 0, true,
    ResorbtionsrateProStunde.Hoechstens / 60 };
inline constexpr Feldregel Halbwertszeit { "Magenentleerung, Halbwertszeit in Min.",
    std::numbers::ln2 / ResorbtionsrateProMinute.Hoechstens, false, 10000 };
inline constexpr Feldregel Abbau { "Abbau in g/h", 0, false, 1000 };
inline constexpr Feldregel Bezugsgewicht { "Bezugsgewicht in kg", 0, true, 1000 };
inline constexpr Feldregel Michaeliskonstante { "Michaeliskonstante in ‰", 0, true, 100 };
inline constexpr Feldregel Fluessigkeitsfaktor { "Flüssigkeitsfaktor r", 0.1, false, 2 };
inline constexpr Feldregel Resorbtionsdefizit { "Resorptionsdefizit in %", 0, false, 100 };
} // namespace Felder

// How much one scenario and one file may hold. A 48-hour evening needs far less; the bounds keep a
// file that someone hands around from freezing a window or filling the memory. Every reader, the
// windows and the command line take them from here, and the messages name them.
namespace Grenzen {
inline constexpr std::size_t Getraenke = 200;
inline constexpr std::size_t Messwerte = 3000; // one a minute for 48 hours, and some to spare
inline constexpr std::size_t NameZeichen = 200; // characters of a scenario's or a drink's name
inline constexpr std::uint64_t DateiBytes = 4u << 20; // a scenario or measured-value file
} // namespace Grenzen

// A value read from a field, or why there is none: the German message without the field's caption.
template <class T> struct Gelesen {
    std::optional<T> Wert;
    std::string Meldung; // empty exactly when Wert holds a value
};

// Empty when the value keeps the rule, otherwise the German reason ("muss größer als 0 sein.").
std::string RegelPruefen(const Feldregel &regel, double wert);

// A decimal number as a person types it: digits with at most one decimal separator, "," or "."
// ("72,5", "72.5", ",5"), blanks around it allowed, no sign, no exponent, at most 15 significant
// digits and 22 decimals (zeros at the end not counted). It is converted exactly rounded, as the
// same number in a program's source would be, and must keep the rule. "1.000" and "72.500", one to three
// digits, a dot and three digits, are refused as ambiguous when the rule allows the thousands (1000),
// and the message names both readings; "72.500" kg is 72,5 kg, since 72500 kg are refused. Where the
// text stands among commas that separate other things, the dot is the decimal separator and nothing
// is ambiguous (`nurPunkt`).
Gelesen<double> ZahlLesen(const Feldregel &regel, std::string_view text, bool nurPunkt = false);

// A clock time "HH:MM" from 00:00 to 23:59, one-digit hours allowed, for a later day with "(+1)" or
// "+1" behind it (up to +6): minutes from 00:00 of the first day.
Gelesen<std::int32_t> UhrzeitLesen(std::string_view text);

// The clock text of minutes from 00:00 of the first day: "20:15", "01:40 (+1)".
std::string Uhrzeit(std::int32_t minuten);

// A clock time written without its day is read on the first day; after midnight that is easily 19
// hours too early. A time more than 12 hours before the one it follows is asked about: whether the
// same clock time a day (or more) later was meant, the first day at which it no longer lies more
// than 12 hours before.
struct Tagesfrage {
    std::string Text; // "liegt 19 Std. vor Getränk 1 – gemeint 00:30 (+1)?"
    std::int32_t Gemeint = 0; // minutes from 00:00 of the first day
};
inline constexpr std::int32_t TagesfrageAbstand = 12 * 60; // minutes
// What the command line adds to a question, since it cannot wait for the answer.
inline constexpr std::string_view TagesfrageNachsatz
    = " Gerechnet wird mit der Uhrzeit wie angegeben; ein Tag später wird mit „+1“ dahinter angegeben.";

// The question about `zeit` following `vorher`, which the text calls `vorherName` ("Getränk 1", "der
// Tatzeit"); none when `zeit` lies at most 12 hours before it, or when the day meant is beyond (+6).
std::optional<Tagesfrage> TagFragen(std::int32_t zeit, std::int32_t vorher, std::string_view vorherName);

// The rules of a whole scenario, beyond its fields: at least one drink, and the last drink ends at most
// 48 hours after the first begins. Empty when it keeps them, otherwise the German reason.
std::string SzenarioPruefen(const Szenario &s);

// "Caption: message", the form in which a field's problem is reported when the field is not beside it.
std::string Feldmeldung(std::string_view feld, std::string_view meldung);

// A drink in one text, as the command line takes it: BEGINN/DAUER/MENGE, where MENGE is "20g",
// "500ml/5%" or the short name of a common drink ("bier05"), whose volume and strength it takes:
// "20:15/30/bier05", "21:00/5/20ml/40%". The message names the part that is wrong.
Gelesen<Getraenk> GetraenkLesen(std::string_view text);

} // namespace pegel
