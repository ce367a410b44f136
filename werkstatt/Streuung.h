#pragma once

#include "werkstatt/Szenario.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pegel {

// How a constant varies between people: as a factor with median 1 on the scenario's value.
// Normal: 1 + CV × z, drawn again while not above zero. LogNormal: e^(σ × z).
enum class Verteilung { Normal, LogNormal };

enum class Streugroesse { Fluessigkeitsfaktor, Abbau, Magenentleerung, Michaeliskonstante };

// One spread with its distribution and its source; help text, output and documentation read them
// from the table below.
struct Streuungsangabe {
    Streugroesse Groesse;
    std::string_view Kurzname; // the command line's --streuung-<Kurzname>
    std::string_view Name; // German, as shown
    Verteilung Art;
    double VorgabeMaennlich; // CV (Normal) or σ of the logarithm (LogNormal); 0 keeps the constant fixed
    double VorgabeWeiblich;
    std::string_view Quelle; // German: where the figure comes from
};

inline constexpr std::array<Streuungsangabe, 4> Streuungstabelle { {
    { Streugroesse::Fluessigkeitsfaktor, "r", "Flüssigkeitsfaktor r", Verteilung::Normal, 0.10, 0.12,
        "Reststreuung des Körperwassers nach Watson, Watson & Batt, Am J Clin Nutr 1980;33:27–39: 3,76 l "
        "(Männer) und 3,60 l (Frauen) auf etwa 42 l und 30 l, also etwa 9 % und 12 %" },
    { Streugroesse::Abbau, "abbau", "Abbau (höchste Rate)", Verteilung::Normal, 0.26, 0.26,
        "Vmax 95 ± 25 mg/min bei 16 Freiwilligen, Norberg et al., Br J Clin Pharmacol 2000;49:399–408; "
        "über die Abbaurate β wären es etwa 18 % (Dettling et al., Alcohol 2007: 0,151 ± 0,027 ‰/h)" },
    { Streugroesse::Magenentleerung, "magen", "Magenentleerung", Verteilung::LogNormal, 0.6, 0.6,
        "Zeit bis zum Maximum nüchtern: Wodka 36 ± 10, Wein 54 ± 14, Bier 62 ± 23 Min. (Mitchell et al. "
        "2014); Maximum zwischen Personen mehr als doppelt so hoch (Oshima et al., Food Nutr Sci 2012)" },
    { Streugroesse::Michaeliskonstante, "km", "Michaeliskonstante K_m", Verteilung::LogNormal, 0, 0,
        "Km 27 ± 19 mg/l, Norberg et al. 2000; von Person zu Person am wenigsten sicher bestimmt, "
        "darum ohne Angabe fest (mit σ 0,6 etwa 0,03 bis 0,1 ‰ um den Wert des Szenarios)" },
} };

inline constexpr std::int32_t StreuungVorgabeLaeufe = 1000;
inline constexpr std::int32_t StreuungHoechstLaeufe = 10000; // each keeps its course per minute: up to 23 kB

// What the user sets: the number of runs, the seed, and each spread (empty: the table's value for
// the scenario's sex).
struct Streuungseinstellung {
    std::int32_t Laeufe = StreuungVorgabeLaeufe;
    std::uint64_t Saat = 1;
    std::array<std::optional<double>, Streuungstabelle.size()> Streuung;

    double Wert(std::size_t i, bool maennlich) const;
};

// The factors of one run, each with median 1.
struct Streufaktoren {
    double Fluessigkeitsfaktor = 1;
    double Abbau = 1;
    double Magenentleerung = 1; // on the half-life: the rate is divided by it
    double Michaeliskonstante = 1;
};

// The factors of run `lauf`: from its own generator, seeded from the seed and the run's number, so
// that a run's draws do not depend on the other runs, on their order or on the thread that computes
// it. Every spread draws in the table's order, also when it is 0, so that changing one spread leaves
// the other factors as they were.
Streufaktoren FaktorenZiehen(const Streuungseinstellung &e, bool maennlich, std::int32_t lauf);

// The scenario with its constants multiplied by the factors.
Szenario VariiertesSzenario(const Szenario &s, const Streufaktoren &f);
// The same for the main window's model: v gets z's constants multiplied by the factors (MyBasis for
// the elimination) and its My formed again from them; weight and the weight rule come along. Throws
// Fehler where My cannot be formed.
void VariierteKonstanten(Modellzustand &v, const Modellzustand &z, const Streufaktoren &f);

// The pieces of the draws, built only from +, −, ×, ÷ and the square root, which IEEE 754 rounds
// correctly on every processor: the C library's log and exp differ in their last bits between
// systems, and the same seed must give the same band on each of them.
namespace Streuzahlen {
double Ln(double x); // x > 0 and finite
double Exp(double x); // |x| < 700

// xoshiro256**, seeded through splitmix64.
class Zufall {
public:
    explicit Zufall(std::uint64_t saat);
    std::uint64_t Naechste();
    double Gleich(); // in [0, 1), 53 bits
    double Normal(); // standard normal, polar method

private:
    std::array<std::uint64_t, 4> zustand_ {};
};
} // namespace Streuzahlen

} // namespace pegel
