#include "output/Festkomma.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

// Festkomma's 80-bit steps alone, for the same values: scaling a value of 10 or more by a power of
// ten, then the digit number, q × 10^17 rounded to a whole number.
void BM_ErweitertSchritte(benchmark::State &state)
{
    const std::vector<double> &werte = TypischeWerte();
    for (auto _ : state) {
        for (const double w : werte) {
            pegel::Erweitert q(w);
            if (!(q < pegel::ZehnHoch(1)))
                q = q / pegel::ZehnHoch((q.BinaerExponent() * 1233) >> 12);
            benchmark::DoNotOptimize((q * pegel::ZehnHoch(17)).GanzzahlGerundet());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(werte.size()));
}
BENCHMARK(BM_ErweitertSchritte);

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
// The same steps on the x87 unit, as the program could compute them where it has one: what keeping
// the x87 would gain.
void BM_X87Schritte(benchmark::State &state)
{
    const std::vector<double> &werte = TypischeWerte();
    static const std::array<long double, 28> zehnHoch = [] {
        std::array<long double, 28> t {};
        long double p = 1.0L;
        for (long double &x : t) {
            x = p;
            p *= 10.0L;
        }
        return t;
    }();
    for (auto _ : state) {
        for (const double w : werte) {
            long double q = w;
            if (!(q < 10.0L)) {
                std::uint16_t vorzeichenUndExponent; // read from the stored value, as the x87 code did
                std::memcpy(&vorzeichenUndExponent, reinterpret_cast<const unsigned char *>(&q) + 8, 2);
                const int u = (vorzeichenUndExponent & 0x7FFF) - 16383;
                q = q / zehnHoch[static_cast<std::size_t>((u * 1233) >> 12)];
            }
            const long double summe = q * 1e17L + 0x1p63L;
            benchmark::DoNotOptimize(static_cast<std::uint64_t>(summe) - (std::uint64_t { 1 } << 63));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(werte.size()));
}
BENCHMARK(BM_X87Schritte);
#endif

} // namespace
