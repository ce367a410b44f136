#include "bench/BenchMain.h"
#include "ui/Main.h"
#include "werkstatt/Szenariodatei.h"
#include "werkstatt/Werkstatt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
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

// Opening a file of 199 drinks in the shown workshop, after a file of one: the rows built, the course
// computed, and the window answering the next event. The time is that of one input that freezes
// the window; before the rows were built while hidden, every new widget laid out the grid anew.
void BM_WerkstattVieleGetraenkeOeffnen(benchmark::State &state)
{
    auto form1 = std::make_unique<pegel::TForm1>();
    form1->WerkstattZeigen(nullptr);
    pegel::Werkstattansicht &werkstatt = *form1->Werkstatt();
    const QString ordner = QDir::tempPath() + QStringLiteral("/pegel-bench-%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(ordner);
    const QString eins = ordner + QStringLiteral("/eins.pegel.json");
    const QString viele = ordner + QStringLiteral("/viele.pegel.json");
    pegel::Szenario s = pegel::StartSzenario();
    pegel::SzenarioSpeichern(s, QFile::encodeName(eins).toStdString());
    s.Getraenke.clear();
    for (std::int32_t i = 0; i < 199; ++i) {
        pegel::Getraenk g;
        g.Beginn = 18 * 60 + i * 10;
        g.Dauer = 5;
        g.Gramm = 2;
        s.Getraenke.push_back(g);
    }
    pegel::SzenarioSpeichern(s, QFile::encodeName(viele).toStdString());
    for (auto _ : state) {
        state.PauseTiming();
        werkstatt.Oeffnen(eins);
        QApplication::processEvents();
        state.ResumeTiming();
        werkstatt.Oeffnen(viele);
        QApplication::processEvents();
    }
    if (werkstatt.Logik().AnzahlGetraenke() != 199)
        state.SkipWithError("nicht geöffnet");
    QDir(ordner).removeRecursively();
}
BENCHMARK(BM_WerkstattVieleGetraenkeOeffnen)->Unit(benchmark::kMillisecond);

} // namespace
