/*
 * Runs several courses of one plan side by side and keeps their samples and readouts for the
 * caller. The constructor picks the kernel for a width and sizes the arrays. Both Rechnen
 * overloads settle the number of steps and when a lane may stop, then leave it to Auftrag to fill
 * the lanes and call the kernel. Each call reuses the same arrays, so results must be read before
 * the next one.
 */
#include "werkstatt/Buendellauf.h"

#include "model/Auswertung.h"

#include <algorithm>
#include <bit>

namespace pegel {

namespace {

using Kern = void (*)(const Buendelauftrag &);

// Asks the processor at run time, as a kernel with instructions it lacks would crash. Width 8
// falls back to the plain kernel; 16 and 32 have no fallback and give nullptr.
Kern KernFuer(std::size_t breite)
{
#if defined(__x86_64__)
    if (breite == 32 && __builtin_cpu_supports("avx2"))
        return intern::Buendel32Avx2;
    if (breite == 16 && __builtin_cpu_supports("avx2"))
        return intern::Buendel16Avx2;
    if (breite == 8 && __builtin_cpu_supports("avx2"))
        return intern::Buendel8Avx2;
#endif
    if (breite == 8)
        return intern::Buendel8;
    if (breite == 4)
        return intern::Buendel4;
    return nullptr;
}

} // namespace

double GroessterDoubleUnter(Erweitert grenze)
{
    // Positive doubles are ordered as their bits: a binary search over the bits from +0 to infinity.
    std::uint64_t unten = 0; // below the limit (the limits are above 0)
    std::uint64_t oben = 0x7FF0000000000000u; // infinity, not below
    // The range halves until both ends are neighbours, after about 63 passes; a limit of exactly
    // 0.5 yields the double just before it.
    while (oben - unten > 1) {
        const std::uint64_t mitte = unten + (oben - unten) / 2;
        if (Erweitert(std::bit_cast<double>(mitte)) < grenze)
            unten = mitte;
        else
            oben = mitte;
    }
    return std::bit_cast<double>(unten);
}

Laufkonstanten LaufkonstantenAus(const Szenario &s)
{
    // Filled by position: the order must match the struct's, and as all four are doubles a swap
    // would still compile.
    return { s.Modell.Resorbtionsrate, s.Modell.Michaeliskonstante, MyAusSzenario(s), s.Modell.Fluessigkeitsfaktor };
}

std::vector<std::size_t> Buendellauf::Breiten()
{
    std::vector<std::size_t> breiten;
    // The order is the preference, since the default constructor takes the first. Width 4 needs no
    // processor check, so the list is never empty.
    for (std::size_t b : { 16, 32, 8, 4 })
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
    // Breite() stays 0 and the arrays stay empty; Rechnen must not be called on such an object.
    if (!kern_)
        return;
    breite_ = breite;
    promille_.resize((static_cast<std::size_t>(WerkstattHoechstSchritte) + 1) * breite_);
    laenge_.resize(breite_);
    ende_.resize(breite_);
    hoechste_.resize(breite_);
    hoechster_.resize(breite_);
    unter_.resize(BuendelGrenzen * breite_);
}

const std::array<double, BuendelGrenzen> &BuendelSchwellen()
{
    static const std::array<double, BuendelGrenzen> s { GroessterDoubleUnter(Erweitert(5) / Erweitert(10)),
        GroessterDoubleUnter(Fahrgrenze), GroessterDoubleUnter(Nuechterngrenze) };
    return s;
}

void Buendellauf::Rechnen(const Szenario &s, const Zuflussplan &plan, std::span<const Laufkonstanten> laeufe)
{
    // No lane may stop before the last inflow section ends; with an empty plan it may from sample
    // 0.
    Auftrag(s.Gewicht, Konstante::Zeitschritt, plan, laeufe, WerkstattHoechstSchritte,
        plan.Abschnitte.empty() ? 0 : plan.Abschnitte.back().Ende);
}

void Buendellauf::Rechnen(double gewicht, double zeitschritt, const Zuflussplan &plan,
    std::span<const Laufkonstanten> laeufe, std::int32_t schritte)
{
    // The cap keeps the kernel within promille_; a stop sample past the last step means no lane
    // stops early.
    Auftrag(gewicht, zeitschritt, plan, laeufe, std::min(schritte, WerkstattHoechstSchritte), schritte + 1);
}

void Buendellauf::Auftrag(double gewicht, double zeitschritt, const Zuflussplan &plan,
    std::span<const Laufkonstanten> laeufe, std::int32_t schritte, std::int32_t trinkende)
{
    std::vector<Laufkonstanten> k(laeufe.begin(), laeufe.end());
    // With width 8 and three runs, lanes 3 to 7 repeat run 0. At least one run is required, and
    // runs beyond the width are dropped.
    k.resize(breite_, k.front());
    Buendelauftrag a;
    a.Abschnitte = plan.Abschnitte.data();
    a.AnzahlAbschnitte = plan.Abschnitte.size();
    a.Trinkende = trinkende;
    a.Schritte = schritte;
    a.Gewicht = gewicht;
    a.Zeitschritt = zeitschritt;
    a.Schwellen = BuendelSchwellen().data();
    a.Laeufe = k.data();
    a.Promille = promille_.data();
    a.Laenge = laenge_.data();
    a.Ende = ende_.data();
    a.Hoechste = hoechste_.data();
    a.Hoechster = hoechster_.data();
    a.Unter = unter_.data();
    kern_(a);
}

} // namespace pegel
