#pragma once

#include "werkstatt/Eingabe.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pegel {

// The person as the formulas for the fluid factor r take it.
struct Koerpermasse {
    bool Maennlich = true;
    double Gewicht = 70; // kg
    double Groesse = 175; // cm
    double Alter = 30; // years
};

namespace Felder {
inline constexpr Feldregel Groesse { "Größe in cm", 0, true, 300 };
inline constexpr Feldregel Alter { "Alter in Jahren", 0, false, 150 };
} // namespace Felder

// The published estimators of r from body measures, and their mean.
enum class Faktorformel { Widmark, Watson, Seidl, Forrest, Ulrich, Mittel };

struct Faktorformelangabe {
    Faktorformel Art;
    std::string_view Name; // on the command line: "watson"
    std::string_view Bezeichnung; // German, as shown: "Watson"
    std::string_view Quelle; // the publication
    std::string_view Sicherheit; // how sure its coefficients are, German
};

inline constexpr std::array<Faktorformelangabe, 6> Faktorformeln { {
    { Faktorformel::Widmark, "widmark", "Widmark", "Widmark 1932: 0,68 (m), 0,55 (w), ohne Körpermaße",
        "Mittelwerte seiner Versuchspersonen; die deutsche Praxis rechnet oft mit 0,7 und 0,6" },
    { Faktorformel::Watson, "watson", "Watson",
        "Watson, Watson, Batt, Am J Clin Nutr 1980;33:27–39: Körperwasser TBW, r = 1,055·TBW/(0,8·G)",
        "Koeffizienten aus der Veröffentlichung (458 Männer, 265 Frauen); 0,8 L Wasser je L Blut, 1,055 kg/L" },
    { Faktorformel::Seidl, "seidl", "Seidl", "Seidl, Jensen, Alt, Int J Legal Med 2000;114:71–77",
        "Koeffizienten nur aus zwei übereinstimmenden Umsetzungen, nicht in der Veröffentlichung geprüft" },
    { Faktorformel::Forrest, "forrest", "Forrest", "Forrest 1986 (aus dem Body-Mass-Index)",
        "Koeffizienten nur aus einer Umsetzung, nicht in der Veröffentlichung geprüft" },
    { Faktorformel::Ulrich, "ulrich", "Ulrich", "Ulrich et al. (nur für Männer)",
        "Koeffizienten nur aus einer Umsetzung und einer Arbeit, die sie zitiert" },
    { Faktorformel::Mittel, "mittel", "Mittel",
        "Mittel von Widmark, Watson, Seidl, Forrest, Ulrich (nur Männer), nach Posey & Mozayani 2007",
        "so sicher wie die gemittelten Formeln" },
} };

const Faktorformelangabe &Angabe(Faktorformel art);
// By Name, exactly.
std::optional<Faktorformel> FaktorformelLesen(std::string_view name);

// Watson's total body water in litres: men 2.447 − 0.09516·Alter + 0.1074·Groesse + 0.3362·Gewicht,
// women −2.097 + 0.1069·Groesse + 0.2466·Gewicht (no age term).
double WatsonKoerperwasser(const Koerpermasse &k);

// r by one formula; empty for Ulrich's with a woman, which has no estimator for women. Watson's body
// water becomes r as 1.055 · TBW / (0.8 · Gewicht): the model's promille are grams per kilogram of
// blood, blood is 0.8 L water per L and weighs 1.055 kg per L, so A/TBW g/L of water are
// 0.8 · A / (1.055 · TBW) g/kg of blood, and Widmark's A / (r · G) gives r.
std::optional<double> Verteilungsfaktor(Faktorformel art, const Koerpermasse &k);

// Outside this range an r is warned about, not changed: lean, tall people reach 0.85 and more, and
// below 0.45 the formulas leave the builds they were made from (Seidl and Forrest give 0.38 for a
// woman of 160 cm and 100 kg).
inline constexpr double PlausibelAb = 0.45;
inline constexpr double PlausibelBis = 0.85;

struct Faktorwert {
    Faktorformel Art;
    std::optional<double> Wert; // r; empty where the formula has none for the person
};

// Every formula for one person, with the spread between them.
struct Faktorvergleich {
    Koerpermasse Person;
    std::vector<Faktorwert> Werte; // in the order of Faktorformeln, the mean last
    double Kleinster = 0; // of the single formulas, without the mean
    double Groesster = 0;
    std::vector<std::string> Warnungen; // German, one for each value outside the plausible range
};
Faktorvergleich FaktorenVergleichen(const Koerpermasse &k);

// "Seidl ergibt r = 0,3822 für diese Person, außerhalb des plausiblen Bereichs 0,45 bis 0,85 …";
// empty inside the range.
std::string FaktorWarnung(std::string_view formel, double r);

} // namespace pegel
