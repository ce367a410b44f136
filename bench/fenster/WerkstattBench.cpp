#include "bench/BenchMain.h"
#include "ui/Main.h"
#include "werkstatt/Werkstatt.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <stdexcept>

namespace {

// One changed value in the workshop as a user types it, with eight scenarios kept for comparison and
// the current one: the field's handler, the new course, the readouts, the table, and a full redraw of
// the window at 1200 × 800 with its chart, into an image of the window's size as the screen's backing
// store receives it. The weight alternates between two values, so that every change computes anew.
void BM_WerkstattAenderung(benchmark::State &state)
{
    auto form1 = std::make_unique<pegel::TForm1>();
    form1->WerkstattZeigen(nullptr);
    QWidget &fenster = form1->Werkstatt()->Fenster();
    fenster.resize(1200, 800);
    auto *gewicht
        = fenster.findChild<QLineEdit *>(QStringLiteral("Feld%1").arg(static_cast<int>(pegel::Werkstattfeld::Gewicht)));
    auto *name
        = fenster.findChild<QLineEdit *>(QStringLiteral("Feld%1").arg(static_cast<int>(pegel::Werkstattfeld::Name)));
    auto *behalten = fenster.findChild<QPushButton *>(QStringLiteral("Behalten"));
    if (!gewicht || !name || !behalten)
        throw std::logic_error("Steuerelement fehlt");
    for (int i = 0; i < 8; ++i) {
        const QString text = QString::number(60 + 5 * i);
        gewicht->setText(text);
        emit gewicht->textEdited(text);
        emit name->textEdited(QStringLiteral("Abend %1").arg(i));
        behalten->click();
    }
    QApplication::processEvents();
    QImage bild(fenster.size(), QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        const QString text = (++i % 2) ? QStringLiteral("71") : QStringLiteral("70");
        gewicht->setText(text);
        emit gewicht->textEdited(text);
        fenster.render(&bild);
        benchmark::DoNotOptimize(bild.constBits());
    }
    if (form1->Werkstatt()->Logik().AnzahlBehalten() + 1 != pegel::WerkstattVergleichPlaetze)
        state.SkipWithError("Vergleich nicht voll");
}
BENCHMARK(BM_WerkstattAenderung)->Unit(benchmark::kMillisecond);

} // namespace
