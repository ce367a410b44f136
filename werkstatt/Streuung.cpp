#include "werkstatt/Streuung.h"

#include "model/Simulationslauf.h"

#include <bit>
#include <cmath>

namespace pegel {

namespace Streuzahlen {

namespace {

constexpr double Ln2 = 0.6931471805599453094;
// ln 2 in two parts whose first has its low bits zero, so that k × Ln2Hoch is exact for |k| < 2^11.
constexpr double Ln2Hoch = 0.693145751953125;
constexpr double Ln2Tief = 1.42860682030941723212e-6;
constexpr double Wurzel2 = 1.4142135623730950488;

std::uint64_t SplitMix(std::uint64_t &x)
{
    x += 0x9E3779B97F4A7C15u;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

std::uint64_t Rotieren(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

double Ln(double x)
{
    // x = m × 2^e with m in [√½, √2); ln m = 2 atanh s with s = (m − 1)/(m + 1), |s| < 0.1716, as the
    // series 2 s (1 + s²/3 + s⁴/5 + …), summed from the smallest term.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    int e = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    double m = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFu) | 0x3FF0000000000000u);
    if (e == -1023) { // subnormal: scale by 2^54 first
        const double y = x * 18014398509481984.0;
        const std::uint64_t b = std::bit_cast<std::uint64_t>(y);
        e = static_cast<int>((b >> 52) & 0x7FF) - 1023 - 54;
        m = std::bit_cast<double>((b & 0x000FFFFFFFFFFFFFu) | 0x3FF0000000000000u);
    }
    if (m > Wurzel2) {
        m = m / 2;
        e += 1;
    }
    const double s = (m - 1) / (m + 1);
    const double z = s * s;
    double reihe = 0;
    for (int k = 24; k >= 1; --k)
        reihe = (reihe + 1.0 / (2 * k + 1)) * z;
    const double lnm = 2 * s * (1 + reihe);
    return e * Ln2Hoch + (e * Ln2Tief + lnm);
}

double Exp(double x)
{
    // x = k ln 2 + t with |t| ≤ ½ ln 2; e^t from its Taylor series (Horner), times 2^k built exactly.
    const double q = x / Ln2;
    const auto k = static_cast<std::int32_t>(q < 0 ? q - 0.5 : q + 0.5);
    const double t = (x - k * Ln2Hoch) - k * Ln2Tief;
    double summe = 1;
    for (int n = 22; n >= 1; --n)
        summe = 1 + summe * t / n;
    const double zweiHochK = std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52);
    return summe * zweiHochK;
}

Zufall::Zufall(std::uint64_t saat)
{
    for (std::uint64_t &z : zustand_)
        z = SplitMix(saat);
}

std::uint64_t Zufall::Naechste()
{
    const std::uint64_t ergebnis = Rotieren(zustand_[1] * 5, 7) * 9;
    const std::uint64_t t = zustand_[1] << 17;
    zustand_[2] ^= zustand_[0];
    zustand_[3] ^= zustand_[1];
    zustand_[1] ^= zustand_[2];
    zustand_[0] ^= zustand_[3];
    zustand_[2] ^= t;
    zustand_[3] = Rotieren(zustand_[3], 45);
    return ergebnis;
}

double Zufall::Gleich()
{
    return static_cast<double>(Naechste() >> 11) * 0x1.0p-53;
}

double Zufall::Normal()
{
    // Marsaglia's polar method; of the pair only the first is used, so that every draw takes a fixed
    // place in the sequence.
    for (;;) {
        const double u = 2 * Gleich() - 1;
        const double v = 2 * Gleich() - 1;
        const double s = u * u + v * v;
        if (s > 0 && s < 1)
            return u * std::sqrt(-2 * Ln(s) / s);
    }
}

} // namespace Streuzahlen

double Streuungseinstellung::Wert(std::size_t i, bool maennlich) const
{
    if (Streuung[i])
        return *Streuung[i];
    return maennlich ? Streuungstabelle[i].VorgabeMaennlich : Streuungstabelle[i].VorgabeWeiblich;
}

Streufaktoren FaktorenZiehen(const Streuungseinstellung &e, bool maennlich, std::int32_t lauf)
{
    // The run's number spread over the seed's bits through one splitmix step of its own.
    std::uint64_t x = e.Saat ^ (static_cast<std::uint64_t>(lauf) * 0xD1B54A32D192ED03u);
    Streuzahlen::Zufall zufall(x);
    std::array<double, Streuungstabelle.size()> faktor {};
    for (std::size_t i = 0; i < Streuungstabelle.size(); ++i) {
        const double streuung = e.Wert(i, maennlich);
        if (Streuungstabelle[i].Art == Verteilung::LogNormal) {
            const double z = zufall.Normal();
            faktor[i] = streuung == 0 ? 1.0 : Streuzahlen::Exp(streuung * z);
        } else {
            double f = 1 + streuung * zufall.Normal();
            while (!(f > 0))
                f = 1 + streuung * zufall.Normal();
            faktor[i] = f;
        }
    }
    Streufaktoren f;
    for (std::size_t i = 0; i < Streuungstabelle.size(); ++i) {
        switch (Streuungstabelle[i].Groesse) {
        case Streugroesse::Fluessigkeitsfaktor:
            f.Fluessigkeitsfaktor = faktor[i];
            break;
        case Streugroesse::Abbau:
            f.Abbau = faktor[i];
            break;
        case Streugroesse::Magenentleerung:
            f.Magenentleerung = faktor[i];
            break;
        case Streugroesse::Michaeliskonstante:
            f.Michaeliskonstante = faktor[i];
            break;
        }
    }
    return f;
}

Szenario VariiertesSzenario(const Szenario &s, const Streufaktoren &f)
{
    Szenario v = s;
    Modellkonstanten &m = v.Modell;
    m.Fluessigkeitsfaktor = m.Fluessigkeitsfaktor * f.Fluessigkeitsfaktor;
    m.AbbauGrammProStunde = m.AbbauGrammProStunde * f.Abbau;
    // A longer half-life is a slower emptying.
    m.Resorbtionsrate = m.Resorbtionsrate / f.Magenentleerung;
    m.Michaeliskonstante = m.Michaeliskonstante * f.Michaeliskonstante;
    return v;
}

void VariierteKonstanten(Modellzustand &v, const Modellzustand &z, const Streufaktoren &f)
{
    v.Fluessigkeitsfaktor = z.Fluessigkeitsfaktor * f.Fluessigkeitsfaktor;
    v.MyBasis = z.MyBasis * f.Abbau;
    v.Resorbtionsrate = z.Resorbtionsrate / f.Magenentleerung;
    v.Michaeliskonstante = z.Michaeliskonstante * f.Michaeliskonstante;
    v.Gewicht = z.Gewicht;
    v.Bezugsgewicht = z.Bezugsgewicht;
    v.MyGewichtsabhaengig = z.MyGewichtsabhaengig;
    MyBestimmen(v);
}

} // namespace pegel
