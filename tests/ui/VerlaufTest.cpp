/*
 * Tests the chart window by typing and clicking in the main window and then looking at what the
 * chart holds, shows, says and exports. Each test function starts with a fresh main window and no
 * chart; the helper Verlauf opens the chart on first use, before or after the calculations.
 * Results are read at three levels: the courses in Bild, the laid-out scene in
 * Verlauf().Gezeigt(), and the files that Exportieren writes. Courses are compared bit for bit
 * with a calculation by the core or with the form's kept calculations. Tests that send the mouse
 * to the drawing call the fixture's own Gezeigt first, because positions need a window shown and
 * drawn at its size.
 */
#include "Testhilfen.h"

#include "model/Auswertung.h"
#include "model/Sicherheitshinweis.h"
#include "output/Ergebnistexte.h"
#include "output/Festkomma.h"
#include "output/ZeitText.h"
#include "tests/Modellrechnung.h"
#include "ui/StringGrid.h"
#include "verlauf/Fensterplatz.h"
#include "verlauf/Mindestmass.h"
#include "verlauf/Szenenmaler.h"
#include "verlauf/Verlaufstexte.h"
#include "verlauf/Verlaufszeichnung.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

using namespace pegel;
using namespace pegel::test;

namespace {

// Turns a text with a decimal point into the chart's notation through the program's own function,
// so that "0.99" from the window is expected as "0,99".
QString Komma(QString text)
{
    return Q(Dezimalkomma(text.toStdString()));
}

// Compares the bytes, not the numbers: a difference in the last bit fails, and so does 0.0 against
// -0.0. Both pointers must lead to at least AnzahlWerte doubles.
bool GleicheDoubles(const double *a, const double *b)
{
    return std::memcmp(a, b, sizeof(double) * AnzahlWerte) == 0;
}

// Read as bytes, so that a byte order mark and the line ends stay visible to the checks. A file
// that cannot be opened gives the same empty array as an empty file.
QByteArray DateiInhalt(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The course as the core alone computes it.
std::unique_ptr<Modellzustand> Kernrechnung(const Eingaben &e)
{
    // The caller owns the state. A pointer taken from its arrays holds only as long as the state
    // does: to the end of the full expression where the result is not kept in a variable.
    return Berechnet(e);
}

// Reads the points of an SVG polyline: "0,5 1,7" gives (0, 5) and (1, 7). A piece that is not
// exactly two parts is left out, so a damaged course comes back with fewer points than AnzahlWerte
// and the export test does not count it.
std::vector<std::pair<double, double>> Polylinie(const QXmlStreamAttributes &attribute)
{
    std::vector<std::pair<double, double>> punkte;
    const QStringList paare
        = attribute.value(QStringLiteral("points")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &paar : paare) {
        const QStringList xy = paar.split(QLatin1Char(','));
        if (xy.size() == 2)
            punkte.emplace_back(xy[0].toDouble(), xy[1].toDouble());
    }
    return punkte;
}

} // namespace

// The inputs of a calculation, as typed into the window and as the core takes them.
struct Testeingabe {
    // The defaults are the values the window starts with, so that a plain Testeingabe {} types
    // them in again and changes no option.
    QString Trinkdauer = QStringLiteral("120");
    QString Alkoholmenge = QStringLiteral("100");
    QString Gewicht = QStringLiteral("70");
    bool Weiblich = false;
    const char *Magen = nullptr; // option to click, none: "leer"
    // Written by hand in the data rows, not derived from the texts above, so both must describe
    // the same inputs. The order is drinking time, alcohol, weight, true for male, the deficit in
    // per cent and true for the weight-dependent elimination rate. Tests that do not call
    // Kernrechnung leave it empty in their own rows.
    Eingaben Kern;
};
// Lets QTest carry the type in a data column, which goes through QVariant. The macro must stand
// outside any namespace.
Q_DECLARE_METATYPE(Testeingabe)
Q_DECLARE_METATYPE(pegel::CsvForm)

class VerlaufTest : public Fenstertest {
    Q_OBJECT

    Verlaufsansicht &Verlauf()
    {
        // Opens the chart on the first call; later calls return the one that exists. A test about
        // the state before opening must ask F->Form().Verlauf() itself, because this helper would
        // create what it looks for.
        if (!F->Form().Verlauf())
            F->Form().VerlaufZeigen(nullptr);
        return *F->Form().Verlauf();
    }
    template <class T> T *V(const char *name)
    {
        // Searches by name and by type, so a control of another type counts as not found. qFatal
        // then ends the run, which lets callers use the result unchecked.
        auto *w = Verlauf().Fenster().findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("Kein Steuerelement %s im Verlaufsfenster", name);
        return w;
    }
    QStringList Namen()
    {
        QStringList namen;
        // Oldest course first, the last calculation at the end. A course hidden through the legend
        // is missing here.
        for (const Kurvenbild &k : Verlauf().Bild().Kurven)
            namen << k.Name;
        return namen;
    }
    QString Status() { return V<QLabel>("Statuszeile")->text(); }
    // The calculations the form keeps, in order of calculation: back() is the last one, and of
    // two, [1] is newer than [0].
    const std::deque<Vergleichskurve> &Kurven() { return F->Form().Vergleich().Kurven(); }
    // Presses and releases the left button at the two places, moving between them.
    void Ziehen(QWidget *w, QPointF von, QPointF bis)
    {
        // Each event names the button that caused it and the buttons held after it. A move has no
        // causing button but still holds the left one; the release is caused by the left one and
        // holds none. sendEvent delivers at once, so the effect can be checked on the next line.
        const auto senden = [&](QEvent::Type art, QPointF ort, Qt::MouseButton knopf, Qt::MouseButtons knoepfe) {
            QMouseEvent e(art, ort, w->mapToGlobal(ort), knopf, knoepfe, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        };
        senden(QEvent::MouseButtonPress, von, Qt::LeftButton, Qt::LeftButton);
        senden(QEvent::MouseMove, (von + bis) / 2, Qt::NoButton, Qt::LeftButton);
        senden(QEvent::MouseMove, bis, Qt::NoButton, Qt::LeftButton);
        senden(QEvent::MouseButtonRelease, bis, Qt::LeftButton, Qt::NoButton);
    }

    void Rechnen(const Testeingabe &e)
    {
        // The fields are replaced, but the options are only ever switched on: with Weiblich false
        // or Magen null the choice stands as it was. In a fresh window these are the start values;
        // after a call with Weiblich true, a second call with false would still calculate for a
        // woman.
        F->Eingeben("Edit1", e.Trinkdauer);
        F->Eingeben("Edit2", e.Alkoholmenge);
        F->Eingeben("Edit3", e.Gewicht);
        if (e.Weiblich)
            F->Klick("TRBweiblich");
        if (e.Magen)
            F->Klick(e.Magen);
        F->Klick("Berechnen");
    }

    // The chart window shown at its size, drawn once.
    QWidget &Gezeigt()
    {
        // Not to be confused with Verlauf().Gezeigt(), which is the scene. repaint draws at once
        // instead of at the next turn of the event loop, so the scene is there when this returns.
        // If the window does not appear in time there is only a warning, and the test goes on.
        QWidget &fenster = Verlauf().Fenster();
        Verlauf().Zeigen();
        if (!QTest::qWaitForWindowExposed(&fenster))
            qWarning("Das Verlaufsfenster wurde nicht sichtbar");
        V<QWidget>("Verlaufsflaeche")->repaint();
        return fenster;
    }

private slots:
    // "Verlauf zeigen" in the context menus of the table and of the results opens one chart window,
    // beside the main window and not modal; asked for again, it comes back to the front.
    void verlaufZeigen_data()
    {
        // The entries in the order of the menu with their "&" marks, as MenueWaehlen returns them.
        // The whole list is compared, so an entry added to a menu has to be added here as well.
        QTest::addColumn<QString>("ziel");
        QTest::addColumn<QStringList>("eintraege");
        QTest::newRow("StringGrid1") << QStringLiteral("StringGrid1")
                                     << QStringList { QStringLiteral("&Kopieren"), QStringLiteral("&Alles auswählen"),
                                            QStringLiteral("&Verlauf zeigen"), QStringLiteral("&Werkstatt öffnen") };
        QTest::newRow("Ergebnisse") << QStringLiteral(
            "Ergebnisse") << QStringList { QStringLiteral("&Verlauf zeigen"), QStringLiteral("&Werkstatt öffnen") };
    }

    void verlaufZeigen()
    {
        QFETCH(QString, ziel);
        QFETCH(QStringList, eintraege);
        QVERIFY(!F->Form().Verlauf());
        // The table gets its context menu events at its viewport, so the event and its position
        // must refer to that. The tooltip belongs to the control itself, which is why it is asked
        // for again by name below.
        QWidget *w = F->W(qPrintable(ziel));
        if (auto *tabelle = qobject_cast<TStringGrid *>(w))
            w = tabelle->viewport();
        // The tooltip names what the context menu offers.
        const QString tipp = F->W(qPrintable(ziel))->toolTip();
        QVERIFY2(tipp.startsWith(QStringLiteral("Rechtsklick: ")), qPrintable(tipp));
        // Each entry is a copy because remove changes it in place: "&Alles auswählen" is looked
        // for as "Alles auswählen".
        for (QString eintrag : eintraege)
            QVERIFY2(tipp.contains(eintrag.remove(QLatin1Char('&'))), qPrintable(tipp));
        QCOMPARE(MenueWaehlen(w, QPoint(30, 30), Qt::Key_V), eintraege);

        QVERIFY(F->Form().Verlauf());
        QWidget &fenster = F->Form().Verlauf()->Fenster();
        QVERIFY(fenster.isVisible());
        QVERIFY(fenster.isWindow());
        // A window without a parent is not tied to the main window and does not have to stay above
        // it.
        QVERIFY(!fenster.parentWidget());
        QVERIFY(!fenster.isModal());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(fenster.windowTitle(), QStringLiteral("Der Pegelrechner – Verlauf"));
        QVERIFY(fenster.minimumSize().width() < fenster.maximumSize().width()); // resizable
        // Beside the main window where there is room, at 1000 × 700 or what of it the screen has;
        // wholly on the screen.
        const QRect schirm = fenster.screen()->availableGeometry();
        const QRect haupt = F->Form().frameGeometry();
        // What the title bar and borders add to the content. VerlaufPlatz works with outer sizes,
        // so this is added to the scaled 1000 × 700: at a factor of 1.5 it is asked for 1500 ×
        // 1050 plus the frame.
        const QSize rahmen = fenster.frameGeometry().size() - fenster.geometry().size();
        const Fensterrechteck platz = VerlaufPlatz({ haupt.x(), haupt.y(), haupt.width(), haupt.height() },
            { schirm.x(), schirm.y(), schirm.width(), schirm.height() },
            qRound(1000 * F->Form().Massstab()) + rahmen.width(), qRound(700 * F->Form().Massstab()) + rahmen.height());
        QCOMPARE(fenster.frameGeometry(), QRect(platz.X, platz.Y, platz.Breite, platz.Hoehe));
        QVERIFY(schirm.contains(fenster.frameGeometry()));
        // Without this attribute an open chart does not keep the application running once the main
        // window is closed.
        QVERIFY(!fenster.testAttribute(Qt::WA_QuitOnClose));
        QCOMPARE(Status(),
            QStringLiteral("Noch keine vollständige Rechnung: „Berechnen“ im Hauptfenster zeichnet hier den Verlauf."));

        // The main window keeps taking input while the chart is open.
        F->Klick("Berechnen");
        QCOMPARE(Verlauf().Bild().Kurven.size(), std::size_t { 1 });

        // Closed, minimised or not: asked for again, the same window comes back, where and as large
        // as the user left it.
        const QRect gewaehlt(schirm.x() + 20, schirm.y() + 10, MindestBreite + 60, MindestHoehe + 90);
        fenster.setGeometry(gewaehlt);
        fenster.close();
        QVERIFY(!fenster.isVisible());
        // Closed and then minimised, the window needs both states undone by the one menu entry:
        // visible again and no longer an icon.
        fenster.showMinimized();
        QCOMPARE(MenueWaehlen(w, QPoint(30, 30), Qt::Key_V), eintraege);
        // The addresses are compared: it has to be the same window object, not a new one that
        // looks alike.
        QCOMPARE(&F->Form().Verlauf()->Fenster(), &fenster);
        QVERIFY(fenster.isVisible());
        QVERIFY(!(fenster.windowState() & Qt::WindowMinimized));
        QCOMPARE(Verlauf().Bild().Kurven.size(), std::size_t { 1 });
        fenster.close();
        QCOMPARE(MenueWaehlen(w, QPoint(30, 30), Qt::Key_V), eintraege);
        QCOMPARE(fenster.geometry(), gewaehlt);
    }

    // After "Berechnen" the chart's course is the model's series, every double, and the same as the
    // core alone computes; it is a copy that a later calculation does not touch.
    void kurveIstDasModell_data()
    {
        // Each row gives the inputs twice, as text for the window and as numbers for the core, so
        // the test also checks that the window reads its fields and options correctly.
        QTest::addColumn<Testeingabe>("eingabe");
        QTest::newRow("Startwerte") << Testeingabe {};
        // The option for a stomach three quarters full stands for a deficit of 25 per cent in the
        // core's inputs, and the false before it for female.
        Testeingabe weiblich { QStringLiteral("90"), QStringLiteral("50"), QStringLiteral("80"), true, "TRBdreiviertel",
            { 90, 50, 80, false, 25, true } };
        QTest::newRow("90 Min., 50 g, 80 kg, weiblich, 3/4") << weiblich;
        // 900 minutes are the full 15 hours of the course, so drinking ends on its last minute.
        QTest::newRow("Trinkdauer 900") << Testeingabe { QStringLiteral("900"), QStringLiteral("100"),
            QStringLiteral("70"), false, nullptr, { 900, 100, 70, true, 10, true } };
    }

    void kurveIstDasModell()
    {
        QFETCH(Testeingabe, eingabe);
        // The chart is open before the calculation, so the new course has to reach a window that
        // is already showing.
        Gezeigt();
        Rechnen(eingabe);
        const Verlaufsbild &bild = Verlauf().Bild();
        QCOMPARE(bild.Kurven.size(), std::size_t { 1 });
        const Kurvenbild &k = bild.Kurven[0];
        QVERIFY(k.Aktuell);
        QVERIFY(GleicheDoubles(k.Promille, F->Z().PromilleVerlauf.data()));
        QVERIFY(GleicheDoubles(k.Magen, F->Z().MagenVerlauf.data()));
        QVERIFY(GleicheDoubles(k.Blut, F->Z().BlutVerlauf.data()));
        const auto kern = Kernrechnung(eingabe.Kern);
        QVERIFY(GleicheDoubles(k.Promille, kern->PromilleVerlauf.data()));
        QVERIFY(GleicheDoubles(k.Magen, kern->MagenVerlauf.data()));
        QVERIFY(GleicheDoubles(k.Blut, kern->BlutVerlauf.data()));
        // Equal values at different addresses: the chart must not point into the form's state,
        // which the next calculation overwrites.
        QVERIFY(k.Promille != F->Z().PromilleVerlauf.data());
        // The course's name is the data file's name without its last four characters, the ending,
        // followed by how the elimination rate is set.
        QCOMPARE(k.Name, Q(F->Z().DatenDateiName).chopped(4) + QStringLiteral(" · my gewichtsabhängig"));
        QCOMPARE(
            Status(), QStringLiteral("Berechnet: %1; kein früherer Verlauf zum Vergleich (höchstens 8).").arg(k.Name));
    }

    // Aufg. 1, 2a, 2b and 2c, each with "Berechnen": four courses, named by their inputs and how the
    // elimination rate is set, each the core's course for its inputs; "Vergleich leeren" keeps the last.
    void vergleichDerAufgaben()
    {
        Gezeigt();
        // Typed once, and yet 90 stands in all four names below: the buttons of the tasks have to
        // leave the weight alone.
        F->Eingeben("Edit3", QStringLiteral("90"));
        // Only the first step has a constant elimination rate and only the last a deficit, 20 per
        // cent for the half-full stomach. The first two steps differ in nothing but the rate, so
        // their names are told apart by the ending alone.
        const struct {
            const char *Knopf;
            bool Weiblich;
            const char *Magen;
            Eingaben Kern;
            const char *Name;
        } schritte[] = {
            { "Aufgabe1", false, nullptr, { 120, 100, 90, true, 0, false }, "GWTR-90-100-120-0-m · my konstant" },
            { "Aufgabe2a", false, nullptr, { 120, 100, 90, true, 0, true },
                "GWTR-90-100-120-0-m · my gewichtsabhängig" },
            { "Aufgabe2b", true, nullptr, { 120, 100, 90, false, 0, true },
                "GWTR-90-100-120-0-w · my gewichtsabhängig" },
            { "Aufgabe2c", true, "TRBhalb", { 120, 100, 90, false, 20, true },
                "GWTR-90-100-120-20-w · my gewichtsabhängig" },
        };
        QStringList erwartet;
        for (const auto &schritt : schritte) {
            F->Klick(schritt.Knopf);
            if (schritt.Weiblich)
                F->Klick("TRBweiblich");
            if (schritt.Magen)
                F->Klick(schritt.Magen);
            F->Klick("Berechnen");
            erwartet << QString::fromUtf8(schritt.Name);
            // Compared after each step, so that a course lost, doubled or out of order shows at
            // the calculation that caused it.
            QCOMPARE(Namen(), erwartet);
        }
        const Verlaufsbild &bild = Verlauf().Bild();
        for (std::size_t i = 0; i < bild.Kurven.size(); ++i) {
            // Exactly one course is marked as current, the last: with four courses, index 3.
            QCOMPARE(bild.Kurven[i].Aktuell, i + 1 == bild.Kurven.size());
            QVERIFY2(GleicheDoubles(bild.Kurven[i].Promille, Kernrechnung(schritte[i].Kern)->PromilleVerlauf.data()),
                schritte[i].Name);
            // Each course is compared with all before it, which covers every pair once.
            for (std::size_t j = 0; j < i; ++j)
                QVERIFY(bild.Kurven[i].Farbe != bild.Kurven[j].Farbe);
        }
        // The title describes the last calculation alone; the earlier ones appear by name in the
        // legend.
        QCOMPARE(Q(Verlauf().Gezeigt().Titel),
            QStringLiteral("Blutalkoholverlauf: 90 kg, weiblich, 100 g Alkohol in 120 Min., Resorbtionsdefizit 20 %"));
        QCOMPARE(Status(),
            QStringLiteral("Berechnet: GWTR-90-100-120-20-w · my gewichtsabhängig; 3 frühere Verläufe zum Vergleich "
                           "(höchstens 8)."));

        // The legend as drawn, read from the exported picture.
        const QString svg = Platz->Datei(QStringLiteral("vergleich.svg"));
        QCOMPARE(Verlauf().Exportieren(svg, CsvForm::International), QString());
        const QString inhalt = QString::fromUtf8(DateiInhalt(svg));
        // The ">" and "</text>" around the name make it the whole content of a text element. The
        // current course carries an addition, and the loop below expects the earlier ones without
        // any.
        QVERIFY(
            inhalt.contains(QStringLiteral(">GWTR-90-100-120-20-w · my gewichtsabhängig (zuletzt berechnet)</text>")));
        for (int i = 0; i < 3; ++i)
            QVERIFY2(inhalt.contains(QStringLiteral(">%1</text>").arg(erwartet[i])), qPrintable(erwartet[i]));

        auto *leeren = V<QPushButton>("VergleichLeeren");
        QCOMPARE(leeren->text(), QStringLiteral("Vergleich &leeren"));
        QVERIFY(leeren->isEnabled());
        QTest::mouseClick(leeren, Qt::LeftButton);
        // Clearing keeps the last calculation in the chart and in the form's list. With nothing
        // earlier left there is nothing to clear, so the button is disabled again.
        QCOMPARE(Namen(), QStringList { erwartet.last() });
        QCOMPARE(Kurven().size(), std::size_t { 1 });
        QVERIFY(!leeren->isEnabled());
        // The course left over is still that of the fourth task, every double: clearing must not
        // move another one's values into its place.
        QVERIFY(GleicheDoubles(
            Verlauf().Bild().Kurven[0].Promille, Kernrechnung(schritte[3].Kern)->PromilleVerlauf.data()));
        F->Klick("Berechnen");
        QCOMPARE(Namen().size(), 1); // the same inputs: refreshed
        F->Eingeben("Edit3", QStringLiteral("91"));
        F->Klick("Berechnen");
        QCOMPARE(Namen().size(), 2);
    }

    // The comparison keeps the 8 calculations before the last one, and each course its colour.
    void hoechstensAchtFruehere()
    {
        std::vector<int> farben;
        // Eleven calculations with 60, 70 and so on up to 160 g, three more than the comparison
        // keeps beside the last one minus one: the first two have to drop out.
        for (int i = 0; i < 11; ++i) {
            F->Eingeben("Edit2", QString::number(60 + 10 * i));
            F->Klick("Berechnen");
        }
        QStringList erwartet;
        // Starts at i = 2, which is 80 g, and ends at 160 g: nine names, the eight earlier courses
        // and the last.
        for (int i = 2; i < 11; ++i)
            erwartet << QStringLiteral("GWTR-70-%1-120-10-m · my gewichtsabhängig").arg(60 + 10 * i);
        QCOMPARE(Namen(), erwartet);
        QList<int> gesehen;
        for (const Kurvenbild &k : Verlauf().Bild().Kurven) {
            QVERIFY(!gesehen.contains(k.Farbe));
            gesehen << k.Farbe;
        }
        // "Berechnen" again with the same inputs and model only refreshes the last course.
        const int letzte = Verlauf().Bild().Kurven.back().Farbe;
        // The number of the calculation rises even where the course is only refreshed. This shows
        // that the button did calculate again and that the refreshed entry holds the new
        // calculation, not the old one.
        const std::uint64_t nummer = F->Form().Logik().LetzteRechnung()->Nummer;
        F->Klick("Berechnen");
        QCOMPARE(Namen(), erwartet);
        QCOMPARE(Verlauf().Bild().Kurven.back().Farbe, letzte);
        QCOMPARE(Kurven().back().Berechnung->Nummer, nummer + 1);
        // A new course moves it down, with its colour.
        F->Eingeben("Edit2", QStringLiteral("170"));
        F->Klick("Berechnen");
        // The nine courses have indexes 0 to 8. With 170 g added at the end, 80 g falls out at the
        // front and the course of 160 g moves from 8 to 7.
        QCOMPARE(Verlauf().Bild().Kurven[7].Farbe, letzte);
    }

    // A calculation that fails leaves the chart as it was, every double, and its status line says so.
    void fehlgeschlageneRechnung_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung");
        // Three kinds of failure: a division by zero, an invalid operation and a text that is no
        // number. All of them must leave the chart alone and quote their own message in the status
        // line.
        QTest::newRow("Trinkdauer 0") << "Edit1"
                                      << "0" << QStringLiteral("Gleitkommadivision durch Null.");
        QTest::newRow("Gewicht 0") << "Edit3"
                                   << "0" << QStringLiteral("Ungültige Gleitkommaoperation.");
        QTest::newRow("Alkoholmenge abc") << "Edit2"
                                          << "abc" << QStringLiteral("'abc' ist kein gültiger Integerwert.");
    }

    void fehlgeschlageneRechnung()
    {
        QFETCH(QString, feld);
        QFETCH(QString, text);
        QFETCH(QString, meldung);
        Gezeigt();
        // Two calculations, so that the check covers an earlier course as well as the current one.
        F->Klick("Berechnen");
        F->Eingeben("Edit2", QStringLiteral("150"));
        F->Klick("Berechnen");
        const QStringList namen = Namen();
        // Copies of the values. Keeping the pointers from Bild would compare the memory with
        // itself and miss any change.
        std::vector<std::vector<double>> vorher;
        for (const Kurvenbild &k : Verlauf().Bild().Kurven)
            for (const double *reihe : { k.Promille, k.Magen, k.Blut })
                vorher.emplace_back(reihe, reihe + AnzahlWerte);

        F->Eingeben(qPrintable(feld), text);
        Waechter->Abholen(); // what typing the weight reported already
        F->Klick("Berechnen");
        QCOMPARE(Meldungstexte(Waechter->Abholen()), QStringList { meldung });
        QCOMPARE(Namen(), namen);
        // Runs through the saved series in the order in which they were stored: for each course P,
        // then M, then B.
        std::size_t n = 0;
        for (const Kurvenbild &k : Verlauf().Bild().Kurven)
            for (const double *reihe : { k.Promille, k.Magen, k.Blut })
                QVERIFY(GleicheDoubles(reihe, vorher[n++].data()));
        QCOMPARE(Status(),
            QStringLiteral("Die letzte Rechnung ist gescheitert („%1“); gezeigt wird weiter die Rechnung davor, %2.")
                .arg(meldung, namen.last()));

        // The start value for the field in question. For Edit2 this gives the first calculation
        // again, with 100 g; for Edit1 and Edit3 the amount is still 150 g, which gives the
        // second. Both are in the comparison already, so the number of courses stays at 2.
        const QString gut = feld == QLatin1String("Edit1") ? QStringLiteral("120")
            : feld == QLatin1String("Edit2")               ? QStringLiteral("100")
                                                           : QStringLiteral("70");
        F->Eingeben(qPrintable(feld), gut);
        F->Klick("Berechnen");
        QCOMPARE(Namen().size(), 2); // the inputs of a course kept: that one, refreshed
        // 90 g was not calculated before, so this one is added as the third course.
        F->Eingeben("Edit2", QStringLiteral("90"));
        F->Klick("Berechnen");
        QCOMPARE(Namen().size(), 3);
        QVERIFY(Status().startsWith(QStringLiteral("Berechnet: ")));
    }

    // The marks sit on the course at the readouts, labelled with the window's own texts in decimal
    // commas; a readout without a sample, or a limit the course never reaches, has none, and the
    // legend says why.
    void markenWieAnzeigen_data()
    {
        // The second column is the number of marks that have to be missing out of four. The
        // maximum exists for any course, so at most three can be.
        QTest::addColumn<Testeingabe>("eingabe");
        QTest::addColumn<int>("ohneMarke");
        QTest::newRow("Startwerte") << Testeingabe {} << 0;
        // With 300 g the course is still above both limits at the end of the 15 hours, so the two
        // marks for falling below them are missing.
        QTest::newRow("Trinkdauer 900, 300 g") << Testeingabe { QStringLiteral("900"), QStringLiteral("300"),
            QStringLiteral("70"), false, nullptr, { 900, 300, 70, true, 10, true } }
                                               << 2;
        // Drinking would end after the 900 minutes of the course, so there is no sample at its
        // end. Together with the two limits that makes three missing marks.
        QTest::newRow("Trinkdauer 960") << Testeingabe { QStringLiteral("960"), QStringLiteral("100"),
            QStringLiteral("70"), false, nullptr, { 960, 100, 70, true, 10, true } }
                                        << 3;
        // A course of zeros reaches neither limit. The end of drinking and the maximum still get
        // their marks.
        QTest::newRow("Alkoholmenge 0") << Testeingabe { QStringLiteral("120"), QStringLiteral("0"),
            QStringLiteral("70"), false, nullptr, { 120, 0, 70, true, 10, true } }
                                        << 2;
        // The course stays below 0,29 ‰ but does rise above 0,005 ‰, so only the mark for the
        // first limit is missing.
        QTest::newRow("ein kleines Bier") << Testeingabe { QStringLiteral("15"), QStringLiteral("19"),
            QStringLiteral("70"), false, nullptr, { 15, 19, 70, true, 10, true } }
                                          << 1;
    }

    void markenWieAnzeigen()
    {
        QFETCH(Testeingabe, eingabe);
        QFETCH(int, ohneMarke);
        Rechnen(eingabe);
        const auto kern = Kernrechnung(eingabe.Kern);
        // Minutes and values come from the core's own calculation; only the label texts are taken
        // from the window.
        const Auswertung a = Auswerten(*kern);
        // The window's texts have blanks for alignment and a decimal point; the labels have
        // neither.
        const auto ohne = [](const QString &t) { return Komma(t.trimmed()); };
        struct Erwartet {
            std::optional<int> Minute;
            QString Text;
            QString Fehlt;
        };
        // Gives either the minute of the mark or the reason why there is none. The peak is tested
        // first: a course that stays below the limit counts as never reaching it, whatever the
        // minute says. With 0 g, Pmax is 0 and below 0.005, which gives the text with "nie".
        const auto grenze = [&](std::optional<std::int32_t> minute, double wert, const QString &nie,
                                const QString &nichtUnter) -> std::pair<std::optional<int>, QString> {
            if (a.Pmax < wert)
                return { std::nullopt, nie };
            if (!minute)
                return { std::nullopt, nichtUnter };
            return { *minute, {} };
        };
        const auto fahren = grenze(a.T029, 0.29,
            QStringLiteral("Fahrtüchtigkeit: keine Marke, der Verlauf erreicht 0,29 ‰ nie (Anzeige „%1“)")
                .arg(F->Text("LT029").trimmed()),
            QStringLiteral("Fahrtüchtigkeit: keine Marke, bis 15 : 00 nicht unter 0,29 ‰ (Anzeige „> 15 : 00“)"));
        // The limit is 0,005 ‰, below which two decimals show 0,00. That is why the mark is
        // labelled 0,00 ‰ while the reason for a missing one names 0,005 ‰.
        const auto nuechtern = grenze(a.T000, 0.005,
            QStringLiteral("Ernüchterung: keine Marke, der Verlauf erreicht 0,005 ‰ nie (Anzeige „%1“)")
                .arg(F->Text("LT000").trimmed()),
            QStringLiteral("Ernüchterung: keine Marke, bis 15 : 00 nicht unter 0,005 ‰ (Anzeige „> 15 : 00“)"));
        // In the order in which the scene lists its marks; the loop below relies on it. Fehlt is
        // read only where Minute is empty, so the maximum needs no text.
        const Erwartet erwartet[] = {
            { a.PEnde ? std::optional<int>(a.TEnde) : std::nullopt,
                QStringLiteral("Trinkende %1 · %2 ‰").arg(ohne(F->Text("LTEnde")), ohne(F->Text("LPEnde"))),
                QStringLiteral("(Anzeige „----“)") },
            { a.Tmax,
                QStringLiteral("max. Blutalkoholkonzentration %1 · %2 ‰")
                    .arg(ohne(F->Text("LTmax")), ohne(F->Text("LPmax"))),
                {} },
            { fahren.first, QStringLiteral("Fahrtüchtigkeit %1 · 0,29 ‰").arg(ohne(F->Text("LT029"))), fahren.second },
            { nuechtern.first, QStringLiteral("Ernüchterung %1 · 0,00 ‰").arg(ohne(F->Text("LT000"))),
                nuechtern.second },
        };
        const Szene &szene = Verlauf().Gezeigt();
        // The reasons, then the safety note.
        QCOMPARE(static_cast<int>(szene.Hinweise.size()), ohneMarke + 1);
        // Advances only for marks that must exist, so that after a missing one the next expected
        // mark is still compared with the right place in the scene.
        std::size_t marke = 0;
        for (const Erwartet &e : erwartet) {
            if (!e.Minute) {
                QVERIFY2(std::any_of(szene.Hinweise.begin(), szene.Hinweise.end(),
                             [&](const std::string &h) { return Q(h).contains(e.Fehlt); }),
                    qPrintable(e.Fehlt));
                continue;
            }
            QVERIFY(marke < szene.Marken.size());
            const Szene::Markenplatz &m = szene.Marken[marke++];
            QCOMPARE(Q(m.Text), e.Text);
            QCOMPARE(m.Ort.X, szene.X(*e.Minute));
            // There are ten samples to a minute: the end of drinking at minute 120 lies at index
            // 1200. The height comes from the sample itself, not from the rounded text.
            QCOMPARE(m.Ort.Y, szene.Y(kern->PromilleVerlauf[static_cast<std::size_t>(10 * *e.Minute)]));
        }
        // No mark may be left that nothing above expected.
        QCOMPARE(marke, szene.Marken.size());
    }

    // Ctrl+C copies the selected cells as tab-separated lines without their blanks, several cells
    // with the captions above and the time in front, as plain text and as an HTML table whose
    // numbers carry their values; the numbers with the decimal separator of the user's settings.
    void kopieren_data()
    {
        QTest::addColumn<QRect>("auswahl"); // grid columns and rows
        QTest::addColumn<QLocale>("sprache");
        const QLocale deutsch(QLocale::German, QLocale::Germany), englisch(QLocale::English, QLocale::UnitedStates);
        // A QRect made from two points includes both: (1, 1) to (2, 3) is two columns wide and
        // three rows high. The coordinates count as the grid does, with the time in column 0 and
        // the captions in row 0.
        QTest::newRow("Rechteck M bis B, Zeilen 1 bis 3, deutsch") << QRect(QPoint(1, 1), QPoint(2, 3)) << deutsch;
        QTest::newRow("Rechteck M bis B, Zeilen 1 bis 3, englisch") << QRect(QPoint(1, 1), QPoint(2, 3)) << englisch;
        QTest::newRow("eine Zelle, deutsch") << QRect(QPoint(3, 20), QPoint(3, 20)) << deutsch;
        // A whole column has 150 data rows. The last row of this table stops one short of that, so
        // that both the full and the nearly full column are covered.
        QTest::newRow("Spalte P ganz, englisch") << QRect(QPoint(3, 1), QPoint(3, 150)) << englisch;
        QTest::newRow("Spalten M bis P ganz, deutsch") << QRect(QPoint(1, 1), QPoint(3, 150)) << deutsch;
        QTest::newRow("Spalte B ohne letzte Zeile, englisch") << QRect(QPoint(2, 1), QPoint(2, 149)) << englisch;
    }

    void kopieren()
    {
        QFETCH(QRect, auswahl);
        QFETCH(QLocale, sprache);
        const QLocale vorher;
        // The default locale holds for the whole process. The guard below puts the old one back
        // even where a failed check leaves the function early, so that later tests do not run with
        // this one.
        QLocale::setDefault(sprache);
        const auto zurueck = qScopeGuard([&] { QLocale::setDefault(vorher); });
        const QChar dezimal = sprache.language() == QLocale::German ? QLatin1Char(',') : QLatin1Char('.');
        F->Klick("Berechnen");
        auto *tabelle = F->S<TStringGrid>("StringGrid1");
        // The model holds the data cells alone, without captions and times, so its indexes are one
        // lower than the grid's: column 3, row 20 of the grid is row 19, column 2 of the model.
        tabelle->selectionModel()->select(QItemSelection(tabelle->model()->index(auswahl.top() - 1, auswahl.left() - 1),
                                              tabelle->model()->index(auswahl.bottom() - 1, auswahl.right() - 1)),
            QItemSelectionModel::ClearAndSelect);
        // A single cell is copied bare, without its caption and its time; this decides all the
        // differences below.
        const bool eineZelle = auswahl.width() == 1 && auswahl.height() == 1;
        QString erwartet;
        int zahlen = 0;
        QList<int> reihen;
        if (!eineZelle)
            reihen << 0; // the captions
        for (int zeile = auswahl.top(); zeile <= auswahl.bottom(); ++zeile)
            reihen << zeile;
        for (int zeile : reihen) {
            QStringList zellen;
            if (!eineZelle)
                zellen << F->Zelle(0, zeile).trimmed();
            for (int spalte = auswahl.left(); spalte <= auswahl.right(); ++spalte)
                zellen << F->Zelle(spalte, zeile).trimmed();
            // Counts the cells that must carry a value, the time included: for columns M to B and
            // rows 1 to 3 that is 3 rows of 3 cells, so 9. The captions are no numbers.
            if (zeile > 0)
                zahlen += static_cast<int>(zellen.size());
            erwartet += zellen.join(QLatin1Char('\t')).replace(QLatin1Char('.'), dezimal) + QLatin1Char('\n');
        }
        // Written out once, because the text above is built from the cells of the same window and
        // would follow any change in them.
        if (auswahl == QRect(QPoint(1, 1), QPoint(2, 3))) // rows 1 to 3 of the start values
            QCOMPARE(erwartet,
                QStringLiteral("Zeit\tM\tB\n0.10\t4.20\t0.27\n0.20\t7.86\t1.00\n0.30\t11.04\t2.07\n")
                    .replace(QLatin1Char('.'), dezimal));

        const auto pruefen = [&] {
            const QMimeData *daten = QApplication::clipboard()->mimeData();
            QVERIFY(daten);
            QCOMPARE(daten->text(), erwartet);
            QVERIFY(daten->hasHtml());
            // Every number with its value, whatever the settings; the shown text as in the plain text.
            const QString html = daten->html();
            QCOMPARE(html.count(QStringLiteral("<td sdval=\"")), zahlen);
            // One heading for each selected column and one for the time, so three for M to B.
            QCOMPARE(html.count(QStringLiteral("<th>")), eineZelle ? 0 : auswahl.width() + 1);
            // The first number of the copy: the time of the first row, or the cell itself where
            // only one is selected. Its sdval keeps the decimal point, while the visible text
            // follows the settings: with German ones 0.10 stands in the attribute and 0,10 in the
            // cell.
            const QString erste = F->Zelle(eineZelle ? auswahl.left() : 0, auswahl.top()).trimmed();
            QVERIFY2(html.contains(QStringLiteral("<td sdval=\"%1\" sdnum=\"1033;0;0.00\">%2</td>")
                                       .arg(erste, QString(erste).replace(QLatin1Char('.'), dezimal))),
                qPrintable(html.left(400)));
        };
        // Emptied before each copy, so that the content of an earlier one cannot pass the check.
        QApplication::clipboard()->clear();
        tabelle->setFocus();
        QTest::keyClick(tabelle, Qt::Key_C, Qt::ControlModifier);
        pruefen();

        // The same through the context menu's "Kopieren".
        QApplication::clipboard()->clear();
        // MenueWaehlen sends the context menu event without a mouse press, so the selection made
        // above is still there to be copied.
        MenueWaehlen(tabelle->viewport(), QPoint(20, 20), Qt::Key_K);
        pruefen();
    }

    // Ctrl+A and "Alles auswählen" select every data cell; the copy keeps the time and the captions.
    void allesAuswaehlen()
    {
        const QLocale vorher;
        // The C locale has a decimal point, so the expected lines below can be written as the
        // table shows them.
        QLocale::setDefault(QLocale::c());
        const auto zurueck = qScopeGuard([&] { QLocale::setDefault(vorher); });
        F->Klick("Berechnen");
        auto *tabelle = F->S<TStringGrid>("StringGrid1");
        tabelle->setFocus();
        QTest::keyClick(tabelle, Qt::Key_A, Qt::ControlModifier);
        // M, B and P in 150 rows. The times and the captions are no part of the selection, though
        // the copy adds them.
        QCOMPARE(tabelle->selectionModel()->selectedIndexes().size(), 3 * 150);
        QTest::keyClick(tabelle, Qt::Key_C, Qt::ControlModifier);
        const QStringList zeilen = QApplication::clipboard()->text().split(QLatin1Char('\n'));
        QCOMPARE(zeilen.size(), 152); // captions, 150 rows, the empty text after the last line end
        QCOMPARE(zeilen[0], QStringLiteral("Zeit\tM\tB\tP"));
        QCOMPARE(zeilen[20], QStringLiteral("2.00\t30.43\t46.38\t0.99")); // row 20 of the start values
        QCOMPARE(zeilen[150], QStringLiteral("15.00\t0.00\t0.00\t0.00"));

        // Without this the cells would still be selected from Ctrl+A and the menu entry would have
        // nothing to prove.
        tabelle->clearSelection();
        MenueWaehlen(tabelle->viewport(), QPoint(20, 20), Qt::Key_A);
        QCOMPARE(tabelle->selectionModel()->selectedIndexes().size(), 3 * 150);
    }

    // Export of what is shown: two courses, with M and B for the CSV row that asks for them.
    void exportieren_data()
    {
        // The last column matters to the CSV rows; pictures get a value because Exportieren asks
        // for one.
        QTest::addColumn<QString>("datei");
        QTest::addColumn<bool>("mengen");
        QTest::addColumn<CsvForm>("form");
        QTest::newRow("PNG") << "verlauf.png" << false << CsvForm::Tabellenkalkulation;
        QTest::newRow("SVG") << "verlauf.svg" << false << CsvForm::Tabellenkalkulation;
        // The capital ending is deliberate: the kind of file follows from it regardless of case.
        QTest::newRow("SVG mit M und B") << "verlauf.SVG" << true << CsvForm::Tabellenkalkulation;
        QTest::newRow("CSV") << "verlauf.csv" << false << CsvForm::International;
        QTest::newRow("CSV mit M und B") << "verlauf.csv" << true << CsvForm::International;
        QTest::newRow("CSV für Tabellenkalkulation") << "verlauf.csv" << false << CsvForm::Tabellenkalkulation;
        QTest::newRow("CSV für Tabellenkalkulation mit M und B")
            << "verlauf.csv" << true << CsvForm::Tabellenkalkulation;
    }

    void exportieren()
    {
        QFETCH(QString, datei);
        QFETCH(bool, mengen);
        QFETCH(CsvForm, form);
        Gezeigt();
        F->Klick("Berechnen");
        // The core's inputs stay empty here, since the export is compared with the calculations
        // the form keeps.
        Rechnen({ QStringLiteral("60"), QStringLiteral("80"), QStringLiteral("60"), true, nullptr, {} });
        V<QCheckBox>("MengenZeigen")->setChecked(mengen);
        QCOMPARE(Verlauf().Bild().Mengen, mengen);
        const QString pfad = Platz->Datei(datei);
        // An empty text means success; otherwise Exportieren returns the message for the user.
        QCOMPARE(Verlauf().Exportieren(pfad, form), QString());
        QCOMPARE(Status(), QStringLiteral("Gespeichert: ") + pfad);
        const QByteArray inhalt = DateiInhalt(pfad);
        const QSize groesse = V<QWidget>("Verlaufsflaeche")->size();
        const Verlaufsbild &bild = Verlauf().Bild();
        QCOMPARE(bild.Kurven.size(), std::size_t { 2 });

        if (datei.endsWith(QLatin1String(".png"))) {
            // The length is given because these are the eight bytes of the PNG signature, not a
            // text. After them come four bytes of length and the name IHDR at 12, then the width
            // at 16 and the height at 20, both big-endian.
            QVERIFY(inhalt.startsWith(QByteArray("\x89PNG\r\n\x1A\n", 8)));
            QCOMPARE(inhalt.mid(12, 4), QByteArray("IHDR"));
            const auto zahl = [&](int stelle) { return qFromBigEndian<quint32>(inhalt.constData() + stelle); };
            QCOMPARE(zahl(16), static_cast<quint32>(groesse.width()));
            QCOMPARE(zahl(20), static_cast<quint32>(groesse.height()));
            QImage png;
            QVERIFY(png.loadFromData(inhalt, "PNG"));
            // Looks at every third pixel in both directions and wants at least eight different
            // colours, which an empty or plain picture would not have. The outer loop ends once
            // they are found, but a row is finished first, so there can be more.
            QList<QRgb> farben;
            for (int y = 0; y < png.height() && farben.size() < 8; y += 3)
                for (int x = 0; x < png.width(); x += 3)
                    if (!farben.contains(png.pixel(x, y)))
                        farben.append(png.pixel(x, y));
            QVERIFY(farben.size() >= 8);
        } else if (datei.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
            QXmlStreamReader xml(inhalt);
            // The first element read is the root, whose size must be that of the drawing in the
            // window.
            bool wurzel = true;
            std::vector<std::vector<std::pair<double, double>>> kurven;
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                if (wurzel) {
                    QCOMPARE(xml.name(), QStringLiteral("svg"));
                    QCOMPARE(xml.attributes().value(QStringLiteral("width")).toInt(), groesse.width());
                    QCOMPARE(xml.attributes().value(QStringLiteral("height")).toInt(), groesse.height());
                    wurzel = false;
                }
                // A polyline counts as a course only if it has a point for every sample. A course
                // drawn with some left out would not be counted, and the number below would be too
                // small.
                if (xml.name() == QStringLiteral("polyline"))
                    if (auto punkte = Polylinie(xml.attributes()); punkte.size() == AnzahlWerte)
                        kurven.push_back(std::move(punkte));
            }
            QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
            // Every sample of every course's P, and with the amounts M and B of the last one.
            QCOMPARE(kurven.size(), std::size_t { mengen ? 4u : 2u });
            // The time has to rise from each sample to the next; two at the same place or in the
            // wrong order would fail here.
            for (const auto &kurve : kurven)
                for (std::size_t i = 1; i < kurve.size(); ++i)
                    QVERIFY(kurve[i - 1].first < kurve[i].first);
        } else {
            // The spreadsheet's form: a byte order mark, ";" between the fields, a decimal comma.
            const bool komma = form == CsvForm::Tabellenkalkulation;
            const char trenner = komma ? ';' : ',';
            QCOMPARE(inhalt.startsWith("\xEF\xBB\xBF"), komma);
            // The byte order mark takes three bytes, which are skipped so that the first field
            // starts with its caption.
            const QList<QByteArray> zeilen = inhalt.mid(komma ? 3 : 0).split('\n');
            QCOMPARE(zeilen.size(), AnzahlWerte + 2); // captions, the samples, the empty text at the end
            QVERIFY(zeilen.last().isEmpty());
            // The form's list has the older calculation first, but the CSV file starts with the
            // last one. The header and the columns below are therefore built from index 1, then 0.
            const Modellzustand &letzte = Kurven()[1].Berechnung->Zustand;
            const Modellzustand &davor = Kurven()[0].Berechnung->Zustand;
            QByteArray kopf = "Minute";
            for (const Rechnung *r : { Kurven()[1].Berechnung.get(), Kurven()[0].Berechnung.get() }) {
                const QByteArray name = QByteArray::fromStdString(Kurvenname(*r));
                // The parentheses are needed: a char added directly to a string literal would move
                // the pointer instead of joining texts. Inside them the literal and the name first
                // become a QByteArray.
                kopf += trenner + ("\"P in ‰: " + name + "\"");
                if (mengen)
                    kopf += trenner + ("\"M in g: " + name + "\"") + trenner + ("\"B in g: " + name + "\"");
            }
            QCOMPARE(zeilen[0], kopf);
            for (int i = 0; i < AnzahlWerte; ++i) {
                QByteArray probe = zeilen[i + 1];
                if (komma) {
                    QVERIFY(!probe.contains('.'));
                    probe.replace(',', '.');
                }
                const QList<QByteArray> felder = probe.split(trenner);
                // The minute and one P for each of the two courses make 3; with M and B it is the
                // minute and three values for each, so 7.
                QCOMPARE(felder.size(), mengen ? 7 : 3);
                // Ten samples to a minute: sample 125 has to be written as 12.5.
                QCOMPARE(felder[0], QByteArray::number(i / 10) + '.' + QByteArray::number(i % 10));
                // The order of the columns: P, M and B of the last calculation, then those of the
                // one before, with M and B only where they were asked for.
                std::vector<const double *> reihen { letzte.PromilleVerlauf.data() };
                if (mengen)
                    reihen.insert(reihen.end(), { letzte.MagenVerlauf.data(), letzte.BlutVerlauf.data() });
                reihen.push_back(davor.PromilleVerlauf.data());
                if (mengen)
                    reihen.insert(reihen.end(), { davor.MagenVerlauf.data(), davor.BlutVerlauf.data() });
                for (std::size_t s = 0; s < reihen.size(); ++s) {
                    bool ok = false;
                    const double wert = felder[static_cast<qsizetype>(s + 1)].toDouble(&ok);
                    QVERIFY(ok);
                    // The number read back must have the same bits as the one in memory, so the
                    // file has to carry enough digits for every double.
                    if (std::memcmp(&wert, &reihen[s][i], sizeof wert) != 0)
                        QFAIL(qPrintable(QStringLiteral("Probe %1, Spalte %2").arg(i).arg(s + 1)));
                }
                // Read back and written as the table writes its cells: the table's texts.
                if (i % SchritteJeZeile == 0 && i > 0) {
                    const int zeile = i / SchritteJeZeile;
                    QCOMPARE(Q(WertZelle(felder[1].toDouble())), F->Zelle(3, zeile));
                    if (mengen) {
                        QCOMPARE(Q(WertZelle(felder[2].toDouble())), F->Zelle(1, zeile));
                        QCOMPARE(Q(WertZelle(felder[3].toDouble())), F->Zelle(2, zeile));
                    }
                }
            }
        }
    }

    // The data file's rules and texts: nothing written where the file cannot be created, an
    // existing read-only file stays as it was.
    void exportFehler()
    {
        F->Klick("Berechnen");
        Verlauf();
        const QString fehlt = Platz->Datei(QStringLiteral("fehlt/v.png"));
        QCOMPARE(Verlauf().Exportieren(fehlt, CsvForm::International),
            QStringLiteral("Das Bild „%1“ konnte nicht geschrieben werden: Datei nicht gefunden.").arg(fehlt));
        QVERIFY(Status().contains(QStringLiteral("Datei nicht gefunden")));

        const QString geschuetzt = Platz->Datei(QStringLiteral("alt.csv"));
        {
            QFile f(geschuetzt);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("alt\n");
        }
        // Its content is checked afterwards, because a file emptied before the failure would also
        // give the right message.
        QVERIFY(QFile::setPermissions(geschuetzt, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QCOMPARE(Verlauf().Exportieren(geschuetzt, CsvForm::International),
            QStringLiteral("Die Tabelle „%1“ konnte nicht geschrieben werden: Dateizugriff verweigert.")
                .arg(geschuetzt));
        QCOMPARE(DateiInhalt(geschuetzt), QByteArray("alt\n"));

        const QString ordner = Platz->Datei(QStringLiteral("ordner.svg"));
        // A directory with a proper ending passes the choice of the format and fails only when it
        // is opened for writing.
        QVERIFY(QDir().mkdir(ordner));
        QCOMPARE(Verlauf().Exportieren(ordner, CsvForm::International),
            QStringLiteral("Das Bild „%1“ konnte nicht geschrieben werden: Ist ein Verzeichnis.").arg(ordner));

        QCOMPARE(Verlauf().Exportieren(QStringLiteral("verlauf.txt"), CsvForm::International),
            QStringLiteral("„verlauf.txt“ endet weder auf .png noch auf .svg oder .csv."));
        // Lists files only, so the directory made above does not appear. Any half-written or empty
        // file from one of the failed exports would.
        QCOMPARE(QDir(Platz->Ordner()).entryList(QDir::Files), QStringList { QStringLiteral("alt.csv") });
    }

    // The CSV form chosen in the dialog's list of types holds whatever the settings; a name ending
    // in .csv under another type takes the form of the settings' decimal separator.
    void csvFormImDialog_data()
    {
        // The numbers are positions in the dialog's list: 0 is PNG, 1 SVG, 2 CSV for spreadsheets
        // and 3 international CSV. In the first two rows the settings would lead to the other
        // form, so they show that the choice wins.
        QTest::addColumn<QLocale>("sprache");
        QTest::addColumn<int>("typ"); // in the dialog's list of types
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("tabellenkalkulation");
        const QLocale deutsch(QLocale::German, QLocale::Germany), englisch(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("international gewählt, deutsch") << deutsch << 3 << "gewaehlt" << false;
        QTest::newRow("Tabellenkalkulation gewählt, englisch") << englisch << 2 << "gewaehlt" << true;
        QTest::newRow("PNG gewählt, .csv getippt, deutsch") << deutsch << 0 << "getippt.csv" << true;
        QTest::newRow("PNG gewählt, .csv getippt, englisch") << englisch << 0 << "getippt.csv" << false;
    }

    void csvFormImDialog()
    {
        QFETCH(QLocale, sprache);
        QFETCH(int, typ);
        QFETCH(QString, name);
        QFETCH(bool, tabellenkalkulation);
        const QLocale vorher;
        QLocale::setDefault(sprache);
        const auto zurueck = qScopeGuard([&] { QLocale::setDefault(vorher); });
        F->Klick("Berechnen");
        Gezeigt();
        QTimer waechter;
        waechter.setInterval(10);
        // The click on "Exportieren" below returns only after the dialog has closed, so the dialog
        // has to be operated from a timer that fires in its event loop. Until it is up there is no
        // active modal widget and the timer tries again.
        QObject::connect(&waechter, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            waechter.stop();
            if (auto *typen = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
                // Setting the index from code does not send the signals of a user's choice, so
                // both are sent by hand for the dialog to take over the type.
                typen->setCurrentIndex(typ);
                emit typen->activated(typ);
                emit typen->textActivated(typen->currentText());
            }
            dialog->selectFile(name);
            // accept is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog *>(dialog)->accept();
        });
        waechter.start();
        QTest::mouseClick(V<QPushButton>("Exportieren"), Qt::LeftButton);
        waechter.stop();
        // A name typed without an ending gets the one of the chosen type, here .csv in both rows
        // that choose a CSV form.
        const QByteArray inhalt
            = DateiInhalt(Platz->Datei(name.endsWith(QLatin1String(".csv")) ? name : name + QStringLiteral(".csv")));
        // The first bytes tell the two forms apart completely: mark and semicolon, or neither mark
        // nor semicolon.
        QCOMPARE(inhalt.startsWith("\xEF\xBB\xBFMinute;\"P in"), tabellenkalkulation);
        QCOMPARE(inhalt.startsWith("Minute,\"P in"), !tabellenkalkulation);
    }

    // "Exportieren …" asks for the name in Qt's file dialog, in German; the chosen type gives the
    // name its ending. A failure shows its box over the chart window.
    void exportUeberDialog()
    {
        F->Klick("Berechnen");
        Gezeigt();
        QString titel, knopf;
        QStringList filter;
        // Captured by reference and changed further down, so that the same timer can operate the
        // dialog a second time with another name.
        QString name = QStringLiteral("aus-dem-dialog");
        QTimer waechter;
        waechter.setInterval(10);
        QObject::connect(&waechter, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            waechter.stop();
            titel = dialog->windowTitle();
            filter = dialog->nameFilters();
            knopf = dialog->labelText(QFileDialog::Accept);
            // The type chosen as a user chooses it, in the dialog's list of types.
            if (auto *typen = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
                typen->setCurrentIndex(1);
                emit typen->activated(1);
                emit typen->textActivated(typen->currentText());
            }
            dialog->selectFile(name);
            static_cast<QDialog *>(dialog)->accept(); // as the dialog's own button does
        });
        waechter.start();
        QTest::mouseClick(V<QPushButton>("Exportieren"), Qt::LeftButton);
        waechter.stop();
        QCOMPARE(titel, QStringLiteral("Verlauf exportieren"));
        QCOMPARE(filter,
            (QStringList { QStringLiteral("PNG-Bild (*.png)"), QStringLiteral("SVG-Grafik (*.svg)"),
                QStringLiteral("CSV für Tabellenkalkulation (Semikolon, Dezimalkomma) (*.csv)"),
                QStringLiteral("CSV international (Komma, Dezimalpunkt) (*.csv)") }));
        QCOMPARE(knopf, QStringLiteral("Speichern"));
        const QByteArray svg = DateiInhalt(Platz->Datei(name + QStringLiteral(".svg")));
        // The name had no ending and the second type was chosen, so the file must exist under .svg
        // and hold SVG.
        QVERIFY(svg.startsWith("<?xml"));

        // Into a folder that does not exist: the box with the reason.
        name = QStringLiteral("fehlt/v.png");
        // The timer stopped itself in the first round and has to be started again. The list of
        // types is set to SVG once more, yet the message is expected to name v.png: an ending that
        // was typed is kept.
        waechter.start();
        QTest::mouseClick(V<QPushButton>("Exportieren"), Qt::LeftButton);
        waechter.stop();
        // The box opened and was confirmed while the click was still being handled. Taking it here
        // also keeps cleanup from reporting it as unexpected.
        const QList<Meldung> meldungen = Waechter->Abholen();
        QCOMPARE(meldungen.size(), 1);
        QVERIFY(meldungen[0].Text.startsWith(QStringLiteral("Das Bild „")));
        // Only the end of the text is compared, because the path before it depends on the
        // temporary directory.
        QVERIFY(meldungen[0].Text.endsWith(
            QStringLiteral("fehlt/v.png“ konnte nicht geschrieben werden: Datei nicht gefunden.")));
    }

    // Under the mouse: the time of the sample there and the values of every course at that sample,
    // as the table writes its cells but with a decimal comma; M and B of the last course only.
    void ablesen()
    {
        // Calculated before the chart exists; opening it afterwards has to bring in both courses.
        // The second differs in the drinking time alone.
        Rechnen({ QStringLiteral("60"), QStringLiteral("80"), QStringLiteral("60"), true, nullptr, {} });
        F->Eingeben("Edit1", QStringLiteral("120"));
        F->Klick("Berechnen");
        Gezeigt();
        V<QCheckBox>("MengenZeigen")->setChecked(true);
        auto *flaeche = V<QWidget>("Verlaufsflaeche");
        flaeche->repaint();
        // A move with no button held, which is reading off; with the left one held it would be a
        // drag over the time.
        const auto bewegen = [&](QPoint ort) {
            QMouseEvent ereignis(
                QEvent::MouseMove, ort, flaeche->mapToGlobal(ort), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(flaeche, &ereignis);
        };
        const QRegularExpression zeit(QStringLiteral("^Zeit (\\d+,\\d\\d) h, Minute (\\d+),(\\d)$"));
        int vorige = -1;
        // Shares of the width from left to right, all within the plot, so each reading must give a
        // later sample than the one before.
        for (int anteil : { 20, 35, 50, 65, 80 }) {
            bewegen(QPoint(flaeche->width() * anteil / 100, flaeche->height() / 3));
            const QStringList zeilen = Verlauf().Ablesezeilen();
            QCOMPARE(zeilen.size(), 3);
            const QRegularExpressionMatch treffer = zeit.match(zeilen[0]);
            QVERIFY2(treffer.hasMatch(), qPrintable(zeilen[0]));
            // The minute and its tenth make the index: "Minute 192,5" is sample 1925.
            const int probe = treffer.captured(2).toInt() * 10 + treffer.captured(3).toInt();
            QVERIFY(probe > vorige);
            vorige = probe;
            // 600 samples to an hour: sample 1925 is 3.208 hours and must read 3,21.
            QCOMPARE(treffer.captured(1), Komma(Q(Festkomma(probe / 600.0L, 0, 2))));
            // The last calculation comes first in the lines, as in the CSV file, though it is last
            // in the form's list.
            const Rechnung *rechnungen[] = { Kurven()[1].Berechnung.get(), Kurven()[0].Berechnung.get() };
            const auto zelle = [](double w) { return Komma(Q(WertZelle(w)).trimmed()); };
            const Modellzustand &z = rechnungen[0]->Zustand;
            QCOMPARE(zeilen[1],
                QStringLiteral("%1: P %2 ‰, M %3 g, B %4 g")
                    .arg(Q(Kurvenname(*rechnungen[0])), zelle(z.PromilleVerlauf[static_cast<std::size_t>(probe)]),
                        zelle(z.MagenVerlauf[static_cast<std::size_t>(probe)]),
                        zelle(z.BlutVerlauf[static_cast<std::size_t>(probe)])));
            QCOMPARE(zeilen[2],
                QStringLiteral("%1: P %2 ‰")
                    .arg(Q(Kurvenname(*rechnungen[1])),
                        zelle(rechnungen[1]->Zustand.PromilleVerlauf[static_cast<std::size_t>(probe)])));
        }
        // Two pixels from the left edge is beside the plot, where there is no time to read.
        bewegen(QPoint(2, flaeche->height() / 3));
        QVERIFY(Verlauf().Ablesezeilen().isEmpty());
    }

    // "Streuung zeigen": the band of the last calculation behind the courses, its 95th percentile dashed,
    // and below the legend what it shows, its ranges and what it is not; a new calculation gets its own
    // band, and switched off it is gone.
    void streuung()
    {
        Gezeigt();
        F->Klick("Berechnen");
        // Counts the filled areas in the scene. There are none without the band and two with it,
        // so the count serves as the test for whether it is shown.
        const auto flaechen = [&] {
            const Szene &szene = Verlauf().Gezeigt();
            return std::count_if(szene.Elemente.begin(), szene.Elemente.end(),
                [](const Element &e) { return std::holds_alternative<Flaeche>(e); });
        };
        // Finds the first note with this beginning. An empty result means there is none, which the
        // last check of the test relies on.
        const auto hinweis = [&](std::string_view anfang) {
            const Szene &szene = Verlauf().Gezeigt();
            const auto h = std::find_if(szene.Hinweise.begin(), szene.Hinweise.end(),
                [&](const std::string &z) { return z.starts_with(anfang); });
            return h == szene.Hinweise.end() ? std::string() : *h;
        };
        QCOMPARE(flaechen(), 0);
        V<QCheckBox>("StreuungZeigen")->setChecked(true);
        QCOMPARE(flaechen(), 2);
        // The number of runs and the seed are part of the note. A fixed seed makes the band come
        // out the same for the same inputs.
        QVERIFY(hinweis("Streuung: Band 5–95 %").find("1000 Läufe, Saat 1") != std::string::npos);
        QCOMPARE(hinweis("Das Band zeigt"), std::string(Streuungstexte::Grenzen));
        // The safety note must stay the last one even when the band adds its own.
        QCOMPARE(Verlauf().Gezeigt().Hinweise.back(), std::string(Sicherheitshinweis::Kurz));
        // The main window's own readout stands first, then the 90 % range around it.
        const Rechnung &erste = *Kurven().back().Berechnung;
        const std::string zeile = hinweis("unter 0,29 ‰ ab ");
        // ZeitText may put blanks in front for alignment, which the note does not have; they are
        // cut off before comparing. T029 has a value here because the start values rise above the
        // limit and fall below it again.
        const std::string t029 = ZeitText(*erste.Werte.T029);
        QVERIFY2(zeile.starts_with("unter 0,29 ‰ ab " + t029.substr(t029.find_first_not_of(' ')) + ", 90 % zwischen "),
            zeile.c_str());
        const std::string vorher = zeile;

        F->Eingeben("Edit2", QStringLiteral("60"));
        F->Klick("Berechnen");
        QCOMPARE(flaechen(), 2);
        // With less alcohol the limit is passed at another time, so an unchanged line would mean
        // that the old band was kept.
        QVERIFY(hinweis("unter 0,29 ‰ ab ") != vorher);
        V<QCheckBox>("StreuungZeigen")->setChecked(false);
        QCOMPARE(flaechen(), 0);
        QCOMPARE(hinweis("Das Band zeigt"), std::string());
    }

    // What a screen reader finds in the chart window.
    void zugang()
    {
        F->Klick("Berechnen");
        Gezeigt();
        for (const char *name : { "MengenZeigen", "StreuungZeigen", "VergleichLeeren", "Exportieren",
                 "Verlaufsflaeche", "Statuszeile" }) {
            // A control without an accessible name would be announced without saying what it is
            // for. The drawing needs one just as the buttons do.
            QAccessibleInterface *zugang = QAccessible::queryAccessibleInterface(V<QWidget>(name));
            QVERIFY2(zugang && !zugang->text(QAccessible::Name).isEmpty(), name);
        }
        // The drawing cannot be read aloud, so its description has to give the course and its
        // marks in words and end with the safety note.
        const QString beschreibung = V<QWidget>("Verlaufsflaeche")->accessibleDescription();
        QVERIFY(beschreibung.contains(
            QStringLiteral("GWTR-70-100-120-10-m · my gewichtsabhängig; Trinkende 2 : 00 · 0,99 ‰")));
        QVERIFY(beschreibung.endsWith(Q(Sicherheitshinweis::Kurz)));
    }

    // The chart window's SVG is pegelrechner-cli's SVG of the same course, byte for byte, and the
    // PNG is the scene the window shows, with the safety note under the legend.
    void bilderWieDieBefehlszeile()
    {
        Gezeigt();
        Rechnen({ QStringLiteral("90"), QStringLiteral("50"), QStringLiteral("80"), true, "TRBdreiviertel", {} });
        // The layout depends on the size, so the command line program is given the same one below;
        // otherwise the files could not be equal.
        const QSize groesse = V<QWidget>("Verlaufsflaeche")->size();
        const QString fenster = Platz->Datei(QStringLiteral("fenster.svg"));
        QCOMPARE(Verlauf().Exportieren(fenster, CsvForm::International), QString());
        QProcess cli;
        cli.setWorkingDirectory(Platz->Ordner());
        cli.start(QStringLiteral(PEGEL_CLI_PFAD),
            { QStringLiteral("--trinkdauer=90"), QStringLiteral("--alkoholmenge=50"), QStringLiteral("--gewicht=80"),
                QStringLiteral("--geschlecht=w"), QStringLiteral("--magen=3/4"), QStringLiteral("--json"),
                QStringLiteral("--plot=cli.svg"),
                QStringLiteral("--plotgroesse=%1x%2").arg(groesse.width()).arg(groesse.height()) });
        // start returns at once. The exit code and the file can be checked only after the program
        // has ended, for which it has 30 seconds.
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        const QByteArray svg = DateiInhalt(fenster);
        // Compares the first 20 bytes of the note, counted in UTF-8, not in characters.
        QVERIFY(svg.contains(QByteArray(Sicherheitshinweis::Kurz.data(), 20)));
        QCOMPARE(DateiInhalt(Platz->Datei(QStringLiteral("cli.svg"))), svg);

        const Szene &szene = Verlauf().Gezeigt();
        QCOMPARE(szene.Hinweise.back(), std::string(Sicherheitshinweis::Kurz));
        const QString png = Platz->Datei(QStringLiteral("fenster.png"));
        QCOMPARE(Verlauf().Exportieren(png, CsvForm::International, 1.0), QString());
        // The factor is passed explicitly, so the result does not depend on the pixel ratio of the
        // screen the test runs on.
        QCOMPARE(DateiInhalt(png), SzeneAlsPng(szene, 1.0));
        // At twice the pixels for a screen of that ratio, or as asked.
        QCOMPARE(Verlauf().Exportieren(png, CsvForm::International, 2.0), QString());
        QImage doppelt;
        QVERIFY(doppelt.loadFromData(DateiInhalt(png), "PNG"));
        // Twice as many pixels in both directions, for the same drawing.
        QCOMPARE(doppelt.size(), groesse * 2);
    }

    // A drag over the chart shows the time it covered, the wheel less or more about the mouse,
    // "Ganzer Verlauf" all 15 hours again.
    void zeitausschnitt()
    {
        F->Klick("Berechnen");
        Gezeigt();
        auto *flaeche = V<QWidget>("Verlaufsflaeche");
        auto *ganz = V<QPushButton>("GanzerVerlauf");
        QVERIFY(!ganz->isEnabled());
        // A copy, because the scene is laid out anew after each change and the later positions
        // refer to this first one.
        const Rechteck feld = Verlauf().Gezeigt().Feld;
        const double mitte = feld.Y + feld.Hoehe / 2;
        Ziehen(flaeche, QPointF(feld.X + feld.Breite * 0.6, mitte), QPointF(feld.X + feld.Breite * 0.8, mitte));
        // The plot covers 900 minutes, so 60 and 80 per cent of its width are minutes 540 and 720.
        QCOMPARE(Verlauf().Gezeigt().Von, 540.0);
        QCOMPARE(Verlauf().Gezeigt().Bis, 720.0);
        QVERIFY(ganz->isEnabled());
        // The axis fits what is shown: the course below 0.5 there, not its peak of 1.29.
        QVERIFY(Verlauf().Gezeigt().POben < 1.0);

        const Rechteck teil = Verlauf().Gezeigt().Feld;
        // One notch forward with the mouse in the middle of the section, at minute 630. The
        // section of 180 minutes shrinks to four fifths, 144, which lie evenly around the mouse:
        // 72 on either side.
        QWheelEvent rad(QPointF(teil.X + teil.Breite / 2, mitte), flaeche->mapToGlobal(QPointF(teil.X, mitte)),
            QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(flaeche, &rad);
        QCOMPARE(Verlauf().Gezeigt().Von, 630.0 - 72);
        QCOMPARE(Verlauf().Gezeigt().Bis, 630.0 + 72);

        // A click is no drag.
        Ziehen(flaeche, QPointF(feld.X + 50, mitte), QPointF(feld.X + 51, mitte));
        // The button moved by a single pixel between press and release, so the section of 144
        // minutes must still be there.
        QCOMPARE(Verlauf().Gezeigt().Bis - Verlauf().Gezeigt().Von, 144.0);

        QTest::mouseClick(ganz, Qt::LeftButton);
        QCOMPARE(Verlauf().Gezeigt().Von, 0.0);
        QCOMPARE(Verlauf().Gezeigt().Bis, 900.0);
        QVERIFY(!ganz->isEnabled());
    }

    // A click on an earlier course's entry in the legend hides it, another shows it again; the
    // last course stays.
    void legendeBlendetAus()
    {
        F->Klick("Berechnen");
        F->Eingeben("Edit2", QStringLiteral("60"));
        F->Klick("Berechnen");
        Gezeigt();
        auto *flaeche = V<QWidget>("Verlaufsflaeche");
        const auto klick = [&](std::size_t eintrag) {
            // Asked for anew at each click, since hiding a course lays out the legend again. at()
            // stops the test with an exception where the entry does not exist.
            const Rechteck ort = Verlauf().Gezeigt().Legende.at(eintrag).Ort;
            QTest::mouseClick(flaeche, Qt::LeftButton, Qt::NoModifier,
                QPoint(qRound(ort.X + ort.Breite / 2), qRound(ort.Y + ort.Hoehe / 2)));
        };
        // The legend begins with the last calculation, the reverse of Bild().Kurven, so entry 1 is
        // the earlier course with 100 g and the one with 60 g remains.
        klick(1);
        QCOMPARE(Namen(), QStringList { QStringLiteral("GWTR-70-60-120-10-m · my gewichtsabhängig") });
        // The hidden course keeps its entry, because a click on it is the way to bring the course
        // back.
        QVERIFY(Verlauf().Gezeigt().Legende[1].Ausgeblendet);
        QVERIFY(Q(Verlauf().Gezeigt().Legende[1].Text).endsWith(QStringLiteral(" (ausgeblendet)")));
        // Entry 0 is the last calculation, which cannot be hidden: the click changes nothing and
        // one course is still shown.
        klick(0);
        QCOMPARE(Namen().size(), 1);
        klick(1);
        QCOMPARE(Namen().size(), 2);
        QVERIFY(!Verlauf().Gezeigt().Legende[1].Ausgeblendet);
    }

    // The chart draws its texts in DejaVu Sans with the advances the scene measures them with.
    void schriftWieGemessen()
    {
        for (const bool fett : { false, true })
            for (const int pixel : { 10, 12, 15 })
                for (const char *text : { "Blutalkoholverlauf: 70 kg, männlich, 100 g Alkohol in 120 Min.",
                         "max. Blutalkoholkonzentration 3 : 06 · 1,29 ‰", "0,005 ‰ Ernüchterung" }) {
                    QFont schrift(QStringLiteral("DejaVu Sans"));
                    schrift.setPixelSize(pixel);
                    schrift.setBold(fett);
                    // Kerning and hinting would shift single letters depending on the pair or the
                    // pixel grid. Without them Qt's width is the sum of the font's own advances,
                    // which can be compared with the scene's measure.
                    schrift.setKerning(false);
                    schrift.setHintingPreference(QFont::PreferNoHinting);
                    // Qt silently takes another font where the one asked for is missing, and the
                    // widths would then say nothing about this one.
                    QCOMPARE(QFontInfo(schrift).family(), QStringLiteral("DejaVu Sans"));
                    const double qt = QFontMetricsF(schrift).horizontalAdvance(QString::fromUtf8(text));
                    const double gemessen = Schriftmass().Breite(text, pixel, fett);
                    // One pixel of difference is allowed for the whole line, not for each letter.
                    QVERIFY2(std::abs(qt - gemessen) <= 1.0,
                        qPrintable(QStringLiteral("%1 px%2: Qt %3, gemessen %4")
                                       .arg(pixel)
                                       .arg(fett ? " fett" : "")
                                       .arg(qt)
                                       .arg(gemessen)));
                }
    }
};

// Supplies main with a QApplication, which the windows need. The class is defined in a .cpp file,
// so the output of moc has to be included after it.
QTEST_MAIN(VerlaufTest)
#include "VerlaufTest.moc"
