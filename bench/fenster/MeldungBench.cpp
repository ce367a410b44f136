#include "bench/BenchMain.h"
#include "ui/Main.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Confirms every message box as soon as it is shown, so that a benchmark measures the time from
// the user's action until the box is on the screen: the handler, the conversion, the box's layout.
class Bestaetiger : public QObject {
public:
    Bestaetiger() { qApp->installEventFilter(this); }
    ~Bestaetiger() override { qApp->removeEventFilter(this); }
    int Gezeigt = 0;

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override
    {
        if (ereignis->type() == QEvent::Show)
            if (auto *box = qobject_cast<QMessageBox *>(objekt)) {
                ++Gezeigt;
                QMetaObject::invokeMethod(box, &QDialog::accept, Qt::QueuedConnection);
            }
        return false;
    }
};

const QString &MillionZiffern()
{
    static const QString ziffern(1000000, QLatin1Char('7'));
    return ziffern;
}

// "Berechnen" with a text in "Trinkdauer in Min." that is no whole number, until its box is shown.
void BerechnenMitEintrag(benchmark::State &state, const QString &eintrag)
{
    pegel::TForm1 form1;
    form1.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(eintrag);
    auto *berechnen = form1.findChild<QPushButton *>(QStringLiteral("Berechnen"));
    Bestaetiger bestaetiger;
    for (auto _ : state)
        berechnen->click();
    if (bestaetiger.Gezeigt != state.iterations())
        state.SkipWithError("a box was not shown");
}

void BM_BerechnenKurzerEintrag(benchmark::State &state)
{
    BerechnenMitEintrag(state, QStringLiteral("12a"));
}
BENCHMARK(BM_BerechnenKurzerEintrag)->Unit(benchmark::kMillisecond);

void BM_BerechnenMillionZiffern(benchmark::State &state)
{
    BerechnenMitEintrag(state, MillionZiffern());
}
BENCHMARK(BM_BerechnenMillionZiffern)->Unit(benchmark::kMillisecond);

// A million digits pasted over the text of "Gewicht in kg": the field takes them and its change
// handler shows its box. Setting the start text back is not measured.
void BM_GewichtMillionZiffernEinfuegen(benchmark::State &state)
{
    pegel::TForm1 form1;
    auto *edit3 = form1.findChild<QLineEdit *>(QStringLiteral("Edit3"));
    Bestaetiger bestaetiger;
    for (auto _ : state) {
        edit3->selectAll();
        edit3->insert(MillionZiffern());
        state.PauseTiming();
        edit3->setText(QStringLiteral("70"));
        state.ResumeTiming();
    }
    if (bestaetiger.Gezeigt != state.iterations())
        state.SkipWithError("a box was not shown");
}
BENCHMARK(BM_GewichtMillionZiffernEinfuegen)->Unit(benchmark::kMillisecond);

} // namespace
