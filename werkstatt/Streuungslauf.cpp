#include "werkstatt/Streuungslauf.h"

#include "model/Auswertung.h"
#include "model/Fehler.h"
#include "model/Simulationslauf.h"
#include "output/Ergebnistexte.h"
#include "output/ZeitText.h"
#include "system/Faeden.h"
#include "werkstatt/Abendtexte.h"
#include "werkstatt/Buendellauf.h"
#include "werkstatt/Eingabe.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <numeric>

namespace pegel {

namespace {

// How a band's runs find the times below the limits: a scenario's runs as AbendAuswerten (the first
// sample after the last one at or above the limit), the main window's as its readouts (the first
// sample below after the maximum's minute).
enum class Grenzregel { Bleibend, Hauptfenster };

// What one run leaves for the band.
struct Laufergebnis {
    bool Gescheitert = false;
    std::string Meldung;
    Abendwerte Werte;
    std::vector<double> Minuten; // promille at every whole minute of its course, see Streuungsergebnis::Band
    double Letzter = 0; // its last sample: its value in the band after its course has ended
};

// The time below one limit from its sample, or empty.
void Eintragen(Grenzzeit &g, std::int32_t beginn, std::int64_t probe, std::size_t laenge)
{
    if (probe >= 0 && static_cast<std::size_t>(probe) < laenge)
        g.Ab = beginn + ProbeInMinuten(static_cast<std::int32_t>(probe));
}

// The minutes from the sober readout on: each counts with a sample below 0.005 promille, its own where
// that is, else the readout's sample `nuechtern` (the first of the course's last stretch below). Only
// the readout's own minute can differ, where the readout rounds its sample down to it.
template <class Probe>
void NuechternNachtragen(std::vector<double> &minuten, std::int64_t nuechtern, std::size_t laenge, Probe probe)
{
    if (nuechtern < 0)
        return;
    const auto t = static_cast<std::size_t>(ProbeInMinuten(static_cast<std::int32_t>(nuechtern)));
    for (std::size_t m = t; m < minuten.size() && 10 * m < static_cast<std::size_t>(nuechtern); ++m)
        minuten[m] = probe(std::min(static_cast<std::size_t>(nuechtern), laenge - 1));
}

// AbendAuswerten's readouts and the samples at whole minutes, from a course given sample by sample,
// compared as doubles against the limits' Schwellen, which decide exactly as the 80-bit comparison.
template <class Probe>
void Abschliessen(Laufergebnis &l, std::int32_t beginn, std::size_t laenge, Probe probe, Grenzregel regel)
{
    const auto &s = BuendelSchwellen();
    std::size_t hoechste = 0;
    double hoechster = 0;
    std::array<std::int64_t, BuendelGrenzen> letzte { -1, -1, -1 }; // the last sample above each limit
    l.Minuten.clear();
    l.Minuten.reserve(laenge / 10 + 2);
    for (std::size_t n = 0; n < laenge; ++n) {
        const double p = probe(n);
        if (p > hoechster) {
            hoechster = p;
            hoechste = n;
        }
        for (std::size_t g = 0; g < BuendelGrenzen; ++g)
            if (p > s[g])
                letzte[g] = static_cast<std::int64_t>(n);
        if (n % 10 == 0)
            l.Minuten.push_back(p);
    }
    const std::int32_t minute = ProbeInMinuten(static_cast<std::int32_t>(hoechste));
    l.Letzter = probe(laenge - 1);
    l.Werte = Abendwerte {};
    l.Werte.Tmax = beginn + minute;
    l.Werte.Pmax = hoechster;
    std::array<Grenzzeit *, BuendelGrenzen> werte { &l.Werte.T05, &l.Werte.T029, &l.Werte.T000 };
    std::array<std::int64_t, BuendelGrenzen> proben {};
    for (std::size_t g = 0; g < BuendelGrenzen; ++g) {
        if (regel == Grenzregel::Bleibend) {
            werte[g]->NieDarueber = letzte[g] < 0;
            proben[g] = letzte[g] < 0 ? -1 : letzte[g] + 1;
        } else {
            proben[g] = -1;
            for (std::size_t n = static_cast<std::size_t>(10 * minute + 1); n < laenge; ++n) {
                if (probe(n) <= s[g]) {
                    proben[g] = static_cast<std::int64_t>(n);
                    break;
                }
            }
        }
        Eintragen(*werte[g], beginn, proben[g], laenge);
    }
    NuechternNachtragen(l.Minuten, l.Werte.T000.Ab ? proben[2] : -1, laenge, probe);
}

// The same for the lanes of a bundle. The main window's rule takes the first samples below from the
// kernel, which leaves out the few samples between the search's start and the maximum; a scenario's
// takes the last sample above each limit from one pass over the rows from the end, which stops once
// every lane has been above its highest limit. The minutes are read row by row, as they lie in memory.
void BuendelAbschliessen(
    const Buendellauf &lauf, std::int32_t beginn, std::span<Laufergebnis *const> ziele, Grenzregel regel)
{
    const auto &schwellen = BuendelSchwellen();
    std::size_t laengste = 0;
    for (std::size_t j = 0; j < ziele.size(); ++j)
        if (ziele[j])
            laengste = std::max(laengste, lauf.Laenge(j));
    // Lane j's sample for limit g at [g × size + j]: the first below as the main window finds it, or
    // the last one above.
    std::vector<std::int64_t> proben(BuendelGrenzen * ziele.size(), -1);
    if (regel == Grenzregel::Bleibend) {
        // The limits from the lowest up: a sample above one is above every lower one.
        std::vector<std::int32_t> gesucht(ziele.size(), static_cast<std::int32_t>(BuendelGrenzen) - 1);
        std::size_t offen = 0;
        for (std::size_t j = 0; j < ziele.size(); ++j)
            offen += ziele[j] ? 1 : 0;
        for (std::size_t n = laengste; n-- > 0 && offen > 0;) {
            const double *zeile = lauf.Zeile(n);
            for (std::size_t j = 0; j < ziele.size(); ++j) {
                std::int32_t &g = gesucht[j];
                if (!ziele[j] || g < 0 || n >= lauf.Laenge(j))
                    continue;
                for (; g >= 0 && zeile[j] > schwellen[static_cast<std::size_t>(g)]; --g)
                    proben[static_cast<std::size_t>(g) * ziele.size() + j] = static_cast<std::int64_t>(n);
                if (g < 0)
                    --offen;
            }
        }
    }
    for (std::size_t j = 0; j < ziele.size(); ++j) {
        if (!ziele[j])
            continue;
        Laufergebnis &l = *ziele[j];
        const std::size_t laenge = lauf.Laenge(j);
        l.Minuten.clear();
        l.Minuten.reserve(laenge / 10 + 2);
        const std::size_t hoechste = lauf.Hoechste(j);
        const std::int32_t minute = ProbeInMinuten(static_cast<std::int32_t>(hoechste));
        l.Werte = Abendwerte {};
        l.Werte.Tmax = beginn + minute;
        l.Werte.Pmax = lauf.Hoechster(j);
        l.Letzter = lauf.Promille(j, laenge - 1);
        std::array<Grenzzeit *, BuendelGrenzen> werte { &l.Werte.T05, &l.Werte.T029, &l.Werte.T000 };
        for (std::size_t g = 0; g < BuendelGrenzen; ++g) {
            std::int64_t &probe = proben[g * ziele.size() + j];
            if (regel == Grenzregel::Bleibend) {
                werte[g]->NieDarueber = probe < 0;
                if (probe >= 0)
                    ++probe;
            } else {
                probe = lauf.UnterAbMaximum(g, j);
                for (auto n = static_cast<std::size_t>(10 * minute + 1); n < std::min(hoechste, laenge); ++n) {
                    if (lauf.Promille(j, n) <= schwellen[g]) {
                        probe = static_cast<std::int64_t>(n);
                        break;
                    }
                }
            }
            Eintragen(*werte[g], beginn, probe, laenge);
        }
    }
    for (std::size_t n = 0; n < laengste; n += 10) {
        const double *zeile = lauf.Zeile(n);
        for (std::size_t j = 0; j < ziele.size(); ++j)
            if (ziele[j] && n < lauf.Laenge(j))
                ziele[j]->Minuten.push_back(zeile[j]);
    }
    for (std::size_t j = 0; j < ziele.size(); ++j)
        if (ziele[j] && ziele[j]->Werte.T000.Ab)
            NuechternNachtragen(ziele[j]->Minuten, proben[2 * ziele.size() + j], lauf.Laenge(j),
                [&](std::size_t n) { return lauf.Promille(j, n); });
}

// One run one operation after another, as the workshop computes a single scenario.
void SkalarRechnen(const Szenario &v, const Zuflussplan &plan, Laufergebnis &l)
{
    try {
        const Abendverlauf verlauf = AbendBerechnen(v, plan);
        Abschliessen(
            l, verlauf.Beginn, verlauf.Promille.size(), [&](std::size_t n) { return verlauf.Promille[n]; },
            Grenzregel::Bleibend);
    } catch (const Fehler &f) {
        l.Gescheitert = true;
        l.Meldung = f.what();
    }
}

// Runs the body for 0 … anzahl − 1 on up to `faeden` threads, each index once. Which thread takes
// which index does not change any result. A thread that the system will not start, or a helper that
// gets no memory for its buffers, leaves its share to the others; a failure while an index is
// computed reaches the caller after all threads have ended.
template <class Rumpf> void Verteilen(std::size_t anzahl, unsigned faeden, Rumpf rumpf)
{
    std::atomic<std::size_t> naechster { 0 };
    std::mutex sperre;
    std::exception_ptr ersterFehler;
    const auto abarbeiten = [&](auto &aufgabe) {
        try {
            for (std::size_t i = naechster++; i < anzahl; i = naechster++)
                aufgabe(i);
        } catch (...) {
            naechster = anzahl;
            const std::lock_guard<std::mutex> halten(sperre);
            if (!ersterFehler)
                ersterFehler = std::current_exception();
        }
    };
    const auto helfen = [&] {
        std::optional<decltype(rumpf.Beginnen())> aufgabe;
        try {
            aufgabe.emplace(rumpf.Beginnen());
        } catch (const std::bad_alloc &) {
            return;
        }
        abarbeiten(*aufgabe);
    };
    const std::size_t helferzahl = std::min<std::size_t>(faeden, std::max<std::size_t>(anzahl, 1)) - 1;
    {
        std::vector<std::unique_ptr<Faden>> helfer;
        helfer.reserve(helferzahl);
        for (std::size_t f = 0; f < helferzahl; ++f) {
            auto faden = std::make_unique<Faden>(helfen);
            if (!faden->Laeuft())
                break;
            helfer.push_back(std::move(faden));
        }
        auto eigene = rumpf.Beginnen();
        abarbeiten(eigene);
    }
    if (ersterFehler)
        std::rethrow_exception(ersterFehler);
}

// A run's value for one readout: below a limit all the time (it never goes above), a value, or never
// reached within 48 hours; sorted in this order.
struct Stelle {
    enum Art { NieDarueber, Wert, NieErreicht } Art = Wert;
    double Zahl = 0;
    bool operator<(const Stelle &b) const { return Art != b.Art ? Art < b.Art : Art == Wert && Zahl < b.Zahl; }
};

Anzeigestreuung Streuung(std::vector<Stelle> werte)
{
    Anzeigestreuung a;
    std::sort(werte.begin(), werte.end());
    for (std::size_t i = 0; i < PerzentilStufen.size(); ++i) {
        const Stelle &w = werte[PerzentilRang(PerzentilStufen[i], werte.size())];
        if (w.Art == Stelle::Wert)
            a.Perzentil[i] = w.Zahl;
        a.PerzentilNieDarueber[i] = w.Art == Stelle::NieDarueber;
    }
    for (const Stelle &w : werte) {
        a.NieErreicht += w.Art == Stelle::NieErreicht ? 1 : 0;
        a.NieDarueber += w.Art == Stelle::NieDarueber ? 1 : 0;
    }
    return a;
}

Stelle AlsZahl(double wert)
{
    return { Stelle::Wert, wert };
}

Stelle AlsZahl(const Grenzzeit &g)
{
    if (g.NieDarueber)
        return { Stelle::NieDarueber, 0 };
    if (g.Ab)
        return { Stelle::Wert, static_cast<double>(*g.Ab) };
    return { Stelle::NieErreicht, 0 };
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
    // Each thread's bundle keeps a whole course of its lanes.
    w.Faeden = Fadenzahl((static_cast<std::size_t>(WerkstattHoechstSchritte) + 1) * w.Breite * sizeof(double));
#endif
    return w;
}

Streuungsergebnis StreuungBerechnen(const Szenario &s, const Streuungseinstellung &e)
{
    return StreuungBerechnen(s, e, SchnellsteRechenweise());
}

namespace {

// The runs of a band, whatever course they vary: their constants for the lanes, how a bundle of
// them is computed, and how one of them is computed one operation at a time.
struct Bandlaeufe {
    std::size_t Anzahl = 0;
    std::int32_t Beginn = 0; // clock minutes of sample 0
    std::vector<Laufkonstanten> Konstanten;
    bool Gebuendelt = true; // false: the constants of some run cannot be formed, all go one by one
    Grenzregel Regel = Grenzregel::Bleibend;
    std::function<void(Buendellauf &, std::span<const Laufkonstanten>)> Buendel;
    // A fresh worker for one thread: computes run i alone into its result.
    std::function<std::function<void(std::size_t, Laufergebnis &)>()> Einzeln;
};

std::vector<Laufergebnis> LaeufeRechnen(const Bandlaeufe &l, Rechenweise weise)
{
    std::vector<Laufergebnis> laeufe(l.Anzahl);
    if (weise.Breite == 0 || !l.Gebuendelt) {
        struct Einzeln {
            const Bandlaeufe &L;
            std::vector<Laufergebnis> &Laeufe;
            auto Beginnen()
            {
                return [this, rechnen = L.Einzeln()](std::size_t i) { rechnen(i, Laeufe[i]); };
            }
        };
        Verteilen(l.Anzahl, weise.Faeden, Einzeln { l, laeufe });
        return laeufe;
    }
    // Runs of similar elimination side by side, so that the lanes of a bundle end at about the same
    // step; the order changes no run's result.
    std::vector<std::size_t> reihe(l.Anzahl);
    std::iota(reihe.begin(), reihe.end(), std::size_t { 0 });
    std::stable_sort(
        reihe.begin(), reihe.end(), [&](std::size_t a, std::size_t b) { return l.Konstanten[a].My < l.Konstanten[b].My; });
    struct Gebuendelt {
        const Bandlaeufe &L;
        const std::vector<std::size_t> &Reihe;
        std::vector<Laufergebnis> &Laeufe;
        std::size_t Breite;
        auto Beginnen()
        {
            return [this, lauf = std::make_shared<Buendellauf>(Breite), rechnen = L.Einzeln()](std::size_t b) {
                const std::size_t anfang = b * Breite;
                const std::size_t ende = std::min(anfang + Breite, Reihe.size());
                std::vector<Laufkonstanten> k;
                for (std::size_t i = anfang; i < ende; ++i)
                    k.push_back(L.Konstanten[Reihe[i]]);
                L.Buendel(*lauf, k);
                std::vector<Laufergebnis *> ziele;
                for (std::size_t j = 0; j < ende - anfang; ++j) {
                    const std::size_t i = Reihe[anfang + j];
                    if (lauf->Ende(j) == Laufende::NichtEndlich) {
                        // Repeated one operation at a time, to meet the failure where the run alone
                        // meets it.
                        rechnen(i, Laeufe[i]);
                        ziele.push_back(nullptr);
                    } else {
                        ziele.push_back(&Laeufe[i]);
                    }
                }
                BuendelAbschliessen(*lauf, L.Beginn, ziele, L.Regel);
            };
        }
    };
    Verteilen((l.Anzahl + weise.Breite - 1) / weise.Breite, weise.Faeden, Gebuendelt { l, reihe, laeufe, weise.Breite });
    return laeufe;
}

Streuungsergebnis Zusammenfassen(const std::vector<Laufergebnis> &laeufe, std::int32_t beginn, Rechenweise weise);

std::size_t AnzahlLaeufe(const Streuungseinstellung &e)
{
    return static_cast<std::size_t>(std::max<std::int32_t>(e.Laeufe, 1));
}

} // namespace

Streuungsergebnis StreuungBerechnen(const Szenario &s, const Streuungseinstellung &e, Rechenweise weise)
{
    const Zuflussplan plan = ZuflussplanBilden(s);
    std::vector<Szenario> varianten;
    Bandlaeufe l;
    l.Anzahl = AnzahlLaeufe(e);
    l.Beginn = plan.Beginn;
    varianten.reserve(l.Anzahl);
    for (std::size_t i = 0; i < l.Anzahl; ++i) {
        varianten.push_back(VariiertesSzenario(s, FaktorenZiehen(e, s.Maennlich, static_cast<std::int32_t>(i))));
        try {
            l.Konstanten.push_back(LaufkonstantenAus(varianten.back()));
        } catch (const Fehler &) {
            l.Gebuendelt = false;
        }
    }
    l.Buendel = [&](Buendellauf &lauf, std::span<const Laufkonstanten> k) { lauf.Rechnen(s, plan, k); };
    l.Einzeln = [&] {
        return [&](std::size_t i, Laufergebnis &ergebnis) { SkalarRechnen(varianten[i], plan, ergebnis); };
    };
    return Zusammenfassen(LaeufeRechnen(l, weise), plan.Beginn, weise);
}

Streuungsergebnis StreuungBerechnen(const Modellzustand &z, const Streuungseinstellung &e, Rechenweise weise)
{
    // The inflow as Simulationslauf decides it: step n drinks while the clock summed up to its start
    // has not passed Trinkdauer, so the steps that drink are the first ones.
    Zuflussplan plan;
    std::int32_t trinkend = 0;
    double uhr = 0;
    for (std::int32_t n = 1; n <= AnzahlSchritte && static_cast<double>(z.Trinkdauer) >= uhr; ++n) {
        trinkend = n;
        uhr = uhr + z.Zeitschritt;
    }
    if (trinkend > 0)
        plan.Abschnitte.push_back({ 0, trinkend, true, z.Zuflussrate });

    Bandlaeufe l;
    l.Anzahl = AnzahlLaeufe(e);
    l.Regel = Grenzregel::Hauptfenster;
    std::vector<Streufaktoren> faktoren;
    const auto v = std::make_unique<Modellzustand>(z);
    for (std::size_t i = 0; i < l.Anzahl; ++i) {
        faktoren.push_back(FaktorenZiehen(e, z.Maennlich, static_cast<std::int32_t>(i)));
        try {
            VariierteKonstanten(*v, z, faktoren.back());
            l.Konstanten.push_back({ v->Resorbtionsrate, v->Michaeliskonstante, v->My, v->Fluessigkeitsfaktor });
        } catch (const Fehler &) {
            l.Gebuendelt = false;
        }
    }
    l.Buendel = [&](Buendellauf &lauf, std::span<const Laufkonstanten> k) {
        lauf.Rechnen(static_cast<double>(z.Gewicht), z.Zeitschritt, plan, k, AnzahlSchritte);
    };
    l.Einzeln = [&] {
        // One copy of the state for each thread: it holds the three courses.
        return [&, v = std::make_shared<Modellzustand>(z)](std::size_t i, Laufergebnis &ergebnis) {
            try {
                VariierteKonstanten(*v, z, faktoren[i]);
                Simulationslauf(*v);
                v->PromilleVerlauf[0] = 0;
                Abschliessen(
                    ergebnis, 0, v->PromilleVerlauf.size(), [&](std::size_t n) { return v->PromilleVerlauf[n]; },
                    Grenzregel::Hauptfenster);
            } catch (const Fehler &f) {
                ergebnis.Gescheitert = true;
                ergebnis.Meldung = f.what();
            }
        };
    };
    return Zusammenfassen(LaeufeRechnen(l, weise), 0, weise);
}

namespace {

Streuungsergebnis Zusammenfassen(const std::vector<Laufergebnis> &laeufe, std::int32_t beginn, Rechenweise weise)
{
    const std::size_t anzahl = laeufe.size();
    Streuungsergebnis r;
    r.Laeufe = static_cast<std::int32_t>(anzahl);
    r.Beginn = beginn;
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

    std::vector<Stelle> pmax, tmax, t05, t029, t000;
    std::size_t minuten = 0;
    for (const Laufergebnis *l : gute) {
        pmax.push_back(AlsZahl(l->Werte.Pmax));
        tmax.push_back(AlsZahl(l->Werte.Tmax));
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

    // The band's minutes in blocks, on every thread. A block first copies its minutes of every run
    // into rows, one per minute, so that the minutes are read in the order they lie in memory. It sorts
    // the runs by their value at its first minute; from one minute to the next they stay sorted by
    // insertion, which moves only the courses that cross.
    r.Band.resize(minuten);
    constexpr std::size_t block = 32;
    struct Bandblock {
        const std::vector<const Laufergebnis *> &Gute;
        Streuungsergebnis &R;
        auto Beginnen()
        {
            return [this, zeilen = std::vector<double>()](std::size_t b) mutable {
                const std::size_t laeufe = Gute.size();
                const std::size_t anfang = b * block;
                const std::size_t ende = std::min(R.Band.size(), anfang + block);
                // Run i's value at minute anfang + m at m × laeufe + i; a run that has ended counts with
                // its last sample, below 0.005 promille.
                zeilen.resize((ende - anfang) * laeufe);
                for (std::size_t i = 0; i < laeufe; ++i) {
                    const std::vector<double> &reihe = Gute[i]->Minuten;
                    for (std::size_t m = anfang; m < ende; ++m)
                        zeilen[(m - anfang) * laeufe + i] = m < reihe.size() ? reihe[m] : Gute[i]->Letzter;
                }
                // Each run's value at the minute and its number.
                std::vector<std::pair<double, std::uint32_t>> werte(laeufe);
                for (std::size_t i = 0; i < laeufe; ++i)
                    werte[i] = { zeilen[i], static_cast<std::uint32_t>(i) };
                std::sort(werte.begin(), werte.end());
                for (std::size_t m = anfang; m < ende; ++m) {
                    if (m > anfang) {
                        const double *zeile = zeilen.data() + (m - anfang) * laeufe;
                        for (auto &[w, i] : werte)
                            w = zeile[i];
                        for (std::size_t i = 1; i < laeufe; ++i) {
                            const auto x = werte[i];
                            std::size_t k = i;
                            for (; k > 0 && x.first < werte[k - 1].first; --k)
                                werte[k] = werte[k - 1];
                            werte[k] = x;
                        }
                    }
                    for (std::size_t p = 0; p < PerzentilStufen.size(); ++p)
                        R.Band[m][p] = werte[PerzentilRang(PerzentilStufen[p], laeufe)].first;
                }
            };
        }
    };
    Verteilen((minuten + block - 1) / block, std::max(1u, weise.Faeden), Bandblock { gute, r });
    return r;
}

} // namespace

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

// The range of a limit's time: the runs that never go above it are below it from the start and count
// as earliest, those not below it within 48 hours as latest. Empty when 95 % never go above it or the
// range has no time in it.
std::string GrenzSpanne(const Anzeigestreuung &a)
{
    const bool untenNie = a.PerzentilNieDarueber[0];
    if (a.PerzentilNieDarueber[4] || (!a.Perzentil[0] && !untenNie) || (untenNie && !a.Perzentil[4]))
        return {};
    const std::string oben = a.Perzentil[4] ? Uhrzeit(static_cast<std::int32_t>(*a.Perzentil[4])) : "nach 48 Stunden";
    if (untenNie)
        return "95 % spätestens ab " + oben;
    return "90 % zwischen " + Uhrzeit(static_cast<std::int32_t>(*a.Perzentil[0])) + " und " + oben;
}

std::string Nie(const Anzeigestreuung &a, std::int32_t laeufe, std::string_view grenze)
{
    std::string s;
    if (a.NieDarueber > 0)
        s += "; " + std::to_string(a.NieDarueber) + " von " + std::to_string(laeufe) + " Läufen "
            + NieUeberText(grenze);
    if (a.NieErreicht > 0)
        s += "; " + std::to_string(a.NieErreicht) + " von " + std::to_string(laeufe)
            + " Läufen nicht innerhalb von 48 Stunden";
    return s;
}

// One limit's line: the scenario's own time ("unter 0,5 ‰ ab 01:40", "nie über 0,5 ‰"), the range,
// and how many runs never go above it or never below it.
std::string GrenzZeile(std::string_view name, std::string_view grenze, const Grenzzeit &mittel,
    const Anzeigestreuung &a, std::int32_t laeufe)
{
    std::string z = mittel.NieDarueber
        ? NieUeberText(grenze)
        : std::string(name) + " ab " + (mittel.Ab ? Uhrzeit(*mittel.Ab) : std::string(Werkstatttexte::NichtErreicht));
    const std::string spanne = GrenzSpanne(a);
    if (!spanne.empty())
        z += ", " + spanne;
    return z + Nie(a, laeufe, grenze);
}

// The unfavourable case of one limit: the time at the 95th percentile.
std::string Ungunstiger(std::string_view name, std::string_view grenze, const Anzeigestreuung &a, std::int32_t laeufe)
{
    if (a.PerzentilNieDarueber[Ungunstig])
        return NieUeberText(grenze) + " (" + std::to_string(a.NieDarueber) + " von " + std::to_string(laeufe)
            + " Läufen)";
    if (const std::optional<double> &m = a.Perzentil[Ungunstig])
        return std::string(name) + " ab " + Uhrzeit(static_cast<std::int32_t>(*m));
    return std::string(name) + " " + std::string(Werkstatttexte::NichtErreicht);
}

std::string Prozent(double wert)
{
    return Zweistellig(wert * 100) + " %";
}

} // namespace

std::string Streuungskopf(const Streuungseinstellung &e, bool maennlich, const Streuungsergebnis &r)
{
    std::string kopf = std::to_string(r.Laeufe) + " Läufe, Saat " + std::to_string(e.Saat) + ":";
    for (std::size_t i = 0; i < Streuungstabelle.size(); ++i) {
        const Streuungsangabe &a = Streuungstabelle[i];
        const double w = e.Wert(i, maennlich);
        kopf += std::string(i == 0 ? " " : ", ") + std::string(a.Name);
        if (w == 0)
            kopf += " fest";
        else if (a.Art == Verteilung::Normal)
            kopf += " normal, VK " + Prozent(w);
        else
            kopf += " lognormal, σ " + Zweistellig(w);
    }
    return kopf;
}

std::vector<std::string> HauptstreuungZeilen(const Streuungseinstellung &e, const Modellzustand &z,
    const Auswertung &mittel, const Streuungsergebnis &r)
{
    const std::int32_t gerechnet = r.Laeufe - r.Gescheitert;
    // Times as the main window writes them, from the start of drinking; a run that does not get there
    // within the 15 computed hours is later than every one that does ("> 15 : 00").
    const auto zeit = [](const std::optional<double> &m) {
        if (!m)
            return std::string(Texte::NichtUnterschritten);
        std::string text = ZeitText(static_cast<std::int32_t>(*m));
        text.erase(0, text.find_first_not_of(' ')); // the table's column pads it
        return text;
    };
    const auto anzeige = [&](std::string_view text, const std::optional<std::int32_t> &eigene, const Anzeigestreuung &a) {
        std::string zeile = std::string(text) + " ab " + zeit(eigene ? std::optional<double>(*eigene) : std::nullopt)
            + ", 90 % zwischen " + zeit(a.Perzentil[0]) + " und " + zeit(a.Perzentil[4]);
        if (a.NieErreicht > 0)
            zeile += " (" + std::to_string(a.NieErreicht) + " von " + std::to_string(gerechnet)
                + " Läufen nicht innerhalb von 15 Stunden)";
        return zeile;
    };
    std::vector<std::string> zeilen;
    zeilen.push_back("Streuung: Band 5–95 % hell, 25–75 % dunkel, gestrichelt der ungünstige Fall (95 %); "
        + Streuungskopf(e, z.Maennlich, r));
    zeilen.push_back(anzeige("unter 0,29 ‰", mittel.T029, r.T029) + "; " + anzeige("nüchtern", mittel.T000, r.T000));
    zeilen.push_back("Ungünstiger Fall (95 %): unter 0,29 ‰ ab " + zeit(r.T029.Perzentil[Ungunstig])
        + ", nüchtern ab " + zeit(r.T000.Perzentil[Ungunstig]));
    if (r.Gescheitert > 0)
        zeilen.push_back(std::to_string(r.Gescheitert) + " von " + std::to_string(r.Laeufe)
            + " Läufen scheiterten und zählen nicht: " + r.ErsteMeldung);
    zeilen.push_back(std::string(Streuungstexte::Grenzen));
    return zeilen;
}

Streuungszeilen StreuungszeilenBilden(const Szenario &s, const Streuungseinstellung &e, const Abendwerte &mittel,
    const Streuungsergebnis &r)
{
    Streuungszeilen z;
    const std::int32_t gerechnet = r.Laeufe - r.Gescheitert;
    z.Kopf = Streuungskopf(e, s.Maennlich, r);
    z.Maximum = "max. " + Zweistellig(mittel.Pmax) + " ‰ um " + Uhrzeit(mittel.Tmax) + ", " + Spanne(r.Pmax, true)
        + ", zwischen " + ZeitOderNie(r.Tmax.Perzentil[0]) + " und " + ZeitOderNie(r.Tmax.Perzentil[4]);
    z.Unter05 = GrenzZeile("unter 0,5 ‰", "0,5", mittel.T05, r.T05, gerechnet);
    z.Fahrtuechtigkeit = GrenzZeile("unter 0,29 ‰", "0,29", mittel.T029, r.T029, gerechnet);
    z.Ernuechterung = GrenzZeile("nüchtern (unter 0,005 ‰)", "0,005", mittel.T000, r.T000, gerechnet);
    z.Ungunstig = "Ungünstiger Fall: " + Ungunstiger("unter 0,5 ‰", "0,5", r.T05, gerechnet) + ", "
        + Ungunstiger("unter 0,29 ‰", "0,29", r.T029, gerechnet) + ", "
        + Ungunstiger("nüchtern", "0,005", r.T000, gerechnet);
    if (r.Gescheitert > 0)
        z.Gescheitert = std::to_string(r.Gescheitert) + " von " + std::to_string(r.Laeufe)
            + " Läufen scheiterten und zählen nicht: " + r.ErsteMeldung;
    return z;
}

} // namespace pegel
