#include "bench/BenchMain.h"
#include "ui/Main.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <stdexcept>

namespace {

// The main window with its chart window open and shown, after nine calculations: the last one
// and eight in the comparison. The inputs differ, so that each course is drawn where it lies.
std::unique_ptr<pegel::TForm1> MitVerlauf()
{
    auto form1 = std::make_unique<pegel::TForm1>();
    form1->VerlaufZeigen(nullptr);
    auto *berechnen = form1->findChild<QPushButton *>(QStringLiteral("Berechnen"));
    auto *menge = form1->findChild<QLineEdit *>(QStringLiteral("Edit2"));
    if (!berechnen || !menge)
        throw std::logic_error("Steuerelement fehlt");
    for (int i = 0; i < 9; ++i) {
        menge->setText(QString::number(60 + 10 * i));
        berechnen->click();
    }
    if (form1->Vergleich().Kurven().size() != 9)
        throw std::logic_error("kein voller Vergleich");
    QWidget &verlauf = form1->Verlauf()->Fenster();
    verlauf.resize(1000, 700);
    QApplication::processEvents();
    return form1;
}

// "Berechnen" clicked as a user clicks it, with the chart window open: the handler, the table's
// and the readouts' texts, and what the chart does at once. The chart is drawn later, when the
// event loop next runs, and is measured by itself below.
void BM_BerechnenMitVerlauf(benchmark::State &state)
{
    const auto form1 = MitVerlauf();
    auto *berechnen = form1->findChild<QPushButton *>(QStringLiteral("Berechnen"));
    for (auto _ : state) {
        berechnen->click();
        benchmark::DoNotOptimize(form1->Zustand().PromilleVerlauf.data());
    }
    if (form1->Vergleich().Kurven().size() != 9)
        state.SkipWithError("Vergleich nicht voll");
}
BENCHMARK(BM_BerechnenMitVerlauf)->Unit(benchmark::kMicrosecond);

// One full redraw of the chart window at 1000 × 700 with nine courses: every widget of the window,
// the chart with its axes, lines, curves, marks and legend, into an image of the window's size,
// as the screen's backing store receives it.
void BM_VerlaufZeichnen(benchmark::State &state)
{
    const auto form1 = MitVerlauf();
    QWidget &verlauf = form1->Verlauf()->Fenster();
    QImage bild(verlauf.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        verlauf.render(&bild);
        benchmark::DoNotOptimize(bild.constBits());
    }
    if (verlauf.size() != QSize(1000, 700))
        state.SkipWithError("Fenster nicht 1000 × 700");
}
BENCHMARK(BM_VerlaufZeichnen)->Unit(benchmark::kMillisecond);

// The same with the amounts M and B shown: 27 lines instead of 9.
void BM_VerlaufZeichnenMitMengen(benchmark::State &state)
{
    const auto form1 = MitVerlauf();
    QWidget &verlauf = form1->Verlauf()->Fenster();
    auto *mengen = verlauf.findChild<QCheckBox *>(QStringLiteral("MengenZeigen"));
    if (!mengen)
        throw std::logic_error("Steuerelement fehlt");
    mengen->setChecked(true);
    QImage bild(verlauf.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        verlauf.render(&bild);
        benchmark::DoNotOptimize(bild.constBits());
    }
}
BENCHMARK(BM_VerlaufZeichnenMitMengen)->Unit(benchmark::kMillisecond);

} // namespace
