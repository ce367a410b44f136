/*
 * Turns a computed evening into German display strings: AbendtexteBilden words the readouts,
 * AbendtabelleBilden samples the course itself. Both format decimals through Zweistellig, so
 * readouts and table rows round alike.
 */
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

std::string NieUeberText(std::string_view grenze)
{
    return std::string(Werkstatttexte::NieUeber) + std::string(grenze) + " ‰";
}

std::string GrenzzeitText(const Grenzzeit &g, std::string_view grenze)
{
    // Tested before Ab, which is empty in this case too: a limit never reached would otherwise
    // read as not passed within 48 hours.
    if (g.NieDarueber)
        return NieUeberText(grenze);
    if (!g.Ab)
        return std::string(Werkstatttexte::NichtErreicht);
    std::string text = Uhrzeit(*g.Ab);
    if (g.Strecken.size() > 1) {
        // Each Bis is set here: a stretch closes before the next opens, and Ab is the last one's
        // Bis.
        text += " (zuvor ab " + Uhrzeit(*g.Strecken.front().Bis) + " darunter, dazwischen wieder darüber: ";
        for (std::size_t i = 1; i < g.Strecken.size(); ++i)
            text += (i > 1 ? ", " : "") + Uhrzeit(g.Strecken[i].Von) + "–" + Uhrzeit(*g.Strecken[i].Bis);
        text += ")";
    }
    return text;
}

Abendtexte AbendtexteBilden(const Abendwerte &w)
{
    return { Uhrzeit(w.Tmax), Zweistellig(w.Pmax) + " ‰", GrenzzeitText(w.T05, "0,5"), GrenzzeitText(w.T029, "0,29"),
        GrenzzeitText(w.T000, "0,005") };
}

std::vector<Abendzeile> AbendtabelleBilden(const Abendverlauf &v)
{
    std::vector<Abendzeile> zeilen;
    const auto anzahl = static_cast<std::int32_t>(v.Promille.size());
    for (std::int32_t j = 0; j < anzahl; j += SchritteJeZeile) {
        const auto i = static_cast<std::size_t>(j);
        // Samples lie 0.1 minute apart, so sample 60 of a course begun at 20:00 reads 20:06.
        zeilen.push_back({ j, Uhrzeit(v.Beginn + j / 10), Zweistellig(v.Magen[i]), Zweistellig(v.Blut[i]),
            Zweistellig(v.Promille[i]) });
    }
    return zeilen;
}

} // namespace pegel
