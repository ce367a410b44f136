#include "werkstatt/Streuungslauf.h"

#include "model/Auswertung.h"
#include "model/Fehler.h"
#include "werkstatt/Abendtexte.h"
#include "werkstatt/Buendellauf.h"
#include "werkstatt/Eingabe.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>

namespace pegel {

namespace {

// What one run leaves for the band.
struct Laufergebnis {
    bool Gescheitert = false;
    std::string Meldung;
    Abendwerte Werte;
    std::vector<double> Minuten; // promille at every whole minute of its course
};

// The three limits as doubles: a sample is below a limit when it is at most its Schwelle.
struct Schwellen {
    double Unter05, Fahrgrenze, Nuechtern;
};
const Schwellen &SchwellenHolen()
{
    static const Schwellen s { GroessterDoubleUnter(Erweitert(5) / Erweitert(10)), GroessterDoubleUnter(Fahrgrenze),
        GroessterDoubleUnter(Nuechterngrenze) };
    return s;
}

// AbendAuswerten's readouts and the samples at whole minutes, from a course given sample by sample:
// the first highest sample, then from the maximum's rounded minute the first sample below each limit,
// compared as doubles against the limits' Schwellen, which decide exactly as the 80-bit comparison.
template <class Probe>
void Abschliessen(Laufergebnis &l, std::int32_t beginn, std::size_t laenge, Probe probe)
{
    const Schwellen &s = SchwellenHolen();
    std::size_t hoechste = 0;
    double hoechster = 0;
    l.Minuten.clear();
    l.Minuten.reserve(laenge / 10 + 1);
    for (std::size_t n = 0; n < laenge; ++n) {
        const double p = probe(n);
        if (p > hoechster) {
            hoechster = p;
            hoechste = n;
        }
        if (n % 10 == 0)
            l.Minuten.push_back(p);
    }
    const std::int32_t minute = ProbeInMinuten(static_cast<std::int32_t>(hoechste));
    l.Werte = Abendwerte {};
    l.Werte.Tmax = beginn + minute;
    l.Werte.Pmax = hoechster;
    const auto unter = [&](double schwelle) -> std::optional<std::int32_t> {
        for (std::size_t n = static_cast<std::size_t>(10 * minute + 1); n < laenge; ++n)
            if (probe(n) <= schwelle)
                return beginn + ProbeInMinuten(static_cast<std::int32_t>(n));
        return std::nullopt;
    };
    l.Werte.T05 = unter(s.Unter05);
    l.Werte.T029 = unter(s.Fahrgrenze);
    l.Werte.T000 = unter(s.Nuechtern);
}

// The same for the lanes of a bundle, row by row through the bundle's samples, as they lie in memory.
void BuendelAbschliessen(const Buendellauf &lauf, std::int32_t beginn, std::span<Laufergebnis *const> ziele)
{
    const Schwellen &s = SchwellenHolen();
    const std::size_t anzahl = ziele.size();
    std::size_t laengste = 0;
    for (std::size_t j = 0; j < anzahl; ++j) {
        if (!ziele[j])
            continue;
        laengste = std::max(laengste, lauf.Laenge(j));
        ziele[j]->Minuten.clear();
        ziele[j]->Minuten.reserve(lauf.Laenge(j) / 10 + 1);
    }
    std::vector<std::size_t> hoechste(anzahl, 0);
    std::vector<double> hoechster(anzahl, 0.0);
    for (std::size_t n = 0; n < laengste; ++n) {
        const double *zeile = lauf.Zeile(n);
        for (std::size_t j = 0; j < anzahl; ++j) {
            if (!ziele[j] || n >= lauf.Laenge(j))
                continue;
            if (zeile[j] > hoechster[j]) {
                hoechster[j] = zeile[j];
                hoechste[j] = n;
            }
            if (n % 10 == 0)
                ziele[j]->Minuten.push_back(zeile[j]);
        }
    }
    const std::array<double, 3> schwellen { s.Unter05, s.Fahrgrenze, s.Nuechtern };
    std::vector<std::size_t> suchbeginn(anzahl);
    std::vector<std::array<std::optional<std::int32_t>, 3>> gefunden(anzahl);
    std::size_t erster = laengste;
    for (std::size_t j = 0; j < anzahl; ++j) {
        if (!ziele[j])
            continue;
        const std::int32_t minute = ProbeInMinuten(static_cast<std::int32_t>(hoechste[j]));
        ziele[j]->Werte = Abendwerte {};
        ziele[j]->Werte.Tmax = beginn + minute;
        ziele[j]->Werte.Pmax = hoechster[j];
        suchbeginn[j] = static_cast<std::size_t>(10 * minute + 1);
        erster = std::min(erster, suchbeginn[j]);
    }
    for (std::size_t n = erster; n < laengste; ++n) {
        const double *zeile = lauf.Zeile(n);
        for (std::size_t j = 0; j < anzahl; ++j) {
            if (!ziele[j] || n < suchbeginn[j] || n >= lauf.Laenge(j))
                continue;
            for (std::size_t g = 0; g < schwellen.size(); ++g)
                if (!gefunden[j][g] && zeile[j] <= schwellen[g])
                    gefunden[j][g] = beginn + ProbeInMinuten(static_cast<std::int32_t>(n));
        }
    }
    for (std::size_t j = 0; j < anzahl; ++j) {
        if (!ziele[j])
            continue;
        ziele[j]->Werte.T05 = gefunden[j][0];
        ziele[j]->Werte.T029 = gefunden[j][1];
        ziele[j]->Werte.T000 = gefunden[j][2];
    }
}

// One run one operation after another, as the workshop computes a single scenario.
void SkalarRechnen(const Szenario &v, const Zuflussplan &plan, Laufergebnis &l)
{
    try {
        const Abendverlauf verlauf = AbendBerechnen(v, plan);
        Abschliessen(l, verlauf.Beginn, verlauf.Promille.size(), [&](std::size_t n) { return verlauf.Promille[n]; });
    } catch (const Fehler &f) {
        l.Gescheitert = true;
        l.Meldung = f.what();
    }
}

// Runs the body for 0 … anzahl − 1 on `faeden` threads, each index once.
template <class Rumpf> void Verteilen(std::size_t anzahl, unsigned faeden, Rumpf rumpf)
{
    std::atomic<std::size_t> naechster { 0 };
    const auto arbeiten = [&] {
        auto aufgabe = rumpf.Beginnen();
        for (std::size_t i = naechster++; i < anzahl; i = naechster++)
            aufgabe(i);
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)faeden;
    arbeiten();
#else
    std::vector<std::thread> helfer;
    for (unsigned f = 1; f < faeden; ++f)
        helfer.emplace_back(arbeiten);
    arbeiten();
    for (std::thread &t : helfer)
        t.join();
#endif
}

Anzeigestreuung Streuung(std::vector<std::optional<double>> werte)
{
    Anzeigestreuung a;
    // An empty value (never reached) sorts after every time.
    std::sort(werte.begin(), werte.end(), [](const std::optional<double> &x, const std::optional<double> &y) {
        return x && (!y || *x < *y);
    });
    for (std::size_t i = 0; i < PerzentilStufen.size(); ++i)
        a.Perzentil[i] = werte[PerzentilRang(PerzentilStufen[i], werte.size())];
    a.NieErreicht = static_cast<std::int32_t>(std::count(werte.begin(), werte.end(), std::nullopt));
    return a;
}

std::optional<double> AlsZahl(const std::optional<std::int32_t> &minute)
{
    if (minute)
        return *minute;
    return std::nullopt;
}

} // namespace

std::size_t PerzentilRang(std::int32_t p, std::size_t n)
{
    const std::size_t rang = (static_cast<std::size_t>(p) * n + 99) / 100;
    return rang == 0 ? 0 : rang - 1;
}

Rechenweise SchnellsteRechenweise()
{
    Rechenweise w;
    w.Breite = Buendellauf::Breiten().front();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    w.Faeden = 1;
#else
    w.Faeden = std::max(1u, std::thread::hardware_concurrency());
#endif
    return w;
}

Streuungsergebnis StreuungBerechnen(const Szenario &s, const Streuungseinstellung &e)
{
    return StreuungBerechnen(s, e, SchnellsteRechenweise());
}

Streuungsergebnis StreuungBerechnen(const Szenario &s, const Streuungseinstellung &e, Rechenweise weise)
{
    const auto anzahl = static_cast<std::size_t>(std::max<std::int32_t>(e.Laeufe, 1));
    const Zuflussplan plan = ZuflussplanBilden(s);
    std::vector<Szenario> varianten;
    varianten.reserve(anzahl);
    for (std::size_t i = 0; i < anzahl; ++i)
        varianten.push_back(VariiertesSzenario(s, FaktorenZiehen(e, s.Maennlich, static_cast<std::int32_t>(i))));
    std::vector<Laufergebnis> laeufe(anzahl);

    if (weise.Breite == 0) {
        struct Einzeln {
            const std::vector<Szenario> &Varianten;
            const Zuflussplan &Plan;
            std::vector<Laufergebnis> &Laeufe;
            auto Beginnen()
            {
                return [this](std::size_t i) { SkalarRechnen(Varianten[i], Plan, Laeufe[i]); };
            }
        };
        Verteilen(anzahl, weise.Faeden, Einzeln { varianten, plan, laeufe });
    } else {
        // Runs of similar elimination side by side, so that the lanes of a bundle end at about the same
        // step; the order changes no run's result.
        std::vector<Laufkonstanten> konstanten;
        konstanten.reserve(anzahl);
        bool berechenbar = true;
        for (const Szenario &v : varianten) {
            try {
                konstanten.push_back(LaufkonstantenAus(v));
            } catch (const Fehler &) {
                konstanten.push_back(konstanten.empty() ? Laufkonstanten {} : konstanten.back());
                berechenbar = false;
            }
        }
        std::vector<std::size_t> reihe(anzahl);
        std::iota(reihe.begin(), reihe.end(), std::size_t { 0 });
        std::stable_sort(reihe.begin(), reihe.end(),
            [&](std::size_t a, std::size_t b) { return konstanten[a].My < konstanten[b].My; });
        const std::size_t breite = weise.Breite;
        const std::size_t buendel = (anzahl + breite - 1) / breite;
        struct Gebuendelt {
            const Szenario &S;
            const std::vector<Szenario> &Varianten;
            const std::vector<Laufkonstanten> &Konstanten;
            const std::vector<std::size_t> &Reihe;
            const Zuflussplan &Plan;
            std::vector<Laufergebnis> &Laeufe;
            std::size_t Breite;
            bool Berechenbar;
            auto Beginnen()
            {
                return [this, lauf = std::make_shared<Buendellauf>(Breite)](std::size_t b) {
                    const std::size_t anfang = b * Breite;
                    const std::size_t ende = std::min(anfang + Breite, Reihe.size());
                    std::vector<Laufkonstanten> k;
                    for (std::size_t i = anfang; i < ende; ++i)
                        k.push_back(Konstanten[Reihe[i]]);
                    if (Berechenbar)
                        lauf->Rechnen(S, Plan, k);
                    std::vector<Laufergebnis *> ziele;
                    for (std::size_t j = 0; j < ende - anfang; ++j) {
                        const std::size_t i = Reihe[anfang + j];
                        if (!Berechenbar || lauf->Ende(j) == Laufende::NichtEndlich) {
                            // Repeated one operation at a time, to meet the failure where the workshop's
                            // run meets it.
                            SkalarRechnen(Varianten[i], Plan, Laeufe[i]);
                            ziele.push_back(nullptr);
                        } else {
                            ziele.push_back(&Laeufe[i]);
                        }
                    }
                    if (Berechenbar)
                        BuendelAbschliessen(*lauf, Plan.Beginn, ziele);
                };
            }
        };
        Verteilen(buendel, weise.Faeden,
            Gebuendelt { s, varianten, konstanten, reihe, plan, laeufe, breite, berechenbar });
    }

    Streuungsergebnis r;
    r.Laeufe = static_cast<std::int32_t>(anzahl);
    r.Beginn = plan.Beginn;
    std::vector<const Laufergebnis *> gute;
    for (const Laufergebnis &l : laeufe) {
        if (l.Gescheitert) {
            if (r.Gescheitert++ == 0)
                r.ErsteMeldung = l.Meldung;
        } else {
            gute.push_back(&l);
        }
    }
    if (gute.empty())
        throw Fehler(r.ErsteMeldung);

    std::vector<std::optional<double>> pmax, tmax, t05, t029, t000;
    std::size_t minuten = 0;
    for (const Laufergebnis *l : gute) {
        pmax.push_back(l->Werte.Pmax);
        tmax.push_back(l->Werte.Tmax);
        t05.push_back(AlsZahl(l->Werte.T05));
        t029.push_back(AlsZahl(l->Werte.T029));
        t000.push_back(AlsZahl(l->Werte.T000));
        minuten = std::max(minuten, l->Minuten.size());
    }
    r.Pmax = Streuung(std::move(pmax));
    r.Tmax = Streuung(std::move(tmax));
    r.T05 = Streuung(std::move(t05));
    r.T029 = Streuung(std::move(t029));
    r.T000 = Streuung(std::move(t000));

    // The band's minutes in blocks, on every thread. Within a block the runs stay sorted by their value
    // from one minute to the next: the courses cross seldom, so sorting by insertion moves few of them.
    r.Band.resize(minuten);
    constexpr std::size_t block = 256;
    struct Bandblock {
        const std::vector<const Laufergebnis *> &Gute;
        Streuungsergebnis &R;
        auto Beginnen()
        {
            return [this](std::size_t b) {
                std::vector<std::pair<double, const std::vector<double> *>> werte;
                for (const Laufergebnis *l : Gute)
                    werte.emplace_back(0.0, &l->Minuten);
                const std::size_t ende = std::min(R.Band.size(), (b + 1) * block);
                for (std::size_t m = b * block; m < ende; ++m) {
                    for (auto &[wert, reihe] : werte)
                        wert = m < reihe->size() ? (*reihe)[m] : reihe->back();
                    for (std::size_t i = 1; i < werte.size(); ++i) {
                        const auto x = werte[i];
                        std::size_t k = i;
                        for (; k > 0 && x.first < werte[k - 1].first; --k)
                            werte[k] = werte[k - 1];
                        werte[k] = x;
                    }
                    for (std::size_t p = 0; p < PerzentilStufen.size(); ++p)
                        R.Band[m][p] = werte[PerzentilRang(PerzentilStufen[p], werte.size())].first;
                }
            };
        }
    };
    Verteilen((minuten + block - 1) / block, std::max(1u, weise.Faeden), Bandblock { gute, r });
    return r;
}

namespace {

std::string ZeitOderNie(const std::optional<double> &minute)
{
    if (!minute)
        return "nie";
    return Uhrzeit(static_cast<std::int32_t>(*minute));
}

std::string Spanne(const Anzeigestreuung &a, bool promille)
{
    const auto text = [&](const std::optional<double> &w) {
        return promille ? Zweistellig(*w) : ZeitOderNie(w);
    };
    std::string s = "90 % zwischen " + text(a.Perzentil[0]) + " und " + text(a.Perzentil[4]);
    if (promille)
        s += " ‰";
    return s;
}

std::string Nie(const Anzeigestreuung &a, std::int32_t laeufe)
{
    if (a.NieErreicht == 0)
        return {};
    return "; " + std::to_string(a.NieErreicht) + " von " + std::to_string(laeufe)
        + " Läufen nicht innerhalb von 48 Stunden";
}

std::string Prozent(double wert)
{
    return Zweistellig(wert * 100) + " %";
}

} // namespace

Streuungszeilen StreuungszeilenBilden(const Szenario &s, const Streuungseinstellung &e, const Abendwerte &mittel,
    const Streuungsergebnis &r)
{
    Streuungszeilen z;
    const std::int32_t gerechnet = r.Laeufe - r.Gescheitert;
    z.Kopf = std::to_string(r.Laeufe) + " Läufe, Saat " + std::to_string(e.Saat) + ":";
    for (std::size_t i = 0; i < Streuungstabelle.size(); ++i) {
        const Streuungsangabe &a = Streuungstabelle[i];
        const double w = e.Wert(i, s.Maennlich);
        z.Kopf += std::string(i == 0 ? " " : ", ") + std::string(a.Name);
        if (w == 0)
            z.Kopf += " fest";
        else if (a.Art == Verteilung::Normal)
            z.Kopf += " normal, VK " + Prozent(w);
        else
            z.Kopf += " lognormal, σ " + Zweistellig(w);
    }
    const auto zeit = [](const std::optional<std::int32_t> &m) {
        return m ? Uhrzeit(*m) : std::string(Werkstatttexte::NichtErreicht);
    };
    z.Maximum = "max. " + Zweistellig(mittel.Pmax) + " ‰ um " + Uhrzeit(mittel.Tmax) + ", " + Spanne(r.Pmax, true)
        + ", zwischen " + ZeitOderNie(r.Tmax.Perzentil[0]) + " und " + ZeitOderNie(r.Tmax.Perzentil[4]);
    z.Unter05 = "unter 0,5 ‰ ab " + zeit(mittel.T05) + ", " + Spanne(r.T05, false) + Nie(r.T05, gerechnet);
    z.Fahrtuechtigkeit
        = "unter 0,29 ‰ ab " + zeit(mittel.T029) + ", " + Spanne(r.T029, false) + Nie(r.T029, gerechnet);
    z.Ernuechterung = "nüchtern (unter 0,005 ‰) ab " + zeit(mittel.T000) + ", " + Spanne(r.T000, false)
        + Nie(r.T000, gerechnet);
    z.Ungunstig = "Ungünstiger Fall: unter 0,5 ‰ ab " + ZeitOderNie(r.T05.Perzentil[Ungunstig]) + ", unter 0,29 ‰ ab "
        + ZeitOderNie(r.T029.Perzentil[Ungunstig]) + ", nüchtern ab " + ZeitOderNie(r.T000.Perzentil[Ungunstig]);
    if (r.Gescheitert > 0)
        z.Gescheitert = std::to_string(r.Gescheitert) + " von " + std::to_string(r.Laeufe)
            + " Läufen scheiterten und zählen nicht: " + r.ErsteMeldung;
    return z;
}

} // namespace pegel
