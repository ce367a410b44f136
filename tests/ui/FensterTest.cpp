/*
 * Drives the program's window with simulated clicks, keys and focus changes and compares what it
 * shows, stores, reports and writes with fixed texts or with a separately computed reference run.
 * Many tests press Berechnen first, note the result state, act, and then require that state to be
 * unchanged or replaced. Inputs travel from the entry fields and options into the model state,
 * from there into labels and table, and on export into a file in the current directory. Message
 * boxes are collected by the guard and fetched with Abholen(), so leftovers from preparing steps
 * must be fetched before the step under test.
 */
#include "Testhilfen.h"

#include "model/Auswertung.h"
#include "model/Fehler.h"
#include "model/Simulationslauf.h"
#include "output/DatenDatei.h"
#include "output/Ergebnistexte.h"
#include "tests/Modellrechnung.h"
#include "ui/Fehlermeldung.h"
#include "ui/Geometrie.h"
#include "ui/StringGrid.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <optional>

using namespace pegel;
using namespace pegel::test;

namespace {

// Gives empty bytes when the file cannot be opened, so a missing file and an empty one look alike;
// datenDatei therefore checks the directory listing before it compares contents. The file is
// opened without the text flag, so line ends are compared byte for byte on every platform.
QByteArray DateiInhalt(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Object names of the seven radio buttons: the first two form the sex group, the other five the
// stomach group. Loops over this list check that an action on one group leaves the other alone.
const char *const Optionen[]
    = { "TRBmaennlich", "TRBweiblich", "TRBleer", "TRBviertel", "TRBhalb", "TRBdreiviertel", "TRBvoll" };

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills a table, and the slot of
// the same name then runs once per row. The expectations hold only if every row begins with a
// window in its start state and an empty current directory: startwerte wants untouched labels, and
// datenDatei wants exactly one file or none, although other slots calculate and export too.
class FensterTest : public Fenstertest {
    Q_OBJECT

private slots:
    // Compares the real widgets with the layout table entry by entry, so a control that is moved,
    // renamed or put into another container in only one of the two places fails here under its
    // name.
    void aufbau()
    {
        QCOMPARE(F->Form().windowTitle(), QStringLiteral("Der Pegelrechner"));
        QCOMPARE(F->Form().objectName(), QStringLiteral("Form1"));
        const double m = F->Form().Massstab();
        for (const Steuerelement &e : Steuerelemente()) {
            // The name comes as pointer and length, which promises no closing zero; the copy in a
            // QByteArray has one, so constData() can be passed on as a C string.
            const QByteArray name = QByteArray(e.Name.data(), static_cast<qsizetype>(e.Name.size()));
            QWidget *w = F->W(name.constData());
            // An empty container in the table stands for the widget named Client, which holds
            // whatever does not lie in a group box.
            const QString behaelter = e.Behaelter.empty() ? QStringLiteral("Client") : Q(e.Behaelter);
            QVERIFY2(w->parentWidget()->objectName() == behaelter, name.constData());
            // A label is compared by its top left corner alone, because its size follows its text;
            // any other control must fill the scaled rectangle exactly.
            const QRect soll = Rechteck(e, m);
            if (e.Typ == Art::Beschriftung)
                QVERIFY2(w->pos() == soll.topLeft(), name.constData());
            else
                QVERIFY2(w->geometry() == soll, name.constData());
            QVERIFY2(w->font().pixelSize() == Skaliert(e.Schrift, m), name.constData());
            QVERIFY2(w->isEnabled() && w->isVisible(), name.constData());
            if (!e.Text.empty())
                QVERIFY2(F->Text(name.constData()) == Q(e.Text), name.constData());
        }
        // The stomach options lie directly in the window, the sex options in Startwerte; the
        // frames are drawn beneath them.
        for (const char *option : { "TRBleer", "TRBvoll" }) {
            // childAt() returns the topmost child at a point, here the middle of the option in its
            // parent's coordinates. If a group frame were stacked above the option, the frame
            // would be returned, and it would also take the mouse clicks.
            QWidget *w = F->W(option);
            QCOMPARE(w->parentWidget()->childAt(w->geometry().center()), w);
        }
        QCOMPARE(F->W("TRBweiblich")->parentWidget(), F->W("Startwerte"));
    }

    // With the bitmap font, the text of every 11-pixel label with a stored text is exactly as large as
    // the layout gives the label.
    void bitmapSchrift()
    {
        // The table sizes are unscaled pixels measured with this one font. At another scale or
        // with a substitute font the text has other dimensions, so the comparison would say
        // nothing and the test is skipped.
        if (F->Form().Massstab() != 1.0 || F->W("LTrinkdauer")->font().family() != QStringLiteral("MS Sans Serif"))
            QSKIP("MS Sans Serif ist hier nicht in Gebrauch");
        for (const Steuerelement &e : Steuerelemente()) {
            if (e.Typ != Art::Beschriftung || e.Schrift != 11 || e.Text.empty())
                continue;
            const QByteArray name = QByteArray(e.Name.data(), static_cast<qsizetype>(e.Name.size()));
            // The size hint is what the text needs, the size in the next check is what the label
            // got; both must equal the table, otherwise the text would be cut off or the label
            // would be larger than planned.
            QVERIFY2(F->W(name.constData())->sizeHint() == QSize(e.Breite, e.Hoehe), name.constData());
            QVERIFY2(F->W(name.constData())->size() == QSize(e.Breite, e.Hoehe), name.constData());
        }
    }

    // Scroll bars may appear only in the direction in which the window is too small. Their
    // visibility can change after resize() has returned, so the checks use QTRY_COMPARE, which
    // keeps processing events until the values match or time runs out.
    void rollbalken()
    {
        TForm1 &form = F->Form();
        const auto balken
            = [&] { return std::pair(form.horizontalScrollBar()->isVisible(), form.verticalScrollBar()->isVisible()); };
        form.resize(Fenstermass::ClientBreite, Fenstermass::ClientHoehe);
        QTRY_COMPARE(balken(), std::pair(false, false));
        // One pixel too narrow must bring the horizontal bar alone. The extra 40 pixels of height
        // leave room for that bar; without them it would cover part of the content height and
        // bring the vertical bar along.
        form.resize(Fenstermass::ClientBreite - 1, Fenstermass::ClientHoehe + 40);
        QTRY_COMPARE(balken(), std::pair(true, false));
        form.resize(600, 400);
        QTRY_COMPARE(balken(), std::pair(true, true));
        // A small window scrolls its content and does not squeeze it: the button keeps its place
        // and size within its parent.
        QCOMPARE(F->W("Beenden")->geometry(), Rechteck(Element("Beenden"), form.Massstab()));
    }

    // These texts stand in the window before any calculation. LTEnde already reads 2 hours,
    // matching the 120 in Edit1, while startzustand finds a Trinkdauer of 0 in the model, so the
    // label does not come from the model value.
    void startwerte_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        const std::pair<const char *, const char *> zeilen[]
            = { { "Edit1", "120" }, { "Edit2", "100" }, { "Edit3", "70" }, { "LTEnde", " 2 : 00" },
                  { "LPEnde", "   0.00" }, { "LTmax", " 0 : 00" }, { "LPmax", "   0.00" }, { "LT029", " 0 : 00" },
                  { "LT000", " 0 : 00" }, { "LP029", "0,29" }, { "LPNuechtern", "0,00" }, { "Label1", " 10.00" },
                  { "Label2", "  0.67" }, { "Label3", " 10.00" }, { "Label27", " " } };
        for (const auto &[name, text] : zeilen)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(text);
    }

    void startwerte()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QCOMPARE(F->Text(name.toLatin1().constData()), text);
    }

    void startzustand()
    {
        const Modellzustand &z = F->Z();
        // Only the weight is already in the model, because its field has a handler that runs on
        // text changes. Duration and amount stay 0 until Berechnen reads their fields.
        QCOMPARE(z.Gewicht, 70);
        QCOMPARE(z.Trinkdauer, 0);
        QCOMPARE(z.Alkoholmenge, 0);
        // The nested weight handler ran while MyBasis was still 0.
        QCOMPARE(z.My, 0.0);
        QCOMPARE(z.Resorbtionsdefizit, 10);
        QCOMPARE(z.Fluessigkeitsfaktor, Konstante::FaktorMaennlich);
        QVERIFY(z.Maennlich && z.MyGewichtsabhaengig);
        // A single blank, not an empty string, marks that no calculation has been completed;
        // Label27 shows the same blank, and datenDatei expects no file in this state.
        QCOMPARE(z.DatenDateiName, std::string(" "));
        const QStringList kopf = { "     Zeit", "         M  ", "         B  ", "         P  " };
        // Row 0 holds the headings, so the rows that must be empty begin at 1.
        for (int spalte = 0; spalte < GridSpalten; ++spalte) {
            QCOMPARE(F->Zelle(spalte, 0), kopf[spalte]);
            for (int zeile = 1; zeile < GridZeilen; ++zeile)
                QVERIFY(F->Zelle(spalte, zeile).isEmpty());
        }
        // The first field has the focus with its whole text selected, so the first digit typed
        // replaces the 120 instead of being added to it.
        QCOMPARE(QApplication::focusWidget(), F->W("Edit1"));
        QCOMPARE(F->S<QLineEdit>("Edit1")->selectedText(), QStringLiteral("120"));
        QVERIFY(F->S<QRadioButton>("TRBmaennlich")->isChecked() && F->S<QRadioButton>("TRBleer")->isChecked());
    }

    void berechnenStartwerte_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // The times are minutes split into hours and minutes: 186 gives " 3 : 06", 550 gives " 9 :
        // 10" and 744 gives "12 : 24". The file name is built from the inputs: weight 70, amount
        // 100, duration 120, deficit 10 and m for the male option.
        const std::pair<const char *, const char *> zeilen[]
            = { { "Label1", " 10.00" }, { "Label2", "  0.67" }, { "Label3", " 10.00" }, { "LTEnde", " 2 : 00" },
                  { "LPEnde", "  0.99" }, { "LTmax", " 3 : 06" }, { "LPmax", "  1.29" }, { "LT029", " 9 : 10" },
                  { "LT000", "12 : 24" }, { "Label27", "GWTR-70-100-120-10-m.DAT" } };
        for (const auto &[name, text] : zeilen)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(text);
    }

    void berechnenStartwerte()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        F->Klick("Berechnen");
        QCOMPARE(F->Text(name.toLatin1().constData()), text);
    }

    void tabelleNachBerechnung()
    {
        F->Klick("Berechnen");
        // The first column counts hours in steps of 0.10, that is 6 minutes a row. Row 20 stands
        // at 2.00 hours, the end of the 120 minutes of drinking, and so its last column shows the
        // same 0.99 as LPEnde.
        const QStringList zeile1 = { "  0.10", "      4.20", "      0.27", "      0.01" };
        const QStringList zeile20 = { "  2.00", "     30.43", "     46.38", "      0.99" };
        for (int spalte = 0; spalte < GridSpalten; ++spalte) {
            QCOMPARE(F->Zelle(spalte, 1), zeile1[spalte]);
            QCOMPARE(F->Zelle(spalte, 20), zeile20[spalte]);
        }
        // Every row shows sample 60 × row of the series the run stored.
        const Modellzustand &z = F->Z();
        for (int zeile = 1; zeile <= AnzahlZeilen; ++zeile) {
            // Row 20 reads sample 1200, which is minute 120, so there are ten samples to a minute.
            // The formatted cells are compared, which also ties the table to the shared cell
            // formatting functions.
            const int i = zeile * SchritteJeZeile;
            QCOMPARE(F->Zelle(0, zeile), Q(ZeitZelle(zeile)));
            QCOMPARE(F->Zelle(1, zeile), Q(WertZelle(z.MagenVerlauf[i])));
            QCOMPARE(F->Zelle(2, zeile), Q(WertZelle(z.BlutVerlauf[i])));
            QCOMPARE(F->Zelle(3, zeile), Q(WertZelle(z.PromilleVerlauf[i])));
        }
        // The reference run is made without the window. The series are compared with ==, without a
        // tolerance, so the window must feed the model exactly the start inputs and may not round
        // anything on the way.
        const auto referenz = test::Berechnet();
        QVERIFY(z.PromilleVerlauf == referenz->PromilleVerlauf);
        QVERIFY(z.MagenVerlauf == referenz->MagenVerlauf);
    }

    // The second run has to start from scratch; a stomach or blood value carried over from the end
    // of the first would change the readouts.
    void zweiBerechnungenGleich()
    {
        F->Klick("Berechnen");
        const QStringList erste = F->Ergebnisstand();
        F->Klick("Berechnen");
        QCOMPARE(F->Ergebnisstand(), erste);
    }

    // Readouts without a sample inside the 900 computed minutes show texts that are no values.
    void ohneQualifiziertenWert_data()
    {
        QTest::addColumn<QString>("trinkdauer");
        QTest::addColumn<QString>("menge");
        // pEndeLeer means that the end of drinking has no computed sample: 1000 lies behind minute
        // 900 and -5 before minute 0, while 900 itself still counts. grenzenLeer means that the
        // level does not come down to the limits in time: with 400 g there is too much to break
        // down, and with 900 or 1000 minutes drinking lasts until the end of the computed span.
        QTest::addColumn<bool>("pEndeLeer");
        QTest::addColumn<bool>("grenzenLeer");
        QTest::newRow("400 g") << "120"
                               << "400" << false << true;
        QTest::newRow("1000 min") << "1000"
                                  << "100" << true << true;
        QTest::newRow("-5 min") << "-5"
                                << "100" << true << false;
        QTest::newRow("900 min") << "900"
                                 << "100" << false << true;
    }

    void ohneQualifiziertenWert()
    {
        QFETCH(QString, trinkdauer);
        QFETCH(QString, menge);
        QFETCH(bool, pEndeLeer);
        QFETCH(bool, grenzenLeer);
        F->Eingeben("Edit1", trinkdauer);
        F->Eingeben("Edit2", menge);
        F->Klick("Berechnen");
        // Comparing the two truth values checks both directions: the substitute text must appear
        // where it is due and must not appear in the other rows.
        QCOMPARE(F->Text("LPEnde") == Q(Texte::KeinWert), pEndeLeer);
        QCOMPARE(F->Text("LT029") == Q(Texte::NichtUnterschritten), grenzenLeer);
        QCOMPARE(F->Text("LT000") == Q(Texte::NichtUnterschritten), grenzenLeer);
        // A longer text makes the label grow to the right of its place.
        auto *lt029 = F->W("LT029");
        QCOMPARE(lt029->pos(), Rechteck(Element("LT029"), F->Form().Massstab()).topLeft());
        QVERIFY(lt029->width() >= lt029->sizeHint().width());
    }

    void eingabefehler_data()
    {
        QTest::addColumn<QString>("edit1");
        QTest::addColumn<QString>("edit2");
        QTest::addColumn<QString>("edit3");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<int>("trinkdauer");
        QTest::addColumn<int>("gewicht");
        QTest::addColumn<int>("menge");
        QTest::addColumn<QString>("label1");
        // A first calculation with the start values ran before; its inputs are 120, 70 and 100.
        QTest::newRow("Edit1 abc") << "abc"
                                   << "100"
                                   << "70"
                                   << "'abc' ist kein gültiger Integerwert." << 120 << 70 << 100 << " 10.00";
        // A blank after the digits makes the entry invalid; the field is not trimmed, and the
        // message quotes the blank.
        QTest::newRow("Edit1 Blank am Ende") << "90 "
                                             << "100"
                                             << "70"
                                             << "'90 ' ist kein gültiger Integerwert." << 120 << 70 << 100 << " 10.00";
        // This row fixes the order of reading: the duration 90 is taken over, the weight fails,
        // and the valid amount 50 is not reached, so 100 remains. The fields are thus read as
        // Edit1, Edit3, Edit2.
        QTest::newRow("Edit3 leer") << "90"
                                    << "50"
                                    << ""
                                    << "'' ist kein gültiger Integerwert." << 90 << 70 << 100 << " 10.00";
        // Duration and weight are already taken over when the amount fails. Label1 has moved as
        // well, because the weight handler ran when the text was set; the expected values follow
        // 20 × weight / (weight + 70), here 1600 / 150 = 10.67.
        QTest::newRow("Edit2 leer") << "90"
                                    << ""
                                    << "80"
                                    << "'' ist kein gültiger Integerwert." << 90 << 80 << 100 << " 10.67";
        // All three fields are valid and taken over, and only the calculation fails. An amount of
        // 100 over 0 minutes divides a nonzero number by zero; the next row has 0 over 0, which
        // floating-point arithmetic reports as an invalid operation, hence the other message.
        QTest::newRow("Edit1 0") << "0"
                                 << "100"
                                 << "70"
                                 << "Gleitkommadivision durch Null." << 0 << 70 << 100 << " 10.00";
        QTest::newRow("Edit1 0, Edit2 0") << "0"
                                          << "0"
                                          << "70"
                                          << "Ungültige Gleitkommaoperation." << 0 << 70 << 0 << " 10.00";
        // The weight handler copes with 0 and shows 0.00, since only the numerator becomes zero;
        // the error comes from the calculation afterwards.
        QTest::newRow("Edit3 0") << "120"
                                 << "100"
                                 << "0"
                                 << "Ungültige Gleitkommaoperation." << 120 << 0 << 100 << "  0.00";
        // With -70 the sum weight + 70 is zero, so the handler itself fails: the weight is stored,
        // but Label1 keeps the 10.00 it showed before.
        QTest::newRow("Edit3 -70") << "120"
                                   << "100"
                                   << "-70"
                                   << "Gleitkommadivision durch Null." << 120 << -70 << 100 << " 10.00";
    }

    // A failure ends the calculation: the fields read before it are taken over, the readouts, the
    // table and the file name keep the last complete calculation.
    void eingabefehler()
    {
        QFETCH(QString, edit1);
        QFETCH(QString, edit2);
        QFETCH(QString, edit3);
        QFETCH(QString, meldung);
        QFETCH(int, trinkdauer);
        QFETCH(int, gewicht);
        QFETCH(int, menge);
        QFETCH(QString, label1);
        // A complete calculation must come first, so that there are results, a table and a file
        // name which the failing one could damage.
        F->Klick("Berechnen");
        const QStringList vorher = F->Ergebnisstand();
        F->S<QLineEdit>("Edit1")->setText(edit1);
        F->S<QLineEdit>("Edit2")->setText(edit2);
        F->S<QLineEdit>("Edit3")->setText(edit3);
        Waechter->Abholen(); // what the weight field's handler said while the text was set
        F->Klick("Berechnen");
        const QList<Meldung> meldungen = Waechter->Abholen();
        // Exactly one message is expected, so the calculation stops at the first error. This
        // comparison also leaves the test when the list is empty, before the lines below read its
        // first element.
        QCOMPARE(Meldungstexte(meldungen), QStringList { meldung });
        QCOMPARE(meldungen[0].Symbol, QMessageBox::Critical);
        QCOMPARE(meldungen[0].Titel, Programmtitel());
        QCOMPARE(meldungen[0].Knoepfe, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(F->Z().Trinkdauer, trinkdauer);
        QCOMPARE(F->Z().Gewicht, gewicht);
        QCOMPARE(F->Z().Alkoholmenge, menge);
        QCOMPARE(F->Text("Label1"), label1);
        QCOMPARE(F->Ergebnisstand(), vorher);
        QCOMPARE(F->Z().DatenDateiName, std::string("GWTR-70-100-120-10-m.DAT"));
        QVERIFY(F->Form().isVisible());
    }

    void riesigerEintrag_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<bool>("berechnen");
        // Edit1 is looked at only when Berechnen is pressed, whereas Edit3 complains by itself as
        // soon as its text changes. Pressing the button in the second row would add a second
        // message.
        QTest::newRow("Edit1, Berechnen") << "Edit1" << true;
        QTest::newRow("Edit3 eingefügt") << "Edit3" << false;
    }

    // A million digits pasted into a field: the field holds them all; the box quotes the first and
    // last 20 with "…" between and fits on the screen.
    void riesigerEintrag()
    {
        QFETCH(QString, feld);
        QFETCH(bool, berechnen);
        const QString ziffern(1000000, QLatin1Char('7'));
        auto *eingabe = F->S<QLineEdit>(feld.toLatin1().constData());
        // Select and insert replaces the old text in one edit, as pasting does, so the handler of
        // Edit3 sees one change and reports once.
        eingabe->selectAll();
        eingabe->insert(ziffern);
        if (berechnen)
            F->Klick("Berechnen");
        const QList<Meldung> meldungen = Waechter->Abholen();
        QCOMPARE(Meldungstexte(meldungen),
            QStringList { "'" + QString(20, '7') + QString::fromUtf8("…") + QString(20, '7')
                + "' ist kein gültiger Integerwert." });
        QVERIFY2(meldungen[0].Bildschirm.contains(meldungen[0].Rahmen),
            qPrintable(QStringLiteral("%1x%2").arg(meldungen[0].Rahmen.width()).arg(meldungen[0].Rahmen.height())));
        // A QLineEdit holds 32767 characters unless told otherwise; this comparison fails if the
        // raised limit is lost and the text is cut.
        QCOMPARE(eingabe->text(), ziffern);
    }

    void gewichtsfeld_data()
    {
        QTest::addColumn<QList<int>>("tasten"); // keys, or characters typed
        QTest::addColumn<QStringList>("meldungen");
        QTest::addColumn<int>("gewicht");
        QTest::addColumn<QString>("label1");
        // End drops the selection and puts the cursor behind the text, so Backspace takes just the
        // 0 and leaves 7. Label1 then shows 20 × 7 / 77 = 1.82.
        QTest::newRow("70, Rücktaste") << QList<int> { Qt::Key_End, Qt::Key_Backspace } << QStringList {} << 7
                                       << "  1.82";
        // An empty field reports an error, and the model and Label1 both stay at the last valid
        // weight, 7.
        QTest::newRow("70, zweimal Rücktaste") << QList<int> { Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace }
                                               << QStringList { "'' ist kein gültiger Integerwert." } << 7 << "  1.82";
        // The handler also sees the steps 1 and 14 on the way, both valid and therefore silent.
        // The final 140 gives 20 × 140 / 210 = 13.33.
        QTest::newRow("140") << QList<int> { Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace, '1', '4', '0' }
                             << QStringList { "'' ist kein gültiger Integerwert." } << 140 << " 13.33";
        // Three messages come from one entry: the empty field, the lone minus sign, and -70 with
        // its zero divisor. Between them -7 is valid and sets Label1 with the divisor -7 + 70 =
        // 63; that text stays, while the stored weight has already become -70.
        QTest::newRow("-70") << QList<int> { Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace, '-', '7', '0' }
                             << QStringList { "'' ist kein gültiger Integerwert.", "'-' ist kein gültiger Integerwert.",
                                    "Gleitkommadivision durch Null." }
                             << -70 << Q(Label1Text(2 * Konstante::MyBasis * (-7.0 / 63)));
    }

    // The weight field's handler runs for every change of its text and updates Label1 at once;
    // readouts, table and file name stay.
    void gewichtsfeld()
    {
        QFETCH(QList<int>, tasten);
        QFETCH(QStringList, meldungen);
        QFETCH(int, gewicht);
        QFETCH(QString, label1);
        F->Klick("Berechnen");
        const QStringList vorher = F->Ergebnisstand();
        auto *edit3 = F->S<QLineEdit>("Edit3");
        edit3->setFocus(Qt::MouseFocusReason);
        for (int taste : tasten) {
            // Qt's codes for keys such as End and Backspace start far above 0x100, so the limit
            // tells them from typed characters. The characters need the char overload, which sends
            // a key press with its text.
            if (taste < 0x100)
                QTest::keyClick(edit3, static_cast<char>(taste));
            else
                QTest::keyClick(edit3, static_cast<Qt::Key>(taste));
        }
        QCOMPARE(Meldungstexte(Waechter->Abholen()), meldungen);
        QCOMPARE(F->Z().Gewicht, gewicht);
        QCOMPARE(F->Text("Label1"), label1);
        QCOMPARE(F->Ergebnisstand(), vorher);
    }

    // Aufgabe1 switches the elimination to a constant rate, so the weight no longer enters Label1.
    // With the dependence still on, 7 would show 1.82 and 0 would show 0.00; here even 0 raises no
    // change.
    void gewichtBeiKonstanterElimination()
    {
        F->Klick("Aufgabe1");
        for (const char *gewicht : { "7", "140", "0" }) {
            F->S<QLineEdit>("Edit3")->setText(QString::fromLatin1(gewicht));
            QCOMPARE(F->Text("Label1"), QStringLiteral(" 10.00"));
        }
    }

    void auswahl_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<double>("faktor");
        QTest::addColumn<int>("defizit");
        QTest::addColumn<QString>("label2");
        QTest::addColumn<QString>("label3");
        QTest::addColumn<QString>("sexGewaehlt");
        QTest::addColumn<QString>("magenGewaehlt");
        QTest::newRow("weiblich") << "TRBweiblich" << Konstante::FaktorWeiblich << 10 << "  0.56"
                                  << " 10.00"
                                  << "TRBweiblich"
                                  << "TRBleer";
        // The deficit grows by 5 with each quarter of stomach filling, from 10 when empty to 30
        // when full, so 3/4 gives 10 + 3 × 5 = 25. The sex factor and Label2 must stay as they are
        // in these rows.
        QTest::newRow("1/4") << "TRBviertel" << Konstante::FaktorMaennlich << 15 << "  0.67"
                             << " 15.00"
                             << "TRBmaennlich"
                             << "TRBviertel";
        QTest::newRow("1/2") << "TRBhalb" << Konstante::FaktorMaennlich << 20 << "  0.67"
                             << " 20.00"
                             << "TRBmaennlich"
                             << "TRBhalb";
        QTest::newRow("3/4") << "TRBdreiviertel" << Konstante::FaktorMaennlich << 25 << "  0.67"
                             << " 25.00"
                             << "TRBmaennlich"
                             << "TRBdreiviertel";
        QTest::newRow("voll") << "TRBvoll" << Konstante::FaktorMaennlich << 30 << "  0.67"
                              << " 30.00"
                              << "TRBmaennlich"
                              << "TRBvoll";
    }

    // A click selects the option, clears the others of its group only and runs the group's handler.
    void auswahl()
    {
        QFETCH(QString, option);
        QFETCH(double, faktor);
        QFETCH(int, defizit);
        QFETCH(QString, label2);
        QFETCH(QString, label3);
        QFETCH(QString, sexGewaehlt);
        QFETCH(QString, magenGewaehlt);
        F->Klick("Berechnen");
        const QStringList vorher = F->Ergebnisstand();
        F->Klick(option.toLatin1().constData());
        // One side of each comparison is a QString, so the texts are compared and not the
        // pointers. Exactly one option in each group may be checked.
        for (const char *name : Optionen)
            QCOMPARE(F->S<QRadioButton>(name)->isChecked(), name == sexGewaehlt || name == magenGewaehlt);
        QCOMPARE(F->Z().Fluessigkeitsfaktor, faktor);
        QCOMPARE(F->Z().Maennlich, faktor == Konstante::FaktorMaennlich);
        QCOMPARE(F->Z().Resorbtionsdefizit, defizit);
        QCOMPARE(F->Text("Label2"), label2);
        QCOMPARE(F->Text("Label3"), label3);
        // An option changes the inputs and their labels at once, but the results stay until
        // Berechnen is pressed again.
        QCOMPARE(F->Ergebnisstand(), vorher);
        // The selected option is its group's tab stop, the others are not.
        for (const char *name : Optionen)
            QCOMPARE(bool(F->W(name)->focusPolicy() & Qt::TabFocus), F->S<QRadioButton>(name)->isChecked());
    }

    // Arrow keys move the selection within a group and run the handler like a click.
    void auswahlMitTastatur()
    {
        auto *leer = F->S<QRadioButton>("TRBleer");
        leer->setFocus(Qt::TabFocusReason);
        QTest::keyClick(leer, Qt::Key_Down);
        QVERIFY(F->S<QRadioButton>("TRBviertel")->isChecked());
        QCOMPARE(F->Z().Resorbtionsdefizit, 15);
        QCOMPARE(F->Text("Label3"), QStringLiteral(" 15.00"));
        // Focus and tab stop move along with the selection; otherwise the next arrow key would
        // start from the old option, and Tab would return to one that is no longer selected.
        QCOMPARE(QApplication::focusWidget(), F->W("TRBviertel"));
        QVERIFY(!(leer->focusPolicy() & Qt::TabFocus));
        QVERIFY(F->S<QRadioButton>("TRBmaennlich")->isChecked());
    }

    void voreinstellung_data()
    {
        QTest::addColumn<QStringList>("vorher"); // clicks before the preset
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QStringList>("gewaehlt"); // options that become selected, in order
        QTest::addColumn<int>("defizit");
        QTest::addColumn<QString>("label3");
        QTest::addColumn<bool>("gewichtsabhaengig");
        QTest::addColumn<bool>("sexFrei");
        QTest::addColumn<bool>("magenFrei");
        const QStringList keine;
        // With the empty stomach already selected, the first three presets store a deficit of 0
        // and Aufgabe2c stores 10. Label3 is not redrawn by a preset, so it still reads 10.00
        // beside a stored 0.
        QTest::newRow("leer, Aufg. 1") << keine << "Aufgabe1" << keine << 0 << " 10.00" << false << false << false;
        QTest::newRow("leer, Aufg. 2a") << keine << "Aufgabe2a" << keine << 0 << " 10.00" << true << false << false;
        QTest::newRow("leer, Aufg. 2b") << keine << "Aufgabe2b" << keine << 0 << " 10.00" << true << true << false;
        QTest::newRow("leer, Aufg. 2c") << keine << "Aufgabe2c" << keine << 10 << " 10.00" << true << true << true;
        // Here the preset has to select TRBleer itself. That runs the stomach handler, which
        // stores 10 and redraws Label3, so the deficit ends at 10 although the same preset gives 0
        // when TRBleer was selected before.
        QTest::newRow("1/2, Aufg. 1") << QStringList { "TRBhalb" } << "Aufgabe1" << QStringList { "TRBleer" } << 10
                                      << " 10.00" << false << false << false;
        QTest::newRow("3/4, Aufg. 2a") << QStringList { "TRBdreiviertel" } << "Aufgabe2a" << QStringList { "TRBleer" }
                                       << 10 << " 10.00" << true << false << false;
        QTest::newRow("voll, Aufg. 2b") << QStringList { "TRBvoll" } << "Aufgabe2b" << QStringList { "TRBleer" } << 10
                                        << " 10.00" << true << true << false;
        QTest::newRow("1/4, Aufg. 2c") << QStringList { "TRBviertel" } << "Aufgabe2c" << QStringList { "TRBleer" } << 10
                                       << " 10.00" << true << true << true;
        // The second press finds TRBleer selected, no handler runs, and the 0 of the preset
        // remains. The result thus depends on the selection before the click, not on the preset
        // alone.
        QTest::newRow("1/2, Aufg. 1, Aufg. 1")
            << QStringList { "TRBhalb", "Aufgabe1" } << "Aufgabe1" << keine << 0 << " 10.00" << false << false << false;
        // Berechnen redraws Label3 from the stored deficit of 0; this is how the label comes to
        // show 0.00, and Aufgabe2a leaves it so.
        QTest::newRow("Aufg. 1, Berechnen, Aufg. 2a") << QStringList { "Aufgabe1", "Berechnen" } << "Aufgabe2a" << keine
                                                      << 0 << "  0.00" << true << false << false;
        // Only the sex option has to change. The stomach handler does not run, so the deficit
        // stays at 0.
        QTest::newRow("weiblich, Aufg. 2b") << QStringList { "TRBweiblich" } << "Aufgabe2b"
                                            << QStringList { "TRBmaennlich" } << 0 << " 10.00" << true << true << false;
        QTest::newRow("weiblich, voll, Aufg. 2c")
            << QStringList { "TRBweiblich", "TRBvoll" } << "Aufgabe2c" << QStringList { "TRBmaennlich", "TRBleer" }
            << 10 << " 10.00" << true << true << true;
        QTest::newRow("Aufg. 1, Aufg. 2c")
            << QStringList { "Aufgabe1" } << "Aufgabe2c" << keine << 10 << " 10.00" << true << true << true;
    }

    void voreinstellung()
    {
        QFETCH(QStringList, vorher);
        QFETCH(QString, knopf);
        QFETCH(QStringList, gewaehlt);
        QFETCH(int, defizit);
        QFETCH(QString, label3);
        QFETCH(bool, gewichtsabhaengig);
        QFETCH(bool, sexFrei);
        QFETCH(bool, magenFrei);
        for (const QString &name : vorher)
            F->Klick(name.toLatin1().constData());
        const QStringList stand = F->Ergebnisstand();
        const QString label1 = F->Text("Label1");

        // The connections are made after the preparing clicks, so the list records only what the
        // preset selects, in that order.
        QStringList ausgewaehlt;
        for (const char *name : Optionen)
            connect(F->S<QRadioButton>(name), &QRadioButton::toggled, this, [&ausgewaehlt, name](bool an) {
                // Selecting one option also switches off another of its group, which emits the
                // same signal with false; that half is left out.
                if (an)
                    ausgewaehlt << QString::fromLatin1(name);
            });
        F->Klick(knopf.toLatin1().constData());

        QCOMPARE(ausgewaehlt, gewaehlt);
        for (const char *name : Optionen) {
            const auto *option = F->S<QRadioButton>(name);
            // The parent tells the groups apart, since the sex options lie in Startwerte and the
            // stomach options directly in the window. A change to that nesting needs a change here
            // as well.
            const bool sex = option->parentWidget() == F->W("Startwerte");
            QCOMPARE(option->isChecked(), QByteArray(name) == "TRBmaennlich" || QByteArray(name) == "TRBleer");
            QCOMPARE(option->isEnabled(), sex ? sexFrei : magenFrei);
        }
        const Modellzustand &z = F->Z();
        QCOMPARE(z.Resorbtionsdefizit, defizit);
        QCOMPARE(z.MyGewichtsabhaengig, gewichtsabhaengig);
        QCOMPARE(z.Fluessigkeitsfaktor, Konstante::FaktorMaennlich);
        QVERIFY(z.Maennlich);
        QCOMPARE(F->Text("Label2"), QStringLiteral("  0.67"));
        QCOMPARE(F->Text("Label3"), label3);
        QCOMPARE(F->Text("Label1"), label1);
        QCOMPARE(F->Ergebnisstand(), stand);
        // Presets lock options but never each other, so the user can always move on to another
        // one.
        for (const char *knopfName : { "Aufgabe1", "Aufgabe2a", "Aufgabe2b", "Aufgabe2c" })
            QVERIFY(F->W(knopfName)->isEnabled());
    }

    // A disabled option cannot be selected, neither by mouse nor by keyboard.
    void gesperrteOption()
    {
        // Aufgabe2b locks the stomach group and leaves the sex group free. The click on TRBvoll
        // would store 30, so the remaining 0 shows that its handler did not run either.
        F->Klick("Aufgabe2b");
        F->Klick("TRBvoll");
        QVERIFY(F->S<QRadioButton>("TRBleer")->isChecked());
        QCOMPARE(F->Z().Resorbtionsdefizit, 0);
        // Aufgabe1 locks the sex group too; the later Aufgabe2b frees it again for the keyboard
        // part.
        F->Klick("Aufgabe1");
        F->Klick("TRBweiblich");
        QVERIFY(F->S<QRadioButton>("TRBmaennlich")->isChecked());
        QCOMPARE(F->Z().Fluessigkeitsfaktor, Konstante::FaktorMaennlich);
        F->Klick("Aufgabe2b");
        auto *maennlich = F->S<QRadioButton>("TRBmaennlich");
        maennlich->setFocus(Qt::TabFocusReason);
        QTest::keyClick(maennlich, Qt::Key_Down);
        QVERIFY(F->S<QRadioButton>("TRBweiblich")->isChecked());
        // TRBweiblich is the last option of its group: Down neither wraps round to TRBmaennlich
        // nor moves on to the locked stomach options.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // the stomach options are another group
        QVERIFY(F->S<QRadioButton>("TRBleer")->isChecked());
        QVERIFY(F->S<QRadioButton>("TRBweiblich")->isChecked());
    }

    void tabulator_data()
    {
        QTest::addColumn<QStringList>("vorher");
        QTest::addColumn<QStringList>("kreis"); // focus after each Tab from Edit1
        // The part of the circle that is the same in each row. What varies is in front of it: a
        // free group is entered at its selected option only, and a locked group is skipped. The
        // list ends with Edit1, so each row describes a full round.
        const QStringList ende = { "Berechnen", "StringGrid1", "Aufgabe1", "Aufgabe2a", "Aufgabe2b", "Aufgabe2c",
            "DatenDatei", "Beenden", "Edit1" };
        QTest::newRow("Start") << QStringList {} << QStringList { "Edit2", "Edit3", "TRBmaennlich", "TRBleer" } + ende;
        QTest::newRow("weiblich") << QStringList { "TRBweiblich" }
                                  << QStringList { "Edit2", "Edit3", "TRBweiblich", "TRBleer" } + ende;
        QTest::newRow("weiblich, 3/4") << QStringList { "TRBweiblich", "TRBdreiviertel" }
                                       << QStringList { "Edit2", "Edit3", "TRBweiblich", "TRBdreiviertel" } + ende;
        QTest::newRow("Aufg. 1") << QStringList { "Aufgabe1" } << QStringList { "Edit2", "Edit3" } + ende;
        QTest::newRow("Aufg. 2b") << QStringList { "Aufgabe2b" }
                                  << QStringList { "Edit2", "Edit3", "TRBmaennlich" } + ende;
    }

    void tabulator()
    {
        QFETCH(QStringList, vorher);
        QFETCH(QStringList, kreis);
        for (const QString &name : vorher)
            F->Klick(name.toLatin1().constData());
        F->W("Edit1")->setFocus(Qt::TabFocusReason);
        QStringList vorwaerts;
        for (qsizetype i = 0; i < kreis.size(); ++i) {
            // Each key goes to the widget that got the focus from the previous one. The grid has
            // to pass Tab on to Aufgabe1 instead of using it to move between cells.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            vorwaerts << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(vorwaerts, kreis);
        QStringList rueckwaerts;
        for (qsizetype i = 0; i < kreis.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            // Going backwards, Beenden comes first and Edit1 last. Prepending turns this into
            // forward order, so the expected list is the circle with Edit1 moved from its end to
            // its front.
            rueckwaerts.prepend(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(rueckwaerts, QStringList { "Edit1" } + kreis.first(kreis.size() - 1));
        // Entering a field by keyboard selects its text.
        QCOMPARE(F->S<QLineEdit>("Edit1")->selectedText(), QStringLiteral("120"));
    }

    // Enter clicks the button that has the focus; in an entry field Enter and Escape click nothing.
    void eingabetaste()
    {
        auto *edit1 = F->S<QLineEdit>("Edit1");
        QTest::keyClick(edit1, Qt::Key_Return);
        QTest::keyClick(edit1, Qt::Key_Enter);
        QTest::keyClick(edit1, Qt::Key_Escape);
        // Label27 gets a file name with a complete calculation, so the remaining blank shows that
        // none was started.
        QCOMPARE(F->Text("Label27"), QStringLiteral(" "));
        auto *berechnen = F->W("Berechnen");
        berechnen->setFocus(Qt::TabFocusReason);
        QTest::keyClick(berechnen, Qt::Key_Return);
        QCOMPARE(F->Text("Label27"), QStringLiteral("GWTR-70-100-120-10-m.DAT"));
    }

    void tabelle()
    {
        F->Klick("Berechnen");
        auto *grid = F->S<TStringGrid>("StringGrid1");
        // The headings are not part of the model, which is therefore one row and one column
        // smaller than the grid. Model index (0, 0) is the cell that the tests address as (1, 1).
        QCOMPARE(grid->model()->rowCount() + 1, GridZeilen);
        QCOMPARE(grid->model()->columnCount() + 1, GridSpalten);
        QCOMPARE(grid->currentIndex(), grid->model()->index(0, 0));
        const QString vorher = F->Zelle(1, 1);
        grid->setFocus(Qt::TabFocusReason);
        // Typing, F2, Return and a double click are common ways to open a cell editor. None may
        // leave a line edit in the grid, take the focus away or change the text.
        QTest::keyClicks(grid, "5");
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(grid, Qt::Key_Return);
        const QRect zelle = grid->visualRect(grid->currentIndex());
        // An item view receives its mouse events on the viewport, and visualRect() gives
        // coordinates in that viewport.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, zelle.center());
        QCOMPARE(QApplication::focusWidget(), grid);
        QVERIFY(grid->findChildren<QLineEdit *>().isEmpty());
        QCOMPARE(F->Zelle(1, 1), vorher);

        // The fixed row and column stay in view when the table scrolls.
        grid->scrollToBottom();
        // The table must really have scrolled before the checks on the headings mean anything.
        QTRY_VERIFY(grid->verticalScrollBar()->value() > 0);
        QVERIFY(grid->horizontalHeader()->isVisible() && grid->horizontalHeader()->geometry().top() <= 2);
        QVERIFY(grid->rowAt(0) > 100);
        // The fixed column has to scroll along with the rows; otherwise the times would stand
        // beside the values of other rows.
        QCOMPARE(grid->verticalHeader()->logicalIndexAt(0), grid->rowAt(0));

        // A rectangle of cells by keyboard; whole rows cannot be chosen from the fixed column.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
        // One step right and one step down with Shift extend the selection from a single cell to 2
        // × 2 cells.
        QCOMPARE(grid->selectionModel()->selectedIndexes().size(), 4);
        QVERIFY(!grid->verticalHeader()->sectionsClickable());
    }

    void datenDatei_data()
    {
        QTest::addColumn<QStringList>("vorher"); // clicks, or "Feld=Text"
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("erzeugt");
        QTest::newRow("vor jeder Berechnung") << QStringList {} << " " << false;
        QTest::newRow("nach Berechnung") << QStringList { "Berechnen" } << "GWTR-70-100-120-10-m.DAT" << true;
        // All inputs differ from those of the calculation, yet name and contents must still belong
        // to 70, 100 and 120.
        QTest::newRow("Eingaben seither geändert")
            << QStringList { "Berechnen", "Edit1=60", "Edit2=20", "Edit3=80", "TRBweiblich", "TRBvoll" }
            << "GWTR-70-100-120-10-m.DAT" << true;
        QTest::newRow("zweimal") << QStringList { "Berechnen", "DatenDatei" } << "GWTR-70-100-120-10-m.DAT" << true;
        QTest::newRow("nach Fehlschlag") << QStringList { "Berechnen", "Edit1=0", "Berechnen" }
                                         << "GWTR-70-100-120-10-m.DAT" << true;
        // Aufgabe1 locks the sex options, so the click on TRBweiblich has no effect and the name
        // ends in m. The weight 60 and the deficit 0 of the preset do go into the name.
        QTest::newRow("Aufg. 1") << QStringList { "Aufgabe1", "Edit3=60", "TRBweiblich", "Berechnen" }
                                 << "GWTR-60-100-120-0-m.DAT" << true;
    }

    // The export writes the series of the last complete calculation under its name, whatever was
    // changed since; without a complete calculation there is no file and a box says so.
    void datenDatei()
    {
        QFETCH(QStringList, vorher);
        QFETCH(QString, name);
        QFETCH(bool, erzeugt);
        for (const QString &schritt : vorher) {
            // A step without "=" gives -1 and is taken as a click. "Edit1=60" splits at position 5
            // into the field Edit1 and the text 60.
            if (const qsizetype gleich = schritt.indexOf('='); gleich > 0)
                F->S<QLineEdit>(schritt.left(gleich).toLatin1().constData())->setText(schritt.mid(gleich + 1));
            else
                F->Klick(schritt.toLatin1().constData());
        }
        // Drops messages of the preparing steps, such as the division by zero in "nach
        // Fehlschlag", so that only the export's own message counts below.
        Waechter->Abholen();
        const Modellzustand &z = F->Z();
        const std::string inhalt = DatenDateiInhalt(z.MagenVerlauf, z.BlutVerlauf, z.PromilleVerlauf);
        F->Klick("DatenDatei");

        QCOMPARE(F->Text("Label27"), name);
        // Hidden files are listed too, so a temporary file left behind by the export would show up
        // beside the expected one.
        const QStringList dateien = QDir::current().entryList(QDir::Files | QDir::Hidden);
        if (erzeugt) {
            QCOMPARE(Meldungstexte(Waechter->Abholen()), QStringList {});
            QCOMPARE(dateien, QStringList { name });
            QCOMPARE(DateiInhalt(name), QByteArray::fromStdString(inhalt));
        } else {
            const QList<Meldung> meldungen = Waechter->Abholen();
            QCOMPARE(Meldungstexte(meldungen), QStringList { Q(Texte::DatenDateiNichtErzeugt) });
            QCOMPARE(meldungen[0].Symbol, QMessageBox::NoIcon);
            QCOMPARE(meldungen[0].Titel, Programmtitel());
            QCOMPARE(meldungen[0].Knoepfe, QMessageBox::StandardButtons(QMessageBox::Ok));
            // Halving odd widths and heights rounds, so the centres may differ by one pixel.
            QVERIFY(qAbs(meldungen[0].Rahmen.center().x() - meldungen[0].Bildschirm.center().x()) <= 1);
            QVERIFY(qAbs(meldungen[0].Rahmen.center().y() - meldungen[0].Bildschirm.center().y()) <= 1);
            QCOMPARE(dateien, QStringList {});
        }
    }

    // The expected contents come from a reference run with the start values and not from the
    // window's own state, so a change of input that altered the stored series would be noticed
    // here.
    void datenDateiNachAenderungWieStartwerte()
    {
        F->Klick("Berechnen");
        F->Eingeben("Edit1", "60");
        F->Klick("TRBweiblich");
        F->Klick("DatenDatei");
        const auto referenz = test::Berechnet();
        QCOMPARE(DateiInhalt("GWTR-70-100-120-10-m.DAT"),
            QByteArray::fromStdString(
                DatenDateiInhalt(referenz->MagenVerlauf, referenz->BlutVerlauf, referenz->PromilleVerlauf)));
    }

    void schreibgeschuetzteDatei()
    {
        F->Klick("Berechnen");
        const QString name = QStringLiteral("GWTR-70-100-120-10-m.DAT");
        {
            // The block ends the life of the QFile, which writes out and closes the file before
            // its permissions change.
            QFile alt(name);
            QVERIFY(alt.open(QIODevice::WriteOnly));
            alt.write("alt");
        }
        QVERIFY(QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        F->Klick("DatenDatei");
        QCOMPARE(Meldungstexte(Waechter->Abholen()), QStringList { Q(Texte::DatenDateiNichtErzeugt) });
        // The old contents must survive. On Unix a file can be replaced through its directory even
        // when it is write-protected itself, so the message alone would not prove this.
        QCOMPARE(DateiInhalt(name), QByteArray("alt"));
    }

    void beenden()
    {
        F->Klick("Beenden");
        QVERIFY(!F->Form().isVisible());
    }

    void programmtitel_data()
    {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("titel");
        // The title is the file name without its directory, cut at the first dot, with all letters
        // after the first made small. The first letter is kept as it is, so pegelrechner stays
        // small, and a name that begins with a dot leaves nothing.
        QTest::newRow("RECHNER.EXE") << "C:/PROGRAMME/RECHNER.EXE"
                                     << "Rechner";
        QTest::newRow("pegelrechner") << "/usr/bin/pegelrechner"
                                      << "pegelrechner";
        QTest::newRow("Pegel.tar.gz") << "/opt/PEGEL.tar.gz"
                                      << "Pegel";
        QTest::newRow("ÄRGER.EXE") << "ÄRGER.EXE"
                                   << "Ärger";
        QTest::newRow(".versteckt") << "/tmp/.versteckt"
                                    << "";
        QTest::newRow("x") << "X"
                           << "X";
    }

    void programmtitel()
    {
        QFETCH(QString, datei);
        QFETCH(QString, titel);
        QCOMPARE(ProgrammtitelAus(datei), titel);
    }
};

// Supplies main() with the QApplication that widgets need. The moc file is included below because
// the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(FensterTest)
#include "FensterTest.moc"
