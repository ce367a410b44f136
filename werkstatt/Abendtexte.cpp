#include "werkstatt/Abendtexte.h"

#include "model/Modellzustand.h"
#include "output/Festkomma.h"
#include "werkstatt/Eingabe.h"

namespace pegel {

std::string Zweistellig(double wert)
{
    std::string s = Festkomma(wert, 0, 2);
    for (char &c : s)
        if (c == '.')
            c = ',';
    return s;
}

Abendtexte AbendtexteBilden(const Abendwerte &w)
{
    const auto zeit = [](const std::optional<std::int32_t> &minute) {
        return minute ? Uhrzeit(*minute) : std::string(Werkstatttexte::NichtErreicht);
    };
    return { Uhrzeit(w.Tmax), Zweistellig(w.Pmax) + " ‰", zeit(w.T05), zeit(w.T029), zeit(w.T000) };
}

std::vector<Abendzeile> AbendtabelleBilden(const Abendverlauf &v)
{
    std::vector<Abendzeile> zeilen;
    const auto anzahl = static_cast<std::int32_t>(v.Promille.size());
    for (std::int32_t j = 0; j < anzahl; j += SchritteJeZeile) {
        const auto i = static_cast<std::size_t>(j);
        zeilen.push_back({ j, Uhrzeit(v.Beginn + j / 10), Zweistellig(v.Magen[i]), Zweistellig(v.Blut[i]),
            Zweistellig(v.Promille[i]) });
    }
    return zeilen;
}

} // namespace pegel
