/*
 * Supplies the small calculations and presets of a scenario: a drink's grams, the start evening,
 * the model constants of a preset, and rate against half-life.
 */
#include "werkstatt/Szenario.h"

#include <cmath>
#include <numbers>

namespace pegel {

double Getraenk::Alkoholgramm() const
{
    if (Gramm)
        return *Gramm;
    return Milliliter * Volumenprozent * 8.0 / 1000.0;
}

Szenario StartSzenario()
{
    Szenario s;
    Getraenk g;
    g.Beginn = 20 * 60;
    g.Dauer = 120;
    g.Gramm = 100;
    s.Getraenke.push_back(g);
    return s;
}

void GeschlechtSetzen(Szenario &s, bool maennlich)
{
    s.Maennlich = maennlich;
    s.Modell.Fluessigkeitsfaktor = maennlich ? Konstante::FaktorMaennlich : Konstante::FaktorWeiblich;
}

void WieAufgabe(Szenario &s, Aufgabe aufgabe)
{
    const Voreinstellung &v = Angaben(aufgabe);
    // Begins from fresh constants instead of changing s.Modell, so an edited absorption rate,
    // elimination rate, reference weight or Michaelis constant goes back to its default.
    Modellkonstanten m;
    m.MyGewichtsabhaengig = v.MyGewichtsabhaengig;
    m.Resorbtionsdefizit = v.Resorbtionsdefizit;
    m.Fluessigkeitsfaktor = s.Maennlich ? Konstante::FaktorMaennlich : Konstante::FaktorWeiblich;
    s.Modell = m;
}

double HalbwertszeitAusRate(double resorbtionsrateProMinute)
{
    // Both conversions divide ln 2 by their argument, so zero gives no finite result.
    return std::numbers::ln2 / resorbtionsrateProMinute;
}

double RateAusHalbwertszeit(double minuten)
{
    return std::numbers::ln2 / minuten;
}

} // namespace pegel
