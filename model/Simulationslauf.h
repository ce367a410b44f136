#pragma once

#include "model/Modellzustand.h"

#include <type_traits>
#include <utility>

namespace pegel {

// Receives one table row during the run: row number 1 to 150 and the values of sample
// row * 60 (stomach g, blood g, promille). A non-owning reference to any callable of that form,
// so handing a lambda to the run allocates nothing; the callable must outlive the call.
class Zeilenhaken {
public:
    Zeilenhaken() = default;
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Zeilenhaken>)
        Zeilenhaken(F &&f) // NOLINT(google-explicit-constructor): used like a function parameter
        : Ziel(const_cast<void *>(static_cast<const void *>(&f)))
        , Aufruf([](void *ziel, int zeile, double magen, double blut, double promille) {
            (*static_cast<std::remove_reference_t<F> *>(ziel))(zeile, magen, blut, promille);
        })
    { }

    void operator()(int zeile, double magen, double blut, double promille) const
    {
        if (Aufruf)
            Aufruf(Ziel, zeile, magen, blut, promille);
    }

private:
    void *Ziel = nullptr;
    void (*Aufruf)(void *, int, double, double, double) = nullptr;
};

// Every operation below throws Fehler with "Gleitkommadivision durch Null", "Ungültige
// Gleitkommaoperation" or "Gleitkommaüberlauf" at the first operation that divides a non-zero
// number by zero, is invalid, or overflows, before that operation's result is stored. Underflow
// and inexact results are no failures.

// ResorbierteMenge and Zuflussrate from the inputs, then MyBestimmen.
void Laufvorbereitung(Modellzustand &z);

// My from Gewicht, Bezugsgewicht, MyBasis and MyGewichtsabhaengig.
void MyBestimmen(Modellzustand &z);

// The rates in g/min of the stomach (amount x) and of the blood (stomach x, blood y).
double Magenrate(const Modellzustand &z, double x);
double Blutrate(const Modellzustand &z, double x, double y);

// One Runge-Kutta step of 0.1 minute from the amounts at the step's start.
double MagenSchritt(const Modellzustand &z, double m);
double BlutSchritt(const Modellzustand &z, double m, double b);

// The 9000 steps: Modellzeit from 0, samples 1 to 9000 of the three series in step order, and
// the row hook after every 60th step. Sample 0 is left to the caller. On a failure in step n,
// samples 1 to n-1 hold the new course, samples n to 9000 the previous one, and the hook has
// received the rows up to (n-1)/60.
void Simulationslauf(Modellzustand &z, Zeilenhaken zeile = {});

namespace intern {
// The same run with the same arithmetic but no failure checks at all; for comparing the cost of
// the checks in the benchmarks only.
void SimulationslaufUngeprueft(Modellzustand &z, Zeilenhaken zeile = {});
} // namespace intern

} // namespace pegel
