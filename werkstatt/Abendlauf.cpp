#include "werkstatt/Abendlauf.h"

#include "model/Auswertung.h"
#include "model/Fehler.h"
#include "model/Schritt.h"
#include "werkstatt/Eingabe.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <tuple>

namespace pegel {

namespace {

using namespace intern;

// 0.5 promille, the legal limit, as the 80-bit value the readouts compare with (exactly 0.5).
constexpr Erweitert Grenzwert05 = Erweitert(5) / Erweitert(10);

struct Zufuhr {
    std::int32_t Anfang; // sample
    std::int32_t Ende; // sample
    double Rate; // g/min
};

} // namespace

double MyAusSzenario(const Szenario &s)
{
    const Modellkonstanten &k = s.Modell;
    // g/h to g/min: 10 g/h give 1/6 exactly as the main window's MyBasis.
    const double basis = Geprueft::Div(k.AbbauGrammProStunde, 60.0);
    if (!k.MyGewichtsabhaengig)
        return basis;
    // The main window's order: 2 × MyBasis, times G / (G + Bezugsgewicht); the sum of whole kilograms
    // is exact, as the main window's sum in whole numbers.
    const double anteil = Geprueft::Div(s.Gewicht, Geprueft::Add(s.Gewicht, k.Bezugsgewicht));
    return Geprueft::Mul(Geprueft::Mul(2.0, basis), anteil);
}

Zuflussplan ZuflussplanBilden(const Szenario &s)
{
    Zuflussplan plan;
    if (s.Getraenke.empty())
        return plan;
    plan.Beginn = std::min_element(s.Getraenke.begin(), s.Getraenke.end(), [](const Getraenk &a, const Getraenk &b) {
        return a.Beginn < b.Beginn;
    })->Beginn;

    // The share taken up as the main window forms it: (100 − deficit) / 100, then grams times that,
    // then divided by the minutes.
    const double anteil = Geprueft::Div(Geprueft::Sub(100.0, s.Modell.Resorbtionsdefizit), 100.0);
    std::vector<Zufuhr> zufuhren;
    for (const Getraenk &g : s.Getraenke) {
        const double resorbiert = Geprueft::Mul(g.Alkoholgramm(), anteil);
        const std::int32_t anfang = (g.Beginn - plan.Beginn) * 10;
        zufuhren.push_back({ anfang, anfang + g.Dauer * 10, Geprueft::Div(resorbiert, static_cast<double>(g.Dauer)) });
    }
    // One order for every listing of the same drinks: overlapping rates are summed in it.
    std::sort(zufuhren.begin(), zufuhren.end(), [](const Zufuhr &a, const Zufuhr &b) {
        return std::tuple(a.Anfang, a.Ende, std::bit_cast<std::uint64_t>(a.Rate))
            < std::tuple(b.Anfang, b.Ende, std::bit_cast<std::uint64_t>(b.Rate));
    });

    std::vector<std::int32_t> grenzen;
    for (const Zufuhr &z : zufuhren) {
        grenzen.push_back(z.Anfang);
        grenzen.push_back(z.Ende);
    }
    std::sort(grenzen.begin(), grenzen.end());
    grenzen.erase(std::unique(grenzen.begin(), grenzen.end()), grenzen.end());
    for (std::size_t i = 0; i + 1 < grenzen.size(); ++i) {
        Zuflussabschnitt a { grenzen[i], grenzen[i + 1], false, 0 };
        for (const Zufuhr &z : zufuhren) {
            if (z.Anfang <= a.Anfang && a.Anfang < z.Ende) {
                a.Rate = a.Trinkt ? Geprueft::Add(a.Rate, z.Rate) : z.Rate;
                a.Trinkt = true;
            }
        }
        plan.Abschnitte.push_back(a);
    }
    for (const Zufuhr &z : zufuhren)
        plan.Aufgenommen += z.Rate * Konstante::Zeitschritt * (z.Ende - z.Anfang);
    return plan;
}

Abendverlauf AbendBerechnen(const Szenario &s)
{
    return AbendBerechnen(s, ZuflussplanBilden(s));
}

Abendverlauf AbendBerechnen(const Szenario &s, const Zuflussplan &plan)
{
    Abendverlauf v;
    AbendBerechnen(s, plan, v);
    return v;
}

void AbendBerechnen(const Szenario &s, const Zuflussplan &plan, Abendverlauf &v)
{
    v.Abgeschnitten = false;
    v.Beginn = plan.Beginn;
    v.Aufgenommen = plan.Aufgenommen;
    v.Trinkende = plan.Abschnitte.empty() ? 0 : plan.Abschnitte.back().Ende;

    const Schrittkonstanten k { s.Modell.Resorbtionsrate, s.Modell.Michaeliskonstante, MyAusSzenario(s),
        Konstante::Zeitschritt, s.Gewicht, s.Modell.Fluessigkeitsfaktor };

    // Room for the longest course at once: growing on the way would copy the series.
    for (std::vector<double> *reihe : { &v.Magen, &v.Blut, &v.Promille }) {
        reihe->clear();
        reihe->reserve(static_cast<std::size_t>(WerkstattHoechstSchritte) + 1);
    }
    v.Magen.push_back(0);
    v.Blut.push_back(0);
    v.Promille.push_back(0);

    double m = 0;
    double b = 0;
    double hoechster = 0;
    std::int32_t suchbeginn = 1; // where the readouts search below the limits: 10 × the maximum's minute + 1
    std::size_t abschnitt = 0;
    for (std::int32_t n = 1; n <= WerkstattHoechstSchritte; ++n) {
        while (abschnitt < plan.Abschnitte.size() && plan.Abschnitte[abschnitt].Ende < n)
            ++abschnitt;
        Zufluss zufluss;
        if (abschnitt < plan.Abschnitte.size())
            zufluss = { plan.Abschnitte[abschnitt].Trinkt, plan.Abschnitte[abschnitt].Rate };

        double magen = MagenSchrittT<Schnell>(k, zufluss, m);
        double blut = BlutSchrittT<Schnell>(k, m, b);
        double promille = PromilleT<Schnell>(k, blut);
        if (!(Endlich(magen) && Endlich(blut) && Endlich(promille))) {
            // Replayed operation by operation, to throw the main window's message at the first failure.
            magen = MagenSchrittT<Geprueft>(k, zufluss, m);
            blut = BlutSchrittT<Geprueft>(k, m, b);
            promille = PromilleT<Geprueft>(k, blut);
        }
        m = magen;
        b = blut;
        v.Magen.push_back(m);
        v.Blut.push_back(b);
        v.Promille.push_back(promille);

        if (promille > hoechster) {
            hoechster = promille;
            suchbeginn = 10 * ProbeInMinuten(n) + 1;
        } else if (n >= v.Trinkende && n >= suchbeginn && promille < 0.0051
            && Erweitert(promille) < Nuechterngrenze) {
            // The readout's search for "sober" starts after the maximum's rounded minute and finds a
            // sample up to this one.
            return;
        }
    }
    v.Abgeschnitten = true;
}

Abendwerte AbendAuswerten(const Abendverlauf &v)
{
    const std::span<const double> promille(v.Promille);
    const Hoechstwert h = HoechstwertSuchen(promille);
    Abendwerte w;
    w.Tmax = v.Beginn + ProbeInMinuten(h.Probe);
    w.Pmax = h.Promille;
    const auto uhr = [&](std::size_t probe) { return v.Beginn + ProbeInMinuten(static_cast<std::int32_t>(probe)); };
    const auto grenzzeit = [&](Erweitert grenze) {
        Grenzzeit g;
        bool darueber = false;
        for (std::size_t n = 0; n < promille.size(); ++n) {
            const bool unter = Erweitert(promille[n]) < grenze;
            if (darueber == !unter)
                continue;
            darueber = !unter;
            if (darueber)
                g.Strecken.push_back({ uhr(n), std::nullopt });
            else
                g.Strecken.back().Bis = uhr(n);
        }
        g.NieDarueber = g.Strecken.empty();
        if (!g.NieDarueber)
            g.Ab = g.Strecken.back().Bis;
        return g;
    };
    w.T05 = grenzzeit(Grenzwert05);
    w.T029 = grenzzeit(Fahrgrenze);
    w.T000 = grenzzeit(Nuechterngrenze);
    return w;
}

namespace {

// A constant as a message names it: four significant digits, a decimal comma ("0,0781", "5e-324").
std::string Konstantentext(double wert)
{
    std::array<char, 40> puffer {};
    std::snprintf(puffer.data(), puffer.size(), "%.4g", wert);
    std::string text = puffer.data();
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

} // namespace

// A Runge-Kutta step damps a decay y' = -λy only while λ·h stays below about 2.785; beyond it the
// computed value grows from step to step until it overflows. The stomach decays with its rate; the
// blood, below the Michaelis constant, with the elimination over K_m × weight × r.
std::string RechenfehlerText(const Szenario &s, std::string_view fehler)
{
    constexpr double Daempfung = 2.785;
    const double h = Konstante::Zeitschritt;
    const Modellkonstanten &m = s.Modell;
    const double wasser = s.Gewicht * m.Fluessigkeitsfaktor; // kg
    std::string grund;
    if (!(m.Resorbtionsrate * h < Daempfung))
        grund = "Die Magenentleerung von " + Konstantentext(m.Resorbtionsrate * 60)
            + " 1/h ist für Schritte von 0,1 Min. zu schnell: der Mageninhalt wächst von Schritt zu Schritt.";
    else if (!(wasser >= Felder::Gewicht.Mindestens * Felder::Fluessigkeitsfaktor.Mindestens))
        grund = "Gewicht × Flüssigkeitsfaktor r = " + Konstantentext(wasser)
            + " kg ist zu klein: die Promille wachsen über jedes Maß.";
    else if (const double my = m.AbbauGrammProStunde / 60
                 * (m.MyGewichtsabhaengig ? 2 * s.Gewicht / (s.Gewicht + m.Bezugsgewicht) : 1);
             !(my * h / (m.Michaeliskonstante * wasser) < Daempfung))
        grund = "Der Abbau von " + Konstantentext(my * 60) + " g/h ist bei einer Michaeliskonstante von "
            + Konstantentext(m.Michaeliskonstante) + " ‰ und Gewicht × r = " + Konstantentext(wasser)
            + " kg für Schritte von 0,1 Min. zu steil: bei kleinen Konzentrationen schwingt die Rechnung auf. Eine "
              "größere Michaeliskonstante oder ein kleinerer Abbau lässt sich rechnen.";
    else
        grund = "Die Konstanten des Modells lassen sich in Schritten von 0,1 Min. nicht rechnen.";
    return MeldungsText(fehler) + " " + grund;
}

} // namespace pegel
