#include "bench/BenchMain.h"
#include "model/Simulationslauf.h"
#include "tests/Modellrechnung.h"
#include "ui/Main.h"

#include <QApplication>

#include <memory>

namespace {

// "Berechnen" on the window with the start values: reading the fields, the run with its 600 cell
// texts, the readouts and the file name. The window is not shown, so nothing is painted.
void BM_BerechnenClick(benchmark::State &state)
{
    pegel::TForm1 form1;
    for (auto _ : state) {
        form1.BerechnenClick(nullptr);
        benchmark::DoNotOptimize(form1.Zustand().PromilleVerlauf.data());
    }
}
BENCHMARK(BM_BerechnenClick)->Unit(benchmark::kMicrosecond);

// The bare run with the same inputs, no row hook.
void BM_Simulationslauf(benchmark::State &state)
{
    auto z = pegel::test::Vorbereitet();
    pegel::Laufvorbereitung(*z);
    for (auto _ : state) {
        pegel::Simulationslauf(*z);
        benchmark::DoNotOptimize(z->PromilleVerlauf.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Simulationslauf)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The window needs an application; the offscreen platform needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication anwendung(qtArgc, argv);
    return pegel::bench::BenchMain(argc, argv,
        { { "berechnen_vs_run", "BM_BerechnenClick", "BM_Simulationslauf" },
            { "meldung_million_ziffern_vs_kurz", "BM_BerechnenMillionZiffern", "BM_BerechnenKurzerEintrag" },
            { "berechnen_mit_verlauf_vs_run", "BM_BerechnenMitVerlauf", "BM_Simulationslauf" },
            { "verlauf_zeichnen_vs_frame", "BM_VerlaufZeichnen", "", 1.0 / 60.0 },
            { "werkstatt_aenderung_vs_frame", "BM_WerkstattAenderung", "", 1.0 / 60.0 },
            { "werkstatt_199_getraenke_oeffnen_vs_100ms", "BM_WerkstattVieleGetraenkeOeffnen", "", 0.1 } });
}
