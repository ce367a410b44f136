/*
 * Estimates the fluid factor r of a person by several formulas and compares them. Faktorformeln is
 * the common table: lookup by name, the mean and the comparison all walk it, and Verteilungsfaktor
 * computes one entry, empty where the formula has no value for the person. FaktorenVergleichen
 * gathers the values, their spread and a warning for each implausible one.
 */
#include "werkstatt/Verteilungsfaktor.h"

#include "output/Festkomma.h"

#include <algorithm>

namespace pegel {

namespace {

// Four decimals with a decimal comma, as r is shown beside the formulas.
std::string Vierstellig(double r)
{
    std::string s = Festkomma(r, 0, 4);
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

} // namespace

const Faktorformelangabe &Angabe(Faktorformel art)
{
    // The enum value is the index, so the table must keep the order of Faktorformel.
    return Faktorformeln[static_cast<std::size_t>(art)];
}

std::optional<Faktorformel> FaktorformelLesen(std::string_view name)
{
    for (const Faktorformelangabe &a : Faktorformeln)
        if (a.Name == name)
            return a.Art;
    return std::nullopt;
}

double WatsonKoerperwasser(const Koerpermasse &k)
{
    if (k.Maennlich)
        return 2.447 - 0.09516 * k.Alter + 0.1074 * k.Groesse + 0.3362 * k.Gewicht;
    return -2.097 + 0.1069 * k.Groesse + 0.2466 * k.Gewicht;
}

// Weight and height must be above zero, as they stand in divisors. For Watson, a man of 70 kg, 175
// cm and 30 years has 41.92 L of water, and 1.055 * 41.92 / 56 gives about 0.79.
std::optional<double> Verteilungsfaktor(Faktorformel art, const Koerpermasse &k)
{
    const double meter = k.Groesse / 100;
    switch (art) {
    case Faktorformel::Widmark:
        return k.Maennlich ? 0.68 : 0.55;
    case Faktorformel::Watson:
        return 1.055 * WatsonKoerperwasser(k) / (0.8 * k.Gewicht);
    case Faktorformel::Seidl:
        if (k.Maennlich)
            return 0.31608 - 0.004821 * k.Gewicht + 0.004632 * k.Groesse;
        return 0.31223 - 0.006446 * k.Gewicht + 0.004466 * k.Groesse;
    case Faktorformel::Forrest: {
        const double bmi = k.Gewicht / (meter * meter);
        return k.Maennlich ? 1.0178 - 0.012127 * bmi : 0.8736 - 0.0124 * bmi;
    }
    case Faktorformel::Ulrich:
        if (!k.Maennlich)
            return std::nullopt;
        return 0.715 - 0.00462 * k.Gewicht + 0.22 * meter;
    case Faktorformel::Mittel: {
        double summe = 0;
        int anzahl = 0;
        // Leaving out Mittel itself ends the recursion. Ulrich's empty value for a woman is not
        // counted, so her sum is divided by four, a man's by five.
        for (const Faktorformelangabe &a : Faktorformeln)
            if (a.Art != Faktorformel::Mittel)
                if (const std::optional<double> r = Verteilungsfaktor(a.Art, k)) {
                    summe += *r;
                    ++anzahl;
                }
        return summe / anzahl;
    }
    }
    return std::nullopt;
}

std::string FaktorWarnung(std::string_view formel, double r)
{
    if (r >= PlausibelAb && r <= PlausibelBis)
        return {};
    // The bounds are cut from four decimals to two: "0,4500" becomes "0,45".
    return std::string(formel) + " ergibt r = " + Vierstellig(r)
        + " für diese Person, außerhalb des plausiblen Bereichs " + Vierstellig(PlausibelAb).substr(0, 4) + " bis "
        + Vierstellig(PlausibelBis).substr(0, 4) + ": die Formel gilt für diesen Körperbau kaum.";
}

Faktorvergleich FaktorenVergleichen(const Koerpermasse &k)
{
    Faktorvergleich v;
    v.Person = k;
    bool erster = true;
    for (const Faktorformelangabe &a : Faktorformeln) {
        const std::optional<double> r = Verteilungsfaktor(a.Art, k);
        v.Werte.push_back({ a.Art, r });
        if (!r)
            continue;
        if (a.Art != Faktorformel::Mittel) {
            // The first value is taken as it is; compared with the initial 0, the smallest would
            // stay 0.
            v.Kleinster = erster ? *r : std::min(v.Kleinster, *r);
            v.Groesster = erster ? *r : std::max(v.Groesster, *r);
            erster = false;
        }
        if (std::string w = FaktorWarnung(a.Bezeichnung, *r); !w.empty())
            v.Warnungen.push_back(std::move(w));
    }
    return v;
}

} // namespace pegel
