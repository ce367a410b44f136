#include "model/Simulationslauf.h"

#include "model/Fehler.h"
#include "model/Schritt.h"

#include <cstdint>

namespace pegel {

namespace {

using namespace intern;

struct Schrittergebnis {
    double Magen;
    double Blut;
    double Zeit;
    double Promille;
};

// Whether a step gets inflow is decided by the summed clock at its start: the whole number converts
// exactly, and the comparison is made between doubles.
Zufluss ZuflussBei(const Modellzustand &z)
{
    return { static_cast<double>(z.Trinkdauer) >= z.Modellzeit, z.Zuflussrate };
}

template <class A> Schrittergebnis SchrittT(const Modellzustand &z, const Schrittkonstanten &k, double m, double b)
{
    Schrittergebnis e;
    e.Magen = MagenSchrittT<A>(k, ZuflussBei(z), m);
    e.Blut = BlutSchrittT<A>(k, m, b);
    e.Zeit = A::Add(z.Modellzeit, z.Zeitschritt);
    return e;
}

bool AlleEndlich(const Schrittergebnis &e)
{
    const double probe = (e.Magen - e.Magen) + (e.Blut - e.Blut) + (e.Zeit - e.Zeit) + (e.Promille - e.Promille);
    return probe == 0;
}

template <bool Pruefen> void LaufT(Modellzustand &z, Zeilenhaken zeile)
{
    const Schrittkonstanten k = SchrittkonstantenAus(z);
    double m = 0;
    double b = 0;
    z.Modellzeit = 0;
    for (int n = 1; n <= AnzahlSchritte; ++n) {
        Schrittergebnis e = SchrittT<Schnell>(z, k, m, b);
        e.Promille = PromilleT<Schnell>(k, e.Blut);
        if (Pruefen && !AlleEndlich(e)) {
            // Replayed operation by operation; Modellzeit is stored before the concentration is
            // formed, so a failure of that last division leaves the new time behind.
            e = SchrittT<Geprueft>(z, k, m, b);
            z.Modellzeit = e.Zeit;
            e.Promille = PromilleT<Geprueft>(k, e.Blut);
        }
        z.Modellzeit = e.Zeit;
        m = e.Magen;
        b = e.Blut;
        z.BlutVerlauf[n] = b;
        z.MagenVerlauf[n] = m;
        z.PromilleVerlauf[n] = e.Promille;
        if (n % SchritteJeZeile == 0)
            zeile(n / SchritteJeZeile, m, b, e.Promille);
    }
}

} // namespace

void MyBestimmen(Modellzustand &z)
{
    if (z.MyGewichtsabhaengig) {
        // The sum is formed in 64 bits: in 32 bits it would overflow above 2147483577 kg.
        const std::int64_t summe = std::int64_t { z.Gewicht } + z.Bezugsgewicht;
        const double anteil = Geprueft::Div(static_cast<double>(z.Gewicht), static_cast<double>(summe));
        z.My = Geprueft::Mul(Geprueft::Mul(2.0, z.MyBasis), anteil);
    } else {
        z.My = z.MyBasis;
    }
}

void Laufvorbereitung(Modellzustand &z)
{
    // The difference in whole numbers, divided by 100.0, then times the amount: 100 g and 10 %
    // give exactly 90.
    const std::int64_t prozent = 100 - std::int64_t { z.Resorbtionsdefizit };
    const double anteil = Geprueft::Div(static_cast<double>(prozent), 100.0);
    z.ResorbierteMenge = Geprueft::Mul(static_cast<double>(z.Alkoholmenge), anteil);
    z.Zuflussrate = Geprueft::Div(z.ResorbierteMenge, static_cast<double>(z.Trinkdauer));
    MyBestimmen(z);
}

double Magenrate(const Modellzustand &z, double x)
{
    return MagenrateT<Geprueft>(SchrittkonstantenAus(z), ZuflussBei(z), x);
}

double Blutrate(const Modellzustand &z, double x, double y)
{
    return BlutrateT<Geprueft>(SchrittkonstantenAus(z), x, y);
}

double MagenSchritt(const Modellzustand &z, double m)
{
    return MagenSchrittT<Geprueft>(SchrittkonstantenAus(z), ZuflussBei(z), m);
}

double BlutSchritt(const Modellzustand &z, double m, double b)
{
    return BlutSchrittT<Geprueft>(SchrittkonstantenAus(z), m, b);
}

void Simulationslauf(Modellzustand &z, Zeilenhaken zeile)
{
    LaufT<true>(z, zeile);
}

void intern::SimulationslaufUngeprueft(Modellzustand &z, Zeilenhaken zeile)
{
    LaufT<false>(z, zeile);
}

} // namespace pegel
