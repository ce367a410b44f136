#pragma once

#include "model/Fehler.h"
#include "model/Modellzustand.h"

#include <cmath>
#include <string>
#include <string_view>

// The arithmetic of one Runge-Kutta step of the model, shared by every run: the main window's
// 9000-step course and the workshop's evening of drinks compute each step with these templates, so
// that both give the same bits from the same amounts, constants and inflow.
namespace pegel::intern {

// The arithmetic is written once, as templates over one of two policies:
//
// Schnell performs the plain IEEE operations. A step computed this way is checked only once, at its
// end: in the model's formulas every division by zero, invalid operation or overflow leaves an
// infinity or a NaN that reaches the step's results (nothing compares or discards a computed value,
// and the only computed divisor, p + Michaeliskonstante, is infinite only when p is), so a step
// whose results are finite met no failure.
//
// Geprueft performs the very same operations in the same order and checks each result against its
// operands, as the floating-point unit would flag it. It replays a step whose results were not all
// finite, finds the first failing operation and throws before that result is stored. A NaN or an
// infinity that comes in as an operand is no new failure, as in IEEE arithmetic.
struct Schnell {
    static double Add(double a, double b) { return a + b; }
    static double Sub(double a, double b) { return a - b; }
    static double Mul(double a, double b) { return a * b; }
    static double Div(double a, double b) { return a / b; }
};

struct Geprueft {
    [[noreturn]] static void Melden(std::string_view text) { throw Fehler(std::string(text)); }

    static double Pruefen(double r, double a, double b)
    {
        if (std::isnan(r) && !std::isnan(a) && !std::isnan(b))
            Melden(Texte::UngueltigeOperation);
        if (std::isinf(r) && std::isfinite(a) && std::isfinite(b))
            Melden(Texte::Ueberlauf);
        return r;
    }
    static double Add(double a, double b) { return Pruefen(a + b, a, b); }
    static double Sub(double a, double b) { return Pruefen(a - b, a, b); }
    static double Mul(double a, double b) { return Pruefen(a * b, a, b); }
    static double Div(double a, double b)
    {
        // 0/0 is invalid (NaN), x/0 with a finite non-zero x a division by zero; inf/0 is neither.
        if (b == 0 && std::isfinite(a) && a != 0)
            Melden(Texte::DivisionDurchNull);
        return Pruefen(a / b, a, b);
    }
};

// What a step reads besides the two amounts. They stay the same through a whole run.
struct Schrittkonstanten {
    double Resorbtionsrate = 0; // 1/min
    double Michaeliskonstante = 0; // promille
    double My = 0; // g/min
    double Zeitschritt = 0; // min
    double Gewicht = 0; // kg
    double Fluessigkeitsfaktor = 0;
};

inline Schrittkonstanten SchrittkonstantenAus(const Modellzustand &z)
{
    // The whole-number weight converts exactly.
    return { z.Resorbtionsrate, z.Michaeliskonstante, z.My, z.Zeitschritt, static_cast<double>(z.Gewicht),
        z.Fluessigkeitsfaktor };
}

// The inflow into the stomach during one step, decided once at the step's start for all four stages.
struct Zufluss {
    bool Trinkt = false;
    double Rate = 0; // g/min, used only while Trinkt
};

inline constexpr double Sechstel = 1.0 / 6.0;

template <class A> double MagenrateT(const Schrittkonstanten &k, Zufluss zufluss, double x)
{
    if (zufluss.Trinkt) {
        const double abfluss = A::Mul(k.Resorbtionsrate, x);
        return A::Sub(zufluss.Rate, abfluss);
    }
    return -A::Mul(k.Resorbtionsrate, x);
}

template <class A> double PromilleT(const Schrittkonstanten &k, double blut)
{
    const double fluessigkeit = A::Mul(k.Gewicht, k.Fluessigkeitsfaktor);
    return A::Div(blut, fluessigkeit);
}

template <class A> double BlutrateT(const Schrittkonstanten &k, double x, double y)
{
    const double p = PromilleT<A>(k, y);
    // Resorbtionsrate × x − (p / (p + Michaeliskonstante)) × My, operands from left to right.
    const double zufluss = A::Mul(k.Resorbtionsrate, x);
    const double nenner = A::Add(p, k.Michaeliskonstante);
    const double saettigung = A::Div(p, nenner);
    const double abbau = A::Mul(saettigung, k.My);
    return A::Sub(zufluss, abbau);
}

// The classical Runge-Kutta step of one compartment, summed in exactly this order and multiplied
// by one sixth: the grouping decides the last bits of every sample.
template <class A, class Rate> double RungeKuttaSchritt(double v, double h, Rate f)
{
    const double k1 = A::Mul(f(v), h); // k1 = f(v)·h
    const double a2 = A::Add(v, A::Mul(0.5, k1));
    const double k2 = A::Mul(f(a2), h); // k2 = f(v + k1/2)·h
    const double a3 = A::Add(v, A::Mul(0.5, k2));
    const double k3 = A::Mul(f(a3), h); // k3 = f(v + k2/2)·h
    const double a4 = A::Add(v, k3);
    const double k4 = A::Mul(f(a4), h); // k4 = f(v + k3)·h
    const double s12 = A::Add(k1, A::Mul(2.0, k2));
    const double s123 = A::Add(s12, A::Mul(2.0, k3));
    const double summe = A::Add(s123, k4); // ((k1 + 2·k2) + 2·k3) + k4
    return A::Add(v, A::Mul(summe, Sechstel)); // v + summe·(1/6)
}

template <class A> double MagenSchrittT(const Schrittkonstanten &k, Zufluss zufluss, double m)
{
    return RungeKuttaSchritt<A>(
        m, k.Zeitschritt, [&k, zufluss](double v) { return MagenrateT<A>(k, zufluss, v); });
}

// The stomach stays at its value from the step's start in all four stages.
template <class A> double BlutSchrittT(const Schrittkonstanten &k, double m, double b)
{
    return RungeKuttaSchritt<A>(b, k.Zeitschritt, [&k, m](double v) { return BlutrateT<A>(k, m, v); });
}

// x − x is 0 for every finite x and NaN for an infinity or a NaN.
inline bool Endlich(double x)
{
    return x - x == 0;
}

} // namespace pegel::intern
