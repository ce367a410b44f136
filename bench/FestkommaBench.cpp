#include "output/Festkomma.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// 1024 samples of a course like the model's: a rise and a slow fall between 0 and 100, plus the
// small concentrations below 2, as the table and the data file format them.
const std::vector<double> &TypischeWerte()
{
    static const std::vector<double> werte = [] {
        std::vector<double> v;
        for (int i = 0; i < 512; ++i) {
            const double minute = i * 900.0 / 512;
            v.push_back(100.0 * (1 - std::exp(-minute / 40)) * std::exp(-minute / 300));
            v.push_back(1.4 * std::sin(minute / 900 * 3.14159265358979) * std::exp(-minute / 500));
        }
        return v;
    }();
    return werte;
}

void BM_Festkomma(benchmark::State &state)
{
    const std::vector<double> &werte = TypischeWerte();
    for (auto _ : state) {
        for (const double w : werte) {
            std::string text = pegel::Festkomma(w, 10, 2);
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(werte.size()));
}
BENCHMARK(BM_Festkomma);

void BM_Snprintf(benchmark::State &state)
{
    const std::vector<double> &werte = TypischeWerte();
    char text[64];
    for (auto _ : state) {
        for (const double w : werte) {
            std::snprintf(text, sizeof text, "%10.2f", w);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(werte.size()));
}
BENCHMARK(BM_Snprintf);

} // namespace
