#include "model/Simulationslauf.h"

#include "model/Fehler.h"

#include <cmath>
#include <cstdint>

namespace pegel {

namespace {

// The run's arithmetic is written once, as templates over one of two policies:
//
// Schnell performs the plain IEEE operations. A step computed this way is checked only once, at its
// end: in the model's formulas every division by zero, invalid operation or overflow leaves an
// infinity or a NaN that reaches the step's results (nothing compares or discards a computed value,
// and the only computed divisor, p + Michaeliskonstante, is infinite only when p is), so a step
// whose four results are finite met no failure.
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

constexpr double Sechstel = 1.0 / 6.0;

template <class A> double MagenrateT(const Modellzustand &z, double x)
{
    // The whole number converts exactly; the comparison is made between doubles.
    if (static_cast<double>(z.Trinkdauer) >= z.Modellzeit) {
        const double abfluss = A::Mul(z.Resorbtionsrate, x);
        return A::Sub(z.Zuflussrate, abfluss);
    }
    return -A::Mul(z.Resorbtionsrate, x);
}

template <class A> double PromilleT(const Modellzustand &z, double blut)
{
    const double fluessigkeit = A::Mul(static_cast<double>(z.Gewicht), z.Fluessigkeitsfaktor);
    return A::Div(blut, fluessigkeit);
}

template <class A> double BlutrateT(const Modellzustand &z, double x, double y)
{
    const double p = PromilleT<A>(z, y);
    // Resorbtionsrate × x − (p / (p + Michaeliskonstante)) × My, operands from left to right.
    const double zufluss = A::Mul(z.Resorbtionsrate, x);
    const double nenner = A::Add(p, z.Michaeliskonstante);
    const double saettigung = A::Div(p, nenner);
    const double abbau = A::Mul(saettigung, z.My);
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

template <class A> double MagenSchrittT(const Modellzustand &z, double m)
{
    return RungeKuttaSchritt<A>(m, z.Zeitschritt, [&z](double v) { return MagenrateT<A>(z, v); });
}

// The stomach stays at its value from the step's start in all four stages.
template <class A> double BlutSchrittT(const Modellzustand &z, double m, double b)
{
    return RungeKuttaSchritt<A>(b, z.Zeitschritt, [&z, m](double v) { return BlutrateT<A>(z, m, v); });
}

struct Schrittergebnis {
    double Magen;
    double Blut;
    double Zeit;
    double Promille;
};

template <class A> Schrittergebnis SchrittT(Modellzustand &z, double m, double b)
{
    Schrittergebnis e;
    e.Magen = MagenSchrittT<A>(z, m);
    e.Blut = BlutSchrittT<A>(z, m, b);
    e.Zeit = A::Add(z.Modellzeit, z.Zeitschritt);
    return e;
}

bool AlleEndlich(const Schrittergebnis &e)
{
    // x − x is 0 for every finite x and NaN for an infinity or a NaN.
    const double probe = (e.Magen - e.Magen) + (e.Blut - e.Blut) + (e.Zeit - e.Zeit) + (e.Promille - e.Promille);
    return probe == 0;
}

template <bool Pruefen> void LaufT(Modellzustand &z, Zeilenhaken zeile)
{
    double m = 0;
    double b = 0;
    z.Modellzeit = 0;
    for (int n = 1; n <= AnzahlSchritte; ++n) {
        Schrittergebnis e = SchrittT<Schnell>(z, m, b);
        e.Promille = PromilleT<Schnell>(z, e.Blut);
        if (Pruefen && !AlleEndlich(e)) {
            // Replayed operation by operation; Modellzeit is stored before the concentration is
            // formed, so a failure of that last division leaves the new time behind.
            e = SchrittT<Geprueft>(z, m, b);
            z.Modellzeit = e.Zeit;
            e.Promille = PromilleT<Geprueft>(z, e.Blut);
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
    return MagenrateT<Geprueft>(z, x);
}

double Blutrate(const Modellzustand &z, double x, double y)
{
    return BlutrateT<Geprueft>(z, x, y);
}

double MagenSchritt(const Modellzustand &z, double m)
{
    return MagenSchrittT<Geprueft>(z, m);
}

double BlutSchritt(const Modellzustand &z, double m, double b)
{
    return BlutSchrittT<Geprueft>(z, m, b);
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
