/*
 * Reads peak, area and the straight decline from a series of points, once for the measured values
 * of a scenario and once for the model at the same times. KennzahlenVergleichen finds the time
 * origin, the end of drinking and the dose, builds both series and passes each to
 * KennzahlenBerechnen with identical settings, so that the results can be compared figure by
 * figure. There the points are sorted before anything else, because the area and the first peak
 * depend on their order. The regression follows in stages: when one is impossible, a warning is
 * added and the figures that build on it stay empty.
 */
#include "werkstatt/Kennzahlen.h"

#include "output/Festkomma.h"
#include "werkstatt/Anpassung.h"

#include <algorithm>
#include <cmath>

namespace pegel {

namespace {

// Works on a copy, as the span belongs to the caller. The stable sort keeps points of the same
// time in their given order, so the result is repeatable.
std::vector<Kennzahlpunkt> Sortiert(std::span<const Kennzahlpunkt> punkte)
{
    std::vector<Kennzahlpunkt> p(punkte.begin(), punkte.end());
    std::stable_sort(
        p.begin(), p.end(), [](const Kennzahlpunkt &a, const Kennzahlpunkt &b) { return a.Stunde < b.Stunde; });
    return p;
}

std::string Zahl(double wert, int dezimalen)
{
    std::string s = Festkomma(wert, 0, dezimalen);
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

} // namespace

// Fewer than two points give 0. Points out of order would add negative areas, so they must be
// sorted before.
double FlaecheBerechnen(std::span<const Kennzahlpunkt> punkte, Flaechenregel regel)
{
    double flaeche = 0;
    for (std::size_t i = 1; i < punkte.size(); ++i) {
        const double c1 = punkte[i - 1].Promille;
        const double c2 = punkte[i].Promille;
        const double dt = punkte[i].Stunde - punkte[i - 1].Stunde;
        // The logarithm needs a real fall to a value above 0: equal values would divide 0 by 0,
        // and a fall to 0 would take the logarithm of infinity. From 1.0 to 0.5 ‰ in one hour the
        // result is 0.5 / ln 2 ≈ 0.721 instead of the trapezoid's 0.75.
        if (regel == Flaechenregel::LinearHochLogRunter && c2 < c1 && c2 > 0)
            flaeche += (c1 - c2) * dt / std::log(c1 / c2);
        else
            flaeche += (c1 + c2) / 2 * dt;
    }
    return flaeche;
}

Kennzahlen KennzahlenBerechnen(std::span<const Kennzahlpunkt> punkte, double alkoholGramm, double defizitProzent,
    double gewicht, double trinkende, const Kennzahleinstellung &e)
{
    const std::vector<Kennzahlpunkt> p = Sortiert(punkte);
    Kennzahlen k;
    k.AnzahlPunkte = p.size();
    if (p.empty())
        return k;
    k.Cmax = p.front().Promille;
    k.Tmax = p.front().Stunde;
    for (const Kennzahlpunkt &q : p)
        if (q.Promille > k.Cmax) {
            k.Cmax = q.Promille;
            k.Tmax = q.Stunde;
        }
    k.Flaeche = FlaecheBerechnen(p, e.Regel);

    k.BetaAb = e.BetaAb.value_or(trinkende + StundenNachTrinkende);
    k.BetaBis = e.BetaBis;
    // Least squares of c on t about the means, which keeps the sums small and exact enough.
    std::vector<Kennzahlpunkt> fenster;
    // Both ends of the window are included. Values of 0 are left out: once the alcohol is gone the
    // curve stays flat, and such points would make the line too shallow.
    for (const Kennzahlpunkt &q : p)
        if (q.Stunde >= k.BetaAb && (!k.BetaBis || q.Stunde <= *k.BetaBis) && q.Promille > 0)
            fenster.push_back(q);
    k.RegressionsPunkte = fenster.size();
    if (fenster.size() < 2) {
        k.Warnungen.push_back("Zu wenige Punkte für den Abbau: " + std::to_string(fenster.size())
            + " Messwerte über 0 im Abschnitt nach der Resorption, mindestens 2 (besser 3 oder mehr) nötig.");
        return k;
    }
    if (fenster.size() == 2)
        k.Warnungen.push_back("Der Abbau stützt sich auf nur 2 Punkte; die Gerade geht genau durch sie.");
    double mt = 0, mc = 0;
    for (const Kennzahlpunkt &q : fenster) {
        mt += q.Stunde;
        mc += q.Promille;
    }
    const double n = static_cast<double>(fenster.size());
    mt /= n;
    mc /= n;
    double stt = 0, stc = 0, scc = 0;
    for (const Kennzahlpunkt &q : fenster) {
        const double dt = q.Stunde - mt;
        const double dc = q.Promille - mc;
        stt += dt * dt;
        stc += dt * dc;
        scc += dc * dc;
    }
    // Without any spread in time the slope would be a division by zero.
    if (stt == 0) {
        k.Warnungen.push_back("Alle Punkte für den Abbau liegen zur selben Zeit.");
        return k;
    }
    // The points (2 h, 0.8 ‰) and (4 h, 0.5 ‰) have the means 3 and 0.65, so stt = 2 and stc =
    // −0.3. The slope is −0.15, hence β = 0.15 and c0 = 0.65 + 0.15 · 3 = 1.1.
    const double steigung = stc / stt;
    // r² of points on an exact line may round to just above 1.
    if (scc > 0)
        k.Bestimmtheit = std::min(1.0, stc * stc / (stt * scc));
    // Written as a negation so that a slope that is not a number is refused as well. r² is already
    // set here and stays available without a decline.
    if (!(steigung < 0)) {
        k.Warnungen.push_back("Die Werte im Abschnitt nach der Resorption fallen nicht; kein Abbau ablesbar.");
        return k;
    }
    k.Beta = -steigung;
    k.C0 = mc + *k.Beta * mt;
    // c0 and the weight are both divisors. As the mean of the values is above 0 and β is positive,
    // c0 can drop to 0 or below only when the window's mean time lies before the first drink.
    if (*k.C0 > 0 && gewicht > 0) {
        // With c0 = 1.1, 80 g of alcohol, a deficit of 10 % and 80 kg, r is 72 / 88 ≈ 0.818, and
        // with β = 0.15 the elimination is about 9.8 g/h.
        k.R = alkoholGramm * (1 - defizitProzent / 100) / (*k.C0 * gewicht);
        k.AbbauGrammJeStunde = *k.Beta * *k.R * gewicht;
    } else {
        k.Warnungen.push_back("Die Gerade schneidet die Zeit des ersten Getränks nicht über 0 ‰; kein r ablesbar.");
    }
    if (k.Bestimmtheit && *k.Bestimmtheit < 0.9)
        k.Warnungen.push_back("Die Punkte liegen schlecht auf einer Geraden (r² = " + Zahl(*k.Bestimmtheit, 3) + ").");
    return k;
}

Kennzahlvergleich KennzahlenVergleichen(const Szenario &s, const Kennzahleinstellung &e)
{
    Kennzahlvergleich v;
    v.Beginn = s.Getraenke.front().Beginn;
    v.Trinkende = s.Getraenke.front().Beginn + s.Getraenke.front().Dauer;
    for (const Getraenk &g : s.Getraenke) {
        v.Beginn = std::min(v.Beginn, g.Beginn);
        v.Trinkende = std::max(v.Trinkende, g.Beginn + g.Dauer);
        v.AlkoholGramm += g.Alkoholgramm();
    }
    // Reads v.Beginn by reference, so it may be used only after the loop above has found the
    // earliest start.
    const auto stunde = [&](std::int32_t uhrzeit) { return (uhrzeit - v.Beginn) / 60.0; };
    std::vector<Kennzahlpunkt> gemessen, modell;
    for (const Messpunkt &p : MesspunkteBerechnen(s)) {
        gemessen.push_back({ stunde(p.Messung.Uhrzeit), p.Gemessen });
        modell.push_back({ stunde(p.Messung.Uhrzeit), p.Modell });
    }
    const double ende = stunde(v.Trinkende);
    v.Gemessen = KennzahlenBerechnen(gemessen, v.AlkoholGramm, s.Modell.Resorbtionsdefizit, s.Gewicht, ende, e);
    v.Modell = KennzahlenBerechnen(modell, v.AlkoholGramm, s.Modell.Resorbtionsdefizit, s.Gewicht, ende, e);
    return v;
}

} // namespace pegel
