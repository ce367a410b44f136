#include "werkstatt/Buendellauf.h"

#include "model/Auswertung.h"

#include <cmath>

namespace pegel {

namespace {

// The largest double that compares below Nuechterngrenze at 80 bits: a sample is below the limit
// exactly when it is at most this.
double NuechternschwelleBilden()
{
    double d = 0.005;
    while (!(Erweitert(d) < Nuechterngrenze))
        d = std::nextafter(d, 0.0);
    while (Erweitert(std::nextafter(d, 1.0)) < Nuechterngrenze)
        d = std::nextafter(d, 1.0);
    return d;
}

using Kern = void (*)(const Buendelauftrag &);

Kern KernFuer(std::size_t breite)
{
#if defined(__x86_64__)
    if (breite == 16 && __builtin_cpu_supports("avx512f"))
        return intern::Buendel16Avx512;
    if (breite == 8 && __builtin_cpu_supports("avx2"))
        return intern::Buendel8Avx2;
#endif
    if (breite == 4)
        return intern::Buendel4;
    return nullptr;
}

} // namespace

Laufkonstanten LaufkonstantenAus(const Szenario &s)
{
    return { s.Modell.Resorbtionsrate, s.Modell.Michaeliskonstante, MyAusSzenario(s), s.Modell.Fluessigkeitsfaktor };
}

std::vector<std::size_t> Buendellauf::Breiten()
{
    std::vector<std::size_t> breiten;
    for (std::size_t b : { 16, 8, 4 })
        if (KernFuer(b))
            breiten.push_back(b);
    return breiten;
}

Buendellauf::Buendellauf()
    : Buendellauf(Breiten().front())
{
}

Buendellauf::Buendellauf(std::size_t breite)
    : kern_(KernFuer(breite))
{
    if (!kern_)
        return;
    breite_ = breite;
    promille_.resize((static_cast<std::size_t>(WerkstattHoechstSchritte) + 1) * breite_);
    laenge_.resize(breite_);
    ende_.resize(breite_);
}

void Buendellauf::Rechnen(const Szenario &s, const Zuflussplan &plan, std::span<const Laufkonstanten> laeufe)
{
    static const double schwelle = NuechternschwelleBilden();
    std::vector<Laufkonstanten> k(laeufe.begin(), laeufe.end());
    k.resize(breite_, k.front());
    Buendelauftrag a;
    a.Abschnitte = plan.Abschnitte.data();
    a.AnzahlAbschnitte = plan.Abschnitte.size();
    a.Trinkende = plan.Abschnitte.empty() ? 0 : plan.Abschnitte.back().Ende;
    a.Gewicht = s.Gewicht;
    a.Zeitschritt = Konstante::Zeitschritt;
    a.Nuechternschwelle = schwelle;
    a.Laeufe = k.data();
    a.Promille = promille_.data();
    a.Laenge = laenge_.data();
    a.Ende = ende_.data();
    kern_(a);
}

} // namespace pegel
