#pragma once

#include "model/Auswertung.h"
#include "werkstatt/Abendlauf.h"
#include "werkstatt/Streuung.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pegel {

// The percentiles of the band and of every readout.
inline constexpr std::array<std::int32_t, 5> PerzentilStufen { 5, 25, 50, 75, 95 };
inline constexpr std::size_t Ungunstig = 4; // the 95th percentile, the late end

// The index of the value at percentile p among n sorted values (nearest rank): ⌈p × n / 100⌉ − 1.
std::size_t PerzentilRang(std::int32_t p, std::size_t n);

// One readout over all runs that did not fail.
struct Anzeigestreuung {
    // Each percentile; empty where the run at that rank never reaches the readout (it counts as later
    // than every run that does) or, for a limit, never goes above it (it counts as earlier than every
    // run that does: below the limit all the time).
    std::array<std::optional<double>, PerzentilStufen.size()> Perzentil;
    std::array<bool, PerzentilStufen.size()> PerzentilNieDarueber {}; // the run at that rank never above
    std::int32_t NieErreicht = 0; // runs that do not reach it within 48 hours
    std::int32_t NieDarueber = 0; // for a limit: runs that never go above it
};

struct Streuungsergebnis {
    std::int32_t Laeufe = 0;
    std::int32_t Gescheitert = 0; // runs whose calculation failed; they count nowhere
    std::string ErsteMeldung; // the first failed run's message
    std::int32_t Beginn = 0; // clock minutes of the band's minute 0: the first drink's start
    // Every whole minute from Beginn to the end of the longest run, the percentiles of the
    // concentration in promille. From the minute its readout says sober on, a run counts with a value
    // below 0.005 promille, so that at every minute the band and the sober readout count the same runs:
    // its sample at that minute or, where that one is still above (the readout rounds its sample to
    // the nearest minute), the readout's own sample; after its course has ended, its last sample.
    std::vector<std::array<double, PerzentilStufen.size()>> Band;
    Anzeigestreuung Pmax; // promille
    Anzeigestreuung Tmax; // clock minutes
    Anzeigestreuung T05;
    Anzeigestreuung T029;
    Anzeigestreuung T000;
};

// How the runs are computed; the result does not depend on it.
struct Rechenweise {
    std::size_t Breite = 0; // lanes; 0: one run after another with AbendBerechnen
    unsigned Faeden = 1; // threads
};
// The fastest kernel and every core of the processor (one where there are no threads).
Rechenweise SchnellsteRechenweise();

// N runs of the scenario with its constants multiplied by the drawn factors (FaktorenZiehen). Throws
// the scenario's own Fehler when every run fails.
Streuungsergebnis StreuungBerechnen(const Szenario &s, const Streuungseinstellung &e);
Streuungsergebnis StreuungBerechnen(const Szenario &s, const Streuungseinstellung &e, Rechenweise weise);
// The band of the main window's calculation: its 9000 steps from its inflow, each run's constants
// varied by VariierteKonstanten. The minutes count from the start of drinking (Beginn 0), and no run
// stops early, so that the band has every minute from 0 to 900.
Streuungsergebnis StreuungBerechnen(
    const Modellzustand &z, const Streuungseinstellung &e, Rechenweise weise = SchnellsteRechenweise());

// German texts of the band as the workshop shows them and the command line prints them.
namespace Streuungstexte {
inline constexpr std::string_view Legende
    = "Ungünstiger Fall: für jede Anzeige, die für das Fahren zählt (unter 0,5 ‰, unter 0,29 ‰, nüchtern), "
      "der Zeitpunkt, ab dem 95 von 100 gerechneten Läufen darunter bleiben (oder nie darüber waren) – die "
      "späte Seite der Streuung, kein bestimmter Mensch.";
inline constexpr std::string_view Grenzen
    = "Das Band zeigt die Streuung gesunder Erwachsener in Studien, keine Gewähr für einen einzelnen Menschen.";
} // namespace Streuungstexte

struct Streuungszeilen {
    std::string Kopf; // "1000 Läufe, Saat 1: r ± 10 %, Abbau ± 26 %, …"
    std::string Maximum; // "max. 0,68 ‰ um 21:48, 90 % zwischen 0,57 und 1,11 ‰, zwischen 21:10 und 22:00"
    std::string Unter05; // "unter 0,5 ‰ ab 01:40, 90 % zwischen 00:55 und 03:10"
    std::string Fahrtuechtigkeit;
    std::string Ernuechterung;
    std::string Ungunstig; // "Ungünstiger Fall: unter 0,5 ‰ ab 03:10, unter 0,29 ‰ ab …, nüchtern ab …"
    std::string Gescheitert; // empty when no run failed
};

// "1000 Läufe, Saat 1: Flüssigkeitsfaktor r normal, VK 10,00 %, …": the runs and every spread.
std::string Streuungskopf(const Streuungseinstellung &e, bool maennlich, const Streuungsergebnis &r);

// The lines the chart window shows below the main window's course with its band: what the band is,
// the readouts that matter for driving with their range, as times from the start of drinking in the main
// window's form (`mittel`: the course's own readouts), and what the band is not.
std::vector<std::string> HauptstreuungZeilen(const Streuungseinstellung &e, const Modellzustand &z,
    const Auswertung &mittel, const Streuungsergebnis &r);

// `mittel`: the readouts of the scenario's own course, the average person.
Streuungszeilen StreuungszeilenBilden(const Szenario &s, const Streuungseinstellung &e, const Abendwerte &mittel,
    const Streuungsergebnis &r);

} // namespace pegel
