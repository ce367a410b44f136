#include "bench/BenchMain.h"
#include "model/Simulationslauf.h"
#include "tests/Modellrechnung.h"
#include "werkstatt/Abendlauf.h"

namespace {

// Ten drinks of 100 g, one every two hours from 18:00: 900 g taken up are not gone in 48 hours, so
// the course runs all 28800 steps, through overlapping and empty stretches of inflow.
pegel::Szenario Zehn48Stunden()
{
    pegel::Szenario s;
    for (int i = 0; i < 10; ++i) {
        pegel::Getraenk g;
        g.Beginn = 18 * 60 + 120 * i;
        g.Dauer = 60 + 15 * (i % 3);
        g.Gramm = 100;
        s.Getraenke.push_back(g);
    }
    return s;
}

// The workshop's course with its inflow plan and the growing series, as the workshop computes it on
// every change.
void BM_Werkstatt48Stunden(benchmark::State &state)
{
    const pegel::Szenario s = Zehn48Stunden();
    if (!pegel::AbendBerechnen(s).Abgeschnitten) {
        state.SkipWithError("das Szenario endet vor 48 Stunden");
        return;
    }
    // As the main window's run fills the one model state again, the course is filled again.
    pegel::Abendverlauf v;
    for (auto _ : state) {
        pegel::AbendBerechnen(s, pegel::ZuflussplanBilden(s), v);
        benchmark::DoNotOptimize(v.Promille.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Werkstatt48Stunden)->Unit(benchmark::kMicrosecond);

// The main window's run of 9000 steps with its start values.
void BM_Hauptlauf(benchmark::State &state)
{
    auto z = pegel::test::Vorbereitet();
    pegel::Laufvorbereitung(*z);
    for (auto _ : state) {
        pegel::Simulationslauf(*z);
        benchmark::DoNotOptimize(z->PromilleVerlauf.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Hauptlauf)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // 28800 steps against 9000: 3.2 at the same cost per step.
    return pegel::bench::BenchMain(argc, argv, { { "werkstatt_48h_vs_run", "BM_Werkstatt48Stunden", "BM_Hauptlauf" } });
}
