/*
 * Sends seeded random keystrokes and clicks to the window and checks after each one that widgets,
 * model and displayed results fit together. Expected texts are formed from the model's current
 * values. Between steps the test keeps the last results and table it accepted, along with which
 * option groups should be enabled. A complete calculation is checked in full and becomes the new
 * reference, a failed one may change only table rows, and other actions must leave the results
 * alone. Messages have to be fetched before the check, because they tell a failed calculation from
 * a complete one.
 */
#include "Testhilfen.h"

#include "model/Auswertung.h"
#include "model/Fehler.h"
#include "model/GanzzahlAusText.h"
#include "output/DatenDatei.h"
#include "output/Ergebnistexte.h"
#include "ui/StringGrid.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <vector>
#include <random>

using namespace pegel;
using namespace pegel::test;

namespace {

// The options of each group, the preset buttons and what each locks, from the form's tables; the form's
// own tests check the tables' rows.
std::vector<const char *> Gruppenoptionen(Optionsgruppe gruppe)
{
    std::vector<const char *> namen;
    for (const Optionsangaben &o : Optionstabelle)
        if (o.Gruppe == gruppe)
            namen.push_back(o.Name.data()); // the names are literals, with their terminating zero
    return namen;
}
// The random clicks index this list with 0 to 1 and Magenoptionen with 0 to 4, so the option table
// must supply at least two and five entries.
const std::vector<const char *> Geschlechter = Gruppenoptionen(Optionsgruppe::Geschlecht);
const std::vector<const char *> Magenoptionen = Gruppenoptionen(Optionsgruppe::Magen);
const char *const Felder[] = { "Edit1", "Edit2", "Edit3" };
// The digits are repeated so that about four in five drawn characters are digits; the rest are
// signs, a blank and characters that occur in hexadecimal input.
const char Zeichen[] = "0123456789012345678901234567890-+ $xXa";

std::optional<std::int32_t> Ganzzahl(const QString &text)
{
    // Text that does not convert becomes an empty optional, which lets the caller skip a check
    // instead of ending the test with an exception.
    try {
        return GanzzahlAusText(text.toStdString());
    } catch (const Fehler &) {
        return std::nullopt;
    }
}

// The message texts a user may meet while using the window with a writable working directory.
bool ErwarteteMeldung(const QString &text)
{
    // The pattern is anchored, so the whole message must fit and not just a part of it. The dot
    // also matches line breaks, whatever the quoted input contains.
    static const QRegularExpression keinIntegerwert(
        QRegularExpression::anchoredPattern(QStringLiteral("'.*' ist kein gültiger Integerwert\\.")),
        QRegularExpression::DotMatchesEverythingOption);
    return keinIntegerwert.match(text).hasMatch() || text == QStringLiteral("Gleitkommadivision durch Null.")
        || text == QStringLiteral("Ungültige Gleitkommaoperation.") || text == QStringLiteral("Gleitkommaüberlauf.")
        || text == Q(Texte::DatenDateiNichtErzeugt);
}

} // namespace

// Random user actions with a fixed seed; after each one the window and its model must agree.
class MonkeyTest : public QObject {
    Q_OBJECT

    Fenster *F = nullptr;
    Meldungswaechter *Waechter = nullptr;

    // What the last complete calculation showed: readouts and Label27, and every cell.
    QStringList Ergebnisse;
    // A flat list, row after row with GridSpalten entries each, so row `zeile` begins at zeile *
    // GridSpalten. Row 0 is part of it.
    QStringList Tabelle;
    // The enabled state expected of the two option groups. Within a run only a preset click
    // changes it.
    bool SexFrei = true, MagenFrei = true;
    int Berechnungen = 0, Exporte = 0, Meldungen = 0;

    QStringList Readouts() const
    {
        QStringList r;
        // Invarianten builds its expected list in this same order, with Label27 last; the two must
        // be changed together.
        for (const char *name : { "LTEnde", "LPEnde", "LTmax", "LPmax", "LT029", "LT000", "Label27" })
            r << F->Text(name);
        return r;
    }

    // Drops the first seven entries of Ergebnisstand and treats the rest as the cells, row by row.
    QStringList Zellen() const { return F->Ergebnisstand().mid(7); }

    // Row `zeile` as the series of the model give it.
    QStringList Zeile(int zeile) const
    {
        const Modellzustand &z = F->Z();
        // Row `zeile` shows every SchritteJeZeile-th value of the series, so row 2 takes index 2 *
        // SchritteJeZeile. The four texts follow the column order: time, stomach, blood, per
        // mille.
        const int i = zeile * SchritteJeZeile;
        return { Q(ZeitZelle(zeile)), Q(WertZelle(z.MagenVerlauf[i])), Q(WertZelle(z.BlutVerlauf[i])),
            Q(WertZelle(z.PromilleVerlauf[i])) };
    }

    void Gruppe(const std::vector<const char *> &namen, bool frei, const char **gewaehlt)
    {
        // Exactly one option must be checked, and it is returned through gewaehlt, which stays as
        // it was if none is. Only the checked option may be reachable with Tab.
        int markiert = 0;
        for (std::size_t i = 0; i < namen.size(); ++i) {
            auto *option = F->S<QRadioButton>(namen[i]);
            if (option->isChecked()) {
                ++markiert;
                *gewaehlt = namen[i];
            }
            QVERIFY2(option->isEnabled() == frei, namen[i]);
            QVERIFY2(bool(option->focusPolicy() & Qt::TabFocus) == option->isChecked(), namen[i]);
        }
        QCOMPARE(markiert, 1);
    }

    void Invarianten(bool berechnet, bool meldung)
    {
        // Failed checks return only from the method they stand in, so a failure inside Gruppe does
        // not end this one; the test method looks for it afterwards.
        const Modellzustand &z = F->Z();
        const char *sex = nullptr;
        const char *magen = nullptr;
        Gruppe(Geschlechter, SexFrei, &sex);
        Gruppe(Magenoptionen, MagenFrei, &magen);
        // Goes through QByteArray to compare the characters; == on two char pointers would compare
        // addresses.
        const bool maennlich = QByteArray(sex) == "TRBmaennlich";
        QCOMPARE(z.Maennlich, maennlich);
        QCOMPARE(z.Fluessigkeitsfaktor, maennlich ? Konstante::FaktorMaennlich : Konstante::FaktorWeiblich);
        QCOMPARE(F->Text("Label2"), Q(Label2Text(z.Fluessigkeitsfaktor)));

        // "leer" with a deficit of 0 is what a preset leaves. A preset writes no label: Label3 then
        // keeps the text of the last "leer" selection (10) or calculation (0 or 10).
        for (const Optionsangaben &o : Optionstabelle)
            if (o.Gruppe == Optionsgruppe::Magen && QByteArray(magen) == o.Name.data())
                QVERIFY(z.Resorbtionsdefizit == o.Resorbtionsdefizit
                    || (o.Name == "TRBleer" && z.Resorbtionsdefizit == 0));
        if (F->Text("Label3") != Q(Label3Text(z.Resorbtionsdefizit))) {
            QCOMPARE(QByteArray(magen), QByteArray("TRBleer"));
            QVERIFY(F->Text("Label3") == Q(Label3Text(0)) || F->Text("Label3") == Q(Label3Text(10)));
        }

        // While Edit3 holds something that is no integer, there is no number to compare and the
        // model's weight is left unchecked.
        if (const auto gewicht = Ganzzahl(F->Text("Edit3")))
            QCOMPARE(z.Gewicht, *gewicht);
        // Only the start-up shows MyBasis while My is still 0.
        QVERIFY(
            F->Text("Label1") == Q(Label1Text(z.My)) || (z.My == 0.0 && F->Text("Label1") == Q(Label1Text(z.MyBasis))));

        if (berechnet && !meldung) {
            ++Berechnungen;
            // The comparison below allows no tolerance, so this product and the division must be
            // formed in the same way as in the model. A different order of operations could change
            // the last bit and fail the check.
            const double nenner = z.Gewicht * z.Fluessigkeitsfaktor;
            QVERIFY(z.MagenVerlauf[0] == 0.0 && z.BlutVerlauf[0] == 0.0 && z.PromilleVerlauf[0] == 0.0);
            for (int n = 1; n < AnzahlWerte; ++n)
                if (z.PromilleVerlauf[n] != z.BlutVerlauf[n] / nenner)
                    QFAIL(qPrintable(QStringLiteral("Probe %1 passt nicht zum Gewicht").arg(n)));
            const Ergebnistexte t = ErgebnistexteBilden(Auswerten(z));
            QCOMPARE(Readouts(),
                (QStringList { Q(t.LTEnde), Q(t.LPEnde), Q(t.LTmax), Q(t.LPmax), Q(t.LT029), Q(t.LT000),
                    Q(DatenDateiNameBilden(z)) }));
            QCOMPARE(z.DatenDateiName, DatenDateiNameBilden(z));
            Tabelle = Zellen();
            // Rows are compared from 1 on, since row 0 does not come from the series. With the
            // four texts Zeile returns, row 3 covers entries 12 to 15 of the flat list.
            for (int zeile = 1; zeile <= AnzahlZeilen; ++zeile)
                QCOMPARE(Tabelle.mid(zeile * GridSpalten, GridSpalten), Zeile(zeile));
            // Stored only after the checks above have passed, and then used as the reference for
            // later steps.
            Ergebnisse = Readouts();
            return;
        }
        // Reached after a failed calculation or any other action; in both cases the readouts must
        // still be those of the last complete calculation.
        QCOMPARE(Readouts(), Ergebnisse);
        const QStringList zellen = Zellen();
        if (berechnet) {
            // A run that failed rewrote the rows it reached, from the new course.
            for (int zeile = 1; zeile <= AnzahlZeilen; ++zeile) {
                const QStringList jetzt = zellen.mid(zeile * GridSpalten, GridSpalten);
                if (jetzt != Tabelle.mid(zeile * GridSpalten, GridSpalten))
                    QCOMPARE(jetzt, Zeile(zeile));
            }
            // The partly rewritten table becomes the new reference, so the next step is measured
            // against what is on display now.
            Tabelle = zellen;
        }
        QCOMPARE(zellen, Tabelle);
    }

private slots:
    void zufallsaktionen_data()
    {
        QTest::addColumn<unsigned>("saat");
        QTest::addColumn<int>("aktionen");
        QTest::newRow("Saat 1") << 1u << 3000;
        QTest::newRow("Saat 20240611") << 20240611u << 3000;
    }

    void zufallsaktionen()
    {
        QFETCH(unsigned, saat);
        QFETCH(int, aktionen);
        QTemporaryDir verzeichnis;
        const QString alt = QDir::currentPath();
        // Exports use a name relative to the working directory, so they end up in the temporary
        // folder and vanish with it.
        QDir::setCurrent(verzeichnis.path());
        Meldungswaechter waechter;
        Fenster fenster;
        F = &fenster;
        Waechter = &waechter;
        // A preset in the previous data row may have left a group locked, while the new window
        // starts with both enabled.
        SexFrei = MagenFrei = true;
        // The start-up texts are the first reference; steps before the first calculation must
        // leave them unchanged.
        Ergebnisse = Readouts();
        Tabelle = Zellen();

        std::mt19937 zufall(saat);
        const auto wahl = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(zufall); };
        for (int schritt = 0; schritt < aktionen; ++schritt) {
            bool berechnet = false;
            bool export_ = false;
            // Of 100 draws, 55 send keys to a field, 15 click an option, 8 a preset, 14 calculate
            // and 8 export.
            const int art = wahl(100);
            QString beschreibung;
            if (art < 55) {
                auto *feld = F->S<QLineEdit>(Felder[wahl(3)]);
                // Focus is set only when the field lacks it, so cursor and selection carry over
                // between steps. Ctrl+A in one step and a digit in the next then replace the whole
                // text.
                if (QApplication::focusWidget() != feld)
                    feld->setFocus(Qt::MouseFocusReason);
                const int taste = wahl(10);
                if (taste == 0) {
                    QTest::keyClick(feld, Qt::Key_Backspace);
                } else if (taste == 1) {
                    QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
                } else if (taste == 2) {
                    QTest::keyClick(feld, wahl(2) ? Qt::Key_Home : Qt::Key_End);
                } else if (taste <= 5) {
                    // Typing a new number over the whole text, now and then a negative one.
                    QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
                    // The keys arrive one at a time, so a number such as -75 takes the field
                    // through "-" and "-7" first.
                    QString zahl = wahl(12) == 0 ? QStringLiteral("-") : QString();
                    zahl += QString::number(std::uniform_int_distribution<int>(0, wahl(2) ? 150 : 999)(zufall));
                    QTest::keyClicks(feld, zahl);
                } else {
                    // The 1 taken off the size excludes the string's terminating zero from the
                    // draw.
                    const char c = Zeichen[wahl(static_cast<int>(std::size(Zeichen)) - 1)];
                    QTest::keyClick(feld, c);
                }
                beschreibung = feld->objectName() + " → '" + feld->text() + "'";
            } else if (art < 70) {
                const char *option = wahl(3) == 0 ? Geschlechter[static_cast<std::size_t>(wahl(2))]
                                                  : Magenoptionen[static_cast<std::size_t>(wahl(5))];
                F->Klick(option);
                beschreibung = option;
            } else if (art < 78) {
                const Voreinstellung &v = Voreinstellungen[static_cast<std::size_t>(wahl(AnzahlAufgaben))];
                F->Klick(v.Name.data());
                // The preset's table row says which groups the user may still choose from; Gruppe
                // checks the widgets against it after every step until the next preset.
                SexFrei = v.GeschlechtWaehlbar;
                MagenFrei = v.MagenWaehlbar;
                beschreibung = v.Name.data();
            } else if (art < 92) {
                F->Klick("Berechnen");
                berechnet = true;
                beschreibung = "Berechnen";
            } else {
                F->Klick("DatenDatei");
                export_ = true;
                beschreibung = "DatenDatei";
            }

            const QStringList meldungen = Meldungstexte(Waechter->Abholen());
            Meldungen += static_cast<int>(meldungen.size());
            for (const QString &m : meldungen)
                QVERIFY2(ErwarteteMeldung(m),
                    qPrintable(QStringLiteral("Schritt %1 (%2): %3").arg(schritt).arg(beschreibung, m)));
            // One step may show at most one message, even when it typed several characters.
            QVERIFY2(meldungen.size() <= 1, qPrintable(beschreibung));
            if (export_) {
                const Modellzustand &z = F->Z();
                // A name of a single blank means there is no file to write, and the export must
                // report that in exactly this case. Otherwise the file has to match the content
                // formed from the model's present series.
                QCOMPARE(!meldungen.isEmpty(), z.DatenDateiName == " ");
                if (meldungen.isEmpty()) {
                    ++Exporte;
                    QFile datei(QString::fromStdString(z.DatenDateiName));
                    QVERIFY(datei.open(QIODevice::ReadOnly));
                    QCOMPARE(datei.readAll(),
                        QByteArray::fromStdString(DatenDateiInhalt(z.MagenVerlauf, z.BlutVerlauf, z.PromilleVerlauf)));
                }
            }
            Invarianten(berechnet, !meldungen.isEmpty());
            // Invarianten reports a failure only through QTest, so the loop asks for it here and
            // names the step that led to it.
            if (QTest::currentTestFailed()) {
                qWarning("nach Schritt %d: %s", schritt, qPrintable(beschreibung));
                break;
            }
            // No action, and no message shown along the way, may have closed or hidden the window.
            QVERIFY(fenster.Form().isVisible());
        }
        qInfo("%d vollständige Berechnungen, %d Exporte, %d Meldungen", Berechnungen, Exporte, Meldungen);
        QVERIFY(Berechnungen > 0 && Exporte > 0 && Meldungen > 0);
        QDir::setCurrent(alt);
    }
};

QTEST_MAIN(MonkeyTest)
#include "MonkeyTest.moc"
