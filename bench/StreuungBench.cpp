#include "bench/BenchMain.h"
#include "werkstatt/Abendlauf.h"
#include "werkstatt/Buendellauf.h"
#include "werkstatt/Streuungslauf.h"

namespace {

// The main window's start values as a scenario: the course the band surrounds by default.
const pegel::Szenario &Szenario()
{
    static const pegel::Szenario s = pegel::StartSzenario();
    return s;
}

// The band of 1000 runs as the workshop computes it on every change: in vector lanes on every core.
void BM_Streuung1000(benchmark::State &state)
{
    pegel::Streuungseinstellung e;
    for (auto _ : state) {
        pegel::Streuungsergebnis r = pegel::StreuungBerechnen(Szenario(), e);
        benchmark::DoNotOptimize(r.Band.data());
    }
}
BENCHMARK(BM_Streuung1000)->Unit(benchmark::kMillisecond);

// The same 1000 runs one after another on one core, as the workshop computes a single scenario.
void BM_Streuung1000Nacheinander(benchmark::State &state)
{
    pegel::Streuungseinstellung e;
    for (auto _ : state) {
        pegel::Streuungsergebnis r = pegel::StreuungBerechnen(Szenario(), e, { 0, 1 });
        benchmark::DoNotOptimize(r.Band.data());
    }
}
BENCHMARK(BM_Streuung1000Nacheinander)->Unit(benchmark::kMillisecond);

// Each kernel on one core: what the lanes alone give.
void BM_Streuung1000EinKern(benchmark::State &state)
{
    pegel::Streuungseinstellung e;
    const auto breite = static_cast<std::size_t>(state.range(0));
    if (!pegel::Buendellauf(breite).Breite()) {
        state.SkipWithError("diese Breite fehlt dem Prozessor");
        return;
    }
    for (auto _ : state) {
        pegel::Streuungsergebnis r = pegel::StreuungBerechnen(Szenario(), e, { breite, 1 });
        benchmark::DoNotOptimize(r.Band.data());
    }
}
BENCHMARK(BM_Streuung1000EinKern)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

// One run of the scenario, into a course that keeps its memory.
void BM_Einzellauf(benchmark::State &state)
{
    const pegel::Zuflussplan plan = pegel::ZuflussplanBilden(Szenario());
    pegel::Abendverlauf v;
    for (auto _ : state) {
        pegel::AbendBerechnen(Szenario(), plan, v);
        benchmark::DoNotOptimize(v.Promille.data());
    }
}
BENCHMARK(BM_Einzellauf)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // 1000 runs one after another would be 1000; at most 125 is eight times faster. A frame at 60 Hz
    // is 16.7 ms.
    return pegel::bench::BenchMain(argc, argv,
        { { "streuung_1000_vs_run", "BM_Streuung1000", "BM_Einzellauf" },
            { "streuung_1000_vs_frame", "BM_Streuung1000", "", 1.0 / 60 },
            { "streuung_1000_nacheinander_vs_run", "BM_Streuung1000Nacheinander", "BM_Einzellauf" } });
}
