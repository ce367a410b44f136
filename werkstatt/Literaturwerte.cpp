#include "werkstatt/Literaturwerte.h"

#include <array>

namespace pegel {

namespace {

// Absorption from the stomach: first-order rate constants fitted to venous blood after drinking on an
// empty stomach (78 experiments, 42 people); the half-life is ln 2 over these rates. Elimination: the
// saturable elimination's highest rate after an infusion into the vein (16 volunteers). The Michaelis
// constant from an infusion study (7 people, 0.0821 g/L, in promille of whole blood). The fluid factor
// is Widmark's; the deficit the span that German courts take as given.
constexpr std::array<Literaturwert, 6> Werte { {
    { Werkstattfeld::Halbwertszeit, "24–42", "Min.", "Martin u. a. 1984, venöses Blut, nüchtern" },
    { Werkstattfeld::Rate, "1,0–1,7", "1/h", "Martin u. a. 1984, venöses Blut, nüchtern" },
    { Werkstattfeld::Abbau, "5,7 ± 1,5", "g/h", "Norberg u. a. 2000, Vmax nach Infusion" },
    { Werkstattfeld::Michaeliskonstante, "0,078", "‰", "Wilkinson u. a. 1976, nach Infusion" },
    { Werkstattfeld::Fluessigkeitsfaktor, "Männer 0,68, Frauen 0,55", "", "Widmark 1932" },
    { Werkstattfeld::Resorbtionsdefizit, "10–15, nach großer Mahlzeit bis 30", "%", "BGH NJW 1991, 852" },
} };

} // namespace

std::optional<Literaturwert> LiteraturwertFuer(Werkstattfeld feld)
{
    for (const Literaturwert &w : Werte)
        if (w.Feld == feld && !w.Wert.empty())
            return w;
    return std::nullopt;
}

std::string LiteraturText(const Literaturwert &wert)
{
    std::string text(wert.Wert);
    if (!wert.Einheit.empty())
        text.append(" ").append(wert.Einheit);
    return text + " (" + std::string(wert.Quelle) + ")";
}

} // namespace pegel
