#pragma once

#include "model/Erweitert.h"
#include "werkstatt/Abendlauf.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pegel {

// The constants in which the runs of one scenario's band differ; weight, time step and inflow are
// the same for all of them.
struct Laufkonstanten {
    double Resorbtionsrate = 0; // 1/min
    double Michaeliskonstante = 0; // promille
    double My = 0; // g/min
    double Fluessigkeitsfaktor = 0;
};

// The largest double that compares below the limit at 80 bits: a sample is below the limit exactly
// when it is at most this. The readouts of many runs compare doubles instead of 80-bit values.
double GroessterDoubleUnter(Erweitert grenze);

// The constants of a scenario's run as AbendBerechnen takes them.
Laufkonstanten LaufkonstantenAus(const Szenario &s);

// The limits whose first sample below them every lane looks for, from the search's start after its
// maximum on, as AbendAuswerten does: 0.5 promille, the driving limit and sober, each as the largest
// double below it (GroessterDoubleUnter), in this order.
inline constexpr std::size_t BuendelGrenzen = 3;
const std::array<double, BuendelGrenzen> &BuendelSchwellen();

enum class Laufende : std::uint8_t {
    Nuechtern, // stopped where AbendBerechnen stops
    Abgeschnitten, // still not sober after WerkstattHoechstSchritte steps
    NichtEndlich, // a value became infinite or NaN: the run must be repeated one operation at a time
};

struct Buendelauftrag;

// Several runs of the same plan side by side, one per lane of the processor's vector unit. Each lane
// performs exactly the operations of AbendBerechnen in the same order, without contraction, so its
// samples are the scalar run's bits; lanes that have stopped are carried along and ignored.
class Buendellauf {
public:
    // The fastest kernel this processor can run (Breiten().front()).
    Buendellauf();
    // A given width; 0 if this processor or build has no such kernel.
    explicit Buendellauf(std::size_t breite);

    std::size_t Breite() const { return breite_; }
    // Every width this processor can run, the fastest first: with AVX2 16, 32, 8, 4; otherwise 8, 4.
    static std::vector<std::size_t> Breiten();

    // Computes up to Breite() runs (fewer are filled up with copies of the first).
    void Rechnen(const Szenario &s, const Zuflussplan &plan, std::span<const Laufkonstanten> laeufe);
    // The same runs for exactly `schritte` steps of `zeitschritt` (at most WerkstattHoechstSchritte),
    // none stopping when sober: a course of fixed length such as the main window's.
    void Rechnen(double gewicht, double zeitschritt, const Zuflussplan &plan, std::span<const Laufkonstanten> laeufe,
        std::int32_t schritte);

    // Lane j's course after Rechnen: its samples of promille from sample 0.
    std::size_t Laenge(std::size_t j) const { return static_cast<std::size_t>(laenge_[j]); }
    Laufende Ende(std::size_t j) const { return ende_[j]; }
    double Promille(std::size_t j, std::size_t probe) const { return promille_[probe * breite_ + j]; }
    // Sample `probe` of every lane, lane j at [j].
    const double *Zeile(std::size_t probe) const { return promille_.data() + probe * breite_; }
    // Lane j's first highest sample and its value.
    std::size_t Hoechste(std::size_t j) const { return static_cast<std::size_t>(hoechste_[j]); }
    double Hoechster(std::size_t j) const { return hoechster_[j]; }
    // Lane j's first sample at or below limit g of BuendelSchwellen, from the maximum's sample on and
    // not before the maximum's rounded minute; −1 if none. Samples from that minute to the maximum
    // are not looked at: at most four, which the caller reads from the course.
    std::int32_t UnterAbMaximum(std::size_t g, std::size_t j) const { return unter_[g * breite_ + j]; }

private:
    std::size_t breite_ = 0;
    void (*kern_)(const Buendelauftrag &) = nullptr;
    std::vector<double> promille_; // sample n of lane j at n × breite + j
    std::vector<std::int32_t> laenge_;
    std::vector<Laufende> ende_;
    std::vector<std::int32_t> hoechste_;
    std::vector<double> hoechster_;
    std::vector<std::int32_t> unter_; // limit g of lane j at g × breite + j

    void Auftrag(double gewicht, double zeitschritt, const Zuflussplan &plan, std::span<const Laufkonstanten> laeufe,
        std::int32_t schritte, std::int32_t trinkende);
};

// What a kernel receives: plain arrays, so that the kernels built for other instruction sets share no
// inline code with the rest of the program.
struct Buendelauftrag {
    const Zuflussabschnitt *Abschnitte = nullptr;
    std::size_t AnzahlAbschnitte = 0;
    std::int32_t Trinkende = 0; // sample from which a lane may stop when sober; above Schritte: never
    std::int32_t Schritte = 0; // the last step
    double Gewicht = 0; // kg
    double Zeitschritt = 0; // min
    const double *Schwellen = nullptr; // BuendelGrenzen, the last one sober
    const Laufkonstanten *Laeufe = nullptr; // Breite entries
    double *Promille = nullptr; // (Schritte + 1) × Breite
    std::int32_t *Laenge = nullptr;
    Laufende *Ende = nullptr;
    std::int32_t *Hoechste = nullptr; // Breite
    double *Hoechster = nullptr; // Breite
    std::int32_t *Unter = nullptr; // BuendelGrenzen × Breite
};

namespace intern {
void Buendel4(const Buendelauftrag &a);
void Buendel8(const Buendelauftrag &a);
#if defined(__x86_64__)
void Buendel8Avx2(const Buendelauftrag &a);
void Buendel16Avx2(const Buendelauftrag &a);
void Buendel32Avx2(const Buendelauftrag &a);
#endif
} // namespace intern

} // namespace pegel
