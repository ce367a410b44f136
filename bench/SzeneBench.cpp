#include "bench/BenchMain.h"
#include "form/Formular.h"
#include "verlauf/SvgSchreiber.h"
#include "verlauf/Szene.h"
#include "verlauf/Szenenbau.h"

#include <string>

namespace {

// The chart's SVG of nine courses, as the chart window exports it at 1000 × 700 with every sample:
// the scene laid out, then written. The courses are made once, as "Berechnen" makes them.
void BM_SzeneSvg(benchmark::State &state)
{
    pegel::Formular form;
    form.FormCreate();
    pegel::Verlaufsvergleich vergleich;
    for (int i = 0; i < 9; ++i) {
        form.EingabeSetzen(pegel::Eingabe::Edit2, std::to_string(60 + 10 * i));
        form.BerechnenClick();
        vergleich.Aufnehmen(form.LetzteRechnung());
    }
    pegel::Szenenauftrag auftrag;
    auftrag.Kurven.assign(vergleich.Kurven().begin(), vergleich.Kurven().end());
    auftrag.Breite = 1000;
    auftrag.Hoehe = 700;
    auftrag.Art = pegel::Aufloesung::Voll;
    for (auto _ : state) {
        const std::string svg = pegel::SzeneAlsSvg(pegel::SzeneAnordnen(auftrag));
        benchmark::DoNotOptimize(svg.data());
    }
    if (auftrag.Kurven.size() != 9)
        state.SkipWithError("keine neun Verläufe");
}
BENCHMARK(BM_SzeneSvg)->Unit(benchmark::kMicrosecond);

// A name of state.range(0) characters shortened to the width of a chart's title: the time grows with
// the length as the name is measured once, not with its square.
void BM_Kuerzen(benchmark::State &state)
{
    std::string name;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        name += i % 3 == 2 ? "ä" : "N";
    for (auto _ : state) {
        const std::string kurz = pegel::Kuerzen(name, 600, 14, true, pegel::Schriftmass());
        benchmark::DoNotOptimize(kurz.data());
    }
}
BENCHMARK(BM_Kuerzen)->Arg(30000)->Arg(300000)->Unit(benchmark::kMicrosecond);

} // namespace
