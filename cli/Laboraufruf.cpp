/*
 * Puts the measurement and body options of the command line onto a scenario that already has its
 * drinks, sex and weight. Texts become numbers, times become hours after the first drink, and a
 * formula may replace the scenario's r. Unusable texts add messages to fehler instead of throwing,
 * so one run can report several of them.
 */
#include "cli/Laboraufruf.h"

#include <algorithm>

namespace pegel {

Laborangaben LaborLesen(const Szenarioauftrag &w, Szenario &s, std::vector<std::string> &fehler)
{
    Laborangaben l;
    // Any word but "linlog" counts as linear here; the option's effect has already refused unknown
    // words.
    if (w.Flaechenregel)
        l.Kennzahlen.Regel = *w.Flaechenregel == "linlog" ? Flaechenregel::LinearHochLogRunter : Flaechenregel::Linear;
    const auto zahl = [&](const std::optional<std::string> &text, const Feldregel &regel) -> std::optional<double> {
        if (!text)
            return std::nullopt;
        const Gelesen<double> g = ZahlLesen(regel, *text);
        if (!g.Wert)
            fehler.push_back(Feldmeldung(regel.Name, g.Meldung));
        return g.Wert;
    };
    // The regression's window in hours after the first drink's start.
    std::int32_t beginn = 0;
    // Drinks may stand in any order, so the earliest start is sought; without drinks it stays 0.
    for (std::size_t i = 0; i < s.Getraenke.size(); ++i)
        beginn = i == 0 ? s.Getraenke[i].Beginn : std::min(beginn, s.Getraenke[i].Beginn);
    const auto uhrzeit = [&](const std::optional<std::string> &text, std::string_view option) -> std::optional<double> {
        if (!text)
            return std::nullopt;
        const Gelesen<std::int32_t> g = UhrzeitLesen(*text);
        if (!g.Wert) {
            fehler.push_back(std::string(option) + " " + *text + ": " + g.Meldung);
            return std::nullopt;
        }
        // A start of 1200 and a read time of 1410 minutes give 3.5 hours.
        return (*g.Wert - beginn) / 60.0;
    };
    l.Kennzahlen.BetaAb = uhrzeit(w.BetaAb, "--beta-ab");
    l.Kennzahlen.BetaBis = uhrzeit(w.BetaBis, "--beta-bis");
    if (l.Kennzahlen.BetaAb && l.Kennzahlen.BetaBis && *l.Kennzahlen.BetaBis <= *l.Kennzahlen.BetaAb)
        fehler.push_back("--beta-bis muss nach --beta-ab liegen.");

    const std::optional<double> groesse = zahl(w.Groesse, Felder::Groesse);
    const std::optional<double> alter = zahl(w.Alter, Felder::Alter);
    if (w.Faktorformel) {
        l.Formel = FaktorformelLesen(*w.Faktorformel);
        if (!l.Formel)
            fehler.push_back("Unbekannter Wert „" + *w.Faktorformel
                + "“ für --faktor-formel (erlaubt: widmark, watson, seidl, forrest, ulrich, mittel).");
    }
    // Without both body measures there is no comparison, and r stays as it was.
    if (!groesse || !alter)
        return l;
    l.Faktoren = FaktorenVergleichen({ s.Maennlich, s.Gewicht, *groesse, *alter });
    if (l.Formel) {
        const std::optional<double> r = Verteilungsfaktor(*l.Formel, l.Faktoren->Person);
        // r is written only after the formula gave a value and the field's rule accepted it.
        if (!r)
            fehler.push_back("--faktor-formel ulrich: Ulrichs Formel gilt nur für Männer.");
        else if (const std::string grund = RegelPruefen(Felder::Fluessigkeitsfaktor, *r); !grund.empty())
            fehler.push_back(
                "--faktor-formel " + *w.Faktorformel + ": " + Feldmeldung(Felder::Fluessigkeitsfaktor.Name, grund));
        else
            s.Modell.Fluessigkeitsfaktor = *r;
    }
    return l;
}

} // namespace pegel
