#include "bench/BenchMain.h"
#include "model/Simulationslauf.h"
#include "tests/Modellrechnung.h"

#include <memory>

namespace {

std::unique_ptr<pegel::Modellzustand> StartwerteZustand()
{
    auto z = pegel::test::Vorbereitet();
    pegel::Laufvorbereitung(*z);
    return z;
}

// The run as the program performs it: every operation's failure is detected.
void BM_SimulationslaufGeprueft(benchmark::State &state)
{
    auto z = StartwerteZustand();
    for (auto _ : state) {
        pegel::Simulationslauf(*z);
        benchmark::DoNotOptimize(z->PromilleVerlauf.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SimulationslaufGeprueft)->Unit(benchmark::kMicrosecond);

// The same arithmetic with no failure checks: the floor for the run.
void BM_SimulationslaufUngeprueft(benchmark::State &state)
{
    auto z = StartwerteZustand();
    for (auto _ : state) {
        pegel::intern::SimulationslaufUngeprueft(*z);
        benchmark::DoNotOptimize(z->PromilleVerlauf.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SimulationslaufUngeprueft)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return pegel::bench::BenchMain(argc, argv,
        {
            { "run_checked_vs_unchecked", "BM_SimulationslaufGeprueft", "BM_SimulationslaufUngeprueft" },
            { "festkomma_vs_snprintf", "BM_Festkomma", "BM_Snprintf" },
            { "erweitert_vs_x87", "BM_ErweitertSchritte", "BM_X87Schritte" },
            { "szene_svg_vs_run", "BM_SzeneSvg", "BM_SimulationslaufGeprueft" },
            // At most about 10 when shortening is linear in the name's length, about 100 when quadratic.
            { "kuerzen_300000_vs_30000_zeichen", "BM_Kuerzen/300000", "BM_Kuerzen/30000" },
        });
}
