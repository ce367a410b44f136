#include "bench/BenchMain.h"
#include "werkstatt/Abendlauf.h"
#include "werkstatt/Anpassung.h"

namespace {

// 100 g over two hours with twelve points of the course with other constants: the stomach's rate, the
// elimination and r are fitted from the start-up's constants.
pegel::Szenario MitZwoelfPunkten()
{
    pegel::Szenario wahr = pegel::StartSzenario();
    wahr.Modell.Resorbtionsrate = 0.046;
    wahr.Modell.AbbauGrammProStunde = 13;
    wahr.Modell.Fluessigkeitsfaktor = 0.6;
    for (int i = 0; i < 12; ++i)
        wahr.Messwerte.push_back({ 20 * 60 + 20 + 35 * i, 0, pegel::Messart::Blut });
    pegel::Szenario s = pegel::StartSzenario();
    for (const pegel::Messpunkt &p : pegel::MesspunkteBerechnen(wahr))
        s.Messwerte.push_back({ p.Messung.Uhrzeit, p.Modell, pegel::Messart::Blut });
    return s;
}

void BM_Anpassung3aus12(benchmark::State &state)
{
    const pegel::Szenario s = MitZwoelfPunkten();
    const std::vector<pegel::FreieKonstante> frei = { { pegel::Konstantenart::Magenentleerung, {}, {} },
        { pegel::Konstantenart::Abbau, {}, {} }, { pegel::Konstantenart::Fluessigkeitsfaktor, {}, {} } };
    std::int32_t laeufe = 0;
    for (auto _ : state) {
        const pegel::Anpassungsergebnis e = pegel::Anpassen(s, frei);
        if (!e.Wert) {
            state.SkipWithError(e.Meldung.c_str());
            return;
        }
        laeufe = e.Wert->Auswertungen;
        benchmark::DoNotOptimize(e.Wert->Konstanten.data());
    }
    state.counters["laeufe"] = laeufe;
}
BENCHMARK(BM_Anpassung3aus12)->Unit(benchmark::kMillisecond);

// One run of the same scenario's course, as the workshop computes it on every change.
void BM_Abendlauf(benchmark::State &state)
{
    const pegel::Szenario s = MitZwoelfPunkten();
    for (auto _ : state) {
        pegel::Abendverlauf v = pegel::AbendBerechnen(s);
        benchmark::DoNotOptimize(v.Promille.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Abendlauf)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The fit costs its runs of the model (steps and Jacobians) and little more.
    return pegel::bench::BenchMain(argc, argv, { { "anpassung_vs_run", "BM_Anpassung3aus12", "BM_Abendlauf" } });
}
