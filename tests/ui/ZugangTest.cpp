// What assistive technology finds in the window, through Qt's accessibility interfaces: the names
// of entry fields, readouts and the programmer corner's values, the captions of labels, buttons,
// radio buttons and group boxes, the table's cells with their headers, and the message boxes.
#include "Testhilfen.h"

#include "model/Fehler.h"
#include "ui/Fehlermeldung.h"
#include "ui/Geometrie.h"
#include "ui/StringGrid.h"
#include "ui/Zugaenglichkeit.h"

#include <QAccessible>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace pegel;
using namespace pegel::test;

namespace {

QAccessibleInterface *Zugang(QObject *objekt)
{
    return QAccessible::queryAccessibleInterface(objekt);
}

QString Textinhalt(QAccessibleInterface *zugang)
{
    QAccessibleTextInterface *text = zugang->textInterface();
    return text ? text->text(0, text->characterCount()) : QString();
}

// Every name below an interface, itself included.
QStringList Namen(QAccessibleInterface *zugang)
{
    QStringList namen { zugang->text(QAccessible::Name) };
    for (int i = 0; i < zugang->childCount(); ++i)
        namen << Namen(zugang->child(i));
    return namen;
}

// What a message box shows assistive technology while it is open.
struct Meldungszugang {
    QAccessible::Role Rolle = QAccessible::NoRole;
    QString Name;
    QStringList Namen;
};

// Reads every message box through its accessibility while its modal loop runs; the watchdog,
// installed before it, confirms the box afterwards.
class Meldungsleser : public QObject {
public:
    Meldungsleser() { qApp->installEventFilter(this); }
    ~Meldungsleser() override { qApp->removeEventFilter(this); }
    QList<Meldungszugang> Gelesen;

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override
    {
        if (ereignis->type() == QEvent::Show)
            if (auto *box = qobject_cast<QMessageBox *>(objekt))
                QTimer::singleShot(0, box, [this, box] {
                    QAccessibleInterface *zugang = Zugang(box);
                    Gelesen.append({ zugang->role(), zugang->text(QAccessible::Name), Namen(zugang) });
                });
        return false;
    }
};

} // namespace

class ZugangTest : public Fenstertest {
    Q_OBJECT

private slots:
    void fenster()
    {
        QAccessibleInterface *zugang = Zugang(&F->Form());
        QCOMPARE(zugang->role(), QAccessible::Window);
        QCOMPARE(zugang->text(QAccessible::Name), QStringLiteral("Der Pegelrechner"));
    }

    // Entry fields after their captions, readouts after their row and column, the programmer
    // corner's values after their captions; each with its text as value.
    void namen_data()
    {
        QTest::addColumn<QString>("steuerelement");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("wert");
        const char *const zeilen[][3] = {
            { "Edit1", "Trinkdauer in Min.", "120" },
            { "Edit2", "Alkoholmenge in g", "100" },
            { "Edit3", "Gewicht in kg", "70" },
            { "LTEnde", "Trinkende, Zeit", " 2 : 00" },
            { "LPEnde", "Trinkende, Blutalkoholkonzentration", "   0.00" },
            { "LTmax", "max. Blutalkoholkonzentration, Zeit", " 0 : 00" },
            { "LPmax", "max. Blutalkoholkonzentration, Blutalkoholkonzentration", "   0.00" },
            { "LT029", "Fahrtüchtigkeit, Zeit", " 0 : 00" },
            { "LP029", "Fahrtüchtigkeit, Blutalkoholkonzentration", "0,29" },
            { "LT000", "Ernüchterung, Zeit", " 0 : 00" },
            { "LPNuechtern", "Ernüchterung, Blutalkoholkonzentration", "0,00" },
            { "Label1", "my in g/h", " 10.00" },
            { "Label2", "Flüssigkeitshaushaltsfaktor", "  0.67" },
            { "Label3", "Resorbtionsdefizit in %", " 10.00" },
            { "Label27", "Dateiname", " " },
        };
        for (const auto &z : zeilen)
            QTest::newRow(z[0]) << QString::fromUtf8(z[0]) << QString::fromUtf8(z[1]) << QString::fromUtf8(z[2]);
    }

    void namen()
    {
        QFETCH(QString, steuerelement);
        QFETCH(QString, name);
        QFETCH(QString, wert);
        QWidget *w = F->W(steuerelement.toLatin1().constData());
        QAccessibleInterface *zugang = Zugang(w);
        const bool feld = steuerelement.startsWith(QStringLiteral("Edit"));
        QCOMPARE(zugang->role(), feld ? QAccessible::EditableText : QAccessible::StaticText);
        QCOMPARE(zugang->text(QAccessible::Name), name);
        QCOMPARE(zugang->text(QAccessible::Value), wert);
        QCOMPARE(Textinhalt(zugang), wert);
    }

    // An entry field is labelled by its caption, which names it for technology that follows the
    // relation instead of the name.
    void eingabefeldBeschriftung_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("beschriftung");
        QTest::newRow("Edit1") << "Edit1"
                               << "LTrinkdauer";
        QTest::newRow("Edit2") << "Edit2"
                               << "LAlkoholmenge";
        QTest::newRow("Edit3") << "Edit3"
                               << "LGewicht";
    }

    void eingabefeldBeschriftung()
    {
        QFETCH(QString, feld);
        QFETCH(QString, beschriftung);
        // Qt also gives the group box around it as a label.
        QList<QObject *> beschriftungen;
        for (const auto &[zugang, relation] : Zugang(F->W(feld.toLatin1().constData()))->relations(QAccessible::Label))
            beschriftungen << zugang->object();
        QVERIFY(beschriftungen.contains(F->W(beschriftung.toLatin1().constData())));
        QCOMPARE(Zugang(F->W(beschriftung.toLatin1().constData()))->text(QAccessible::Name).simplified(),
            Zugang(F->W(feld.toLatin1().constData()))->text(QAccessible::Name));
    }

    // Labels, buttons, radio buttons and group boxes keep their captions as names; the two fixed
    // readouts are named after their place, like the others.
    void beschriftungen_data()
    {
        QTest::addColumn<QString>("steuerelement");
        const auto benannt = [](std::string_view name) {
            for (const Zugangsname &n : Zugangsnamen())
                if (n.Steuerelement == name)
                    return true;
            return false;
        };
        for (const Steuerelement &e : Steuerelemente())
            if (!e.Text.empty() && !benannt(e.Name))
                QTest::newRow(std::string(e.Name).c_str()) << Q(e.Name);
    }

    void beschriftungen()
    {
        QFETCH(QString, steuerelement);
        const Steuerelement &e = Element(steuerelement.toStdString());
        QAccessibleInterface *zugang = Zugang(F->W(std::string(e.Name).c_str()));
        QCOMPARE(zugang->text(QAccessible::Name), Q(e.Text));
        switch (e.Typ) {
        case Art::Beschriftung:
            QCOMPARE(zugang->role(), QAccessible::StaticText);
            QCOMPARE(Textinhalt(zugang), Q(e.Text));
            break;
        case Art::Knopf:
            QCOMPARE(zugang->role(), QAccessible::Button);
            break;
        case Art::Option:
            QCOMPARE(zugang->role(), QAccessible::RadioButton);
            break;
        case Art::Gruppe:
        case Art::Rahmen:
            QCOMPARE(zugang->role(), QAccessible::Grouping);
            break;
        case Art::Eingabe:
        case Art::Tabelle:
            break;
        }
    }

    // The readouts give the texts of the last calculation.
    void anzeigenNachBerechnen()
    {
        F->Klick("Berechnen");
        for (const char *name : { "LTEnde", "LPEnde", "LTmax", "LPmax", "LT029", "LT000", "Label1", "Label27" }) {
            QAccessibleInterface *zugang = Zugang(F->W(name));
            QCOMPARE(zugang->text(QAccessible::Value), F->Text(name));
            QCOMPARE(Textinhalt(zugang), F->Text(name));
        }
        QCOMPARE(Zugang(F->W("LPmax"))->text(QAccessible::Value), QStringLiteral("  1.29"));
    }

    // Every cell is reached with its column header (M, B, P) and its row header (the time); the
    // blanks that place a text in its cell are not read.
    void tabelle()
    {
        F->Klick("Berechnen");
        QAccessibleInterface *zugang = Zugang(F->W("StringGrid1"));
        QCOMPARE(zugang->role(), QAccessible::Table);
        QAccessibleTableInterface *tabelle = zugang->tableInterface();
        QVERIFY(tabelle);
        QCOMPARE(tabelle->columnCount(), GridSpalten - 1);
        QCOMPARE(tabelle->rowCount(), GridZeilen - 1);
        const QString spalten[] = { "M", "B", "P" };
        for (int zeile = 0; zeile < tabelle->rowCount(); ++zeile)
            for (int spalte = 0; spalte < tabelle->columnCount(); ++spalte) {
                QAccessibleInterface *zelle = tabelle->cellAt(zeile, spalte);
                QAccessibleTableCellInterface *z = zelle->tableCellInterface();
                QCOMPARE(z->columnHeaderCells().size(), 1);
                QCOMPARE(z->columnHeaderCells().front()->text(QAccessible::Name), spalten[spalte]);
                QCOMPARE(z->rowHeaderCells().size(), 1);
                QCOMPARE(z->rowHeaderCells().front()->text(QAccessible::Name), F->Zelle(0, zeile + 1).trimmed());
                QCOMPARE(zelle->text(QAccessible::Name), F->Zelle(spalte + 1, zeile + 1).trimmed());
            }
        QCOMPARE(tabelle->cellAt(19, 1)->text(QAccessible::Name), QStringLiteral("46.38"));
        QCOMPARE(tabelle->cellAt(19, 1)->tableCellInterface()->rowHeaderCells().front()->text(QAccessible::Name),
            QStringLiteral("2.00"));
    }

    // A message box is read as it stands: an alert with the program's title, its text and its
    // button.
    void meldungen()
    {
        Meldungsleser leser;
        F->Klick("DatenDatei");
        F->Eingeben("Edit1", QStringLiteral("12a"));
        F->Klick("Berechnen");
        QCOMPARE(Waechter->Abholen().size(), 2);
        const QString texte[] = { Q(Texte::DatenDateiNichtErzeugt), QStringLiteral("'12a' ist kein gültiger Integerwert.") };
        QCOMPARE(leser.Gelesen.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const Meldungszugang &m = leser.Gelesen[i];
            QCOMPARE(m.Rolle, QAccessible::AlertMessage);
            QCOMPARE(m.Name, Programmtitel());
            QVERIFY2(m.Namen.contains(texte[i]), qPrintable(m.Namen.join(" | ")));
            QVERIFY2(m.Namen.contains(QStringLiteral("OK")), qPrintable(m.Namen.join(" | ")));
        }
    }
};

QTEST_MAIN(ZugangTest)
#include "ZugangTest.moc"
