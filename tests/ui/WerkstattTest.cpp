#include "Testhilfen.h"

#include "ui/StringGrid.h"
#include "werkstatt/Abendausgabe.h"
#include "werkstatt/Eingabe.h"
#include "werkstatt/Streuungsausgabe.h"
#include "werkstatt/Szenariodatei.h"
#include "werkstatt/Werkstatt.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstring>

using namespace pegel;
using namespace pegel::test;

class WerkstattTest : public Fenstertest {
    Q_OBJECT

    Werkstattansicht &Werkstatt() { return *F->Form().Werkstatt(); }
    const pegel::Werkstatt &Werk() { return Werkstatt().Logik(); }
    QWidget &W() { return Werkstatt().Fenster(); }
    template <class T = QWidget> T *Teil(const QString &name)
    {
        T *w = W().findChild<T *>(name);
        if (!w)
            qFatal("kein Steuerelement %s in der Werkstatt", qPrintable(name));
        return w;
    }
    QLineEdit *Feld(Werkstattfeld feld)
    {
        return Teil<QLineEdit>(QStringLiteral("Feld%1").arg(static_cast<int>(feld)));
    }
    QLineEdit *Getraenkefeld(int getraenk, pegel::Getraenkefeld feld)
    {
        return Teil<QLineEdit>(QStringLiteral("Getraenk%1Feld%2").arg(getraenk).arg(static_cast<int>(feld)));
    }
    // Replaces a field's text in one step as a user does who pastes it over the selected text (typed
    // key by key, "7a" would pass through the valid "7"); an empty text by deleting the selection.
    void Tippen(QLineEdit *feld, const QString &text)
    {
        feld->setFocus();
        QTest::keySequence(feld, QKeySequence::SelectAll);
        if (text.isEmpty()) {
            QTest::keyClick(feld, Qt::Key_Delete);
            return;
        }
        QApplication::clipboard()->setText(text);
        QTest::keySequence(feld, QKeySequence::Paste);
    }
    QStringList Anzeigetexte()
    {
        QStringList texte;
        for (int i = 0; i < 5; ++i)
            texte << Teil<QLabel>(QStringLiteral("Anzeige%1").arg(i))->text();
        return texte;
    }
    QStringList Tabellenzeilen()
    {
        const QAbstractItemModel *m = Teil<QTableView>(QStringLiteral("Tabelle"))->model();
        QStringList zeilen;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList zeile;
            for (int c = 0; c < m->columnCount(); ++c)
                zeile << m->data(m->index(r, c)).toString();
            zeilen << zeile.join(QLatin1Char('|'));
        }
        return zeilen;
    }
    void Oeffnen()
    {
        QWidget *tabelle = F->S<TStringGrid>("StringGrid1")->viewport();
        MenueWaehlen(tabelle, QPoint(30, 30), Qt::Key_W);
        QVERIFY(F->Form().Werkstatt());
    }

private slots:
    // "Werkstatt öffnen" in both context menus opens one workshop window, not modal, with the main
    // window's current inputs and model as its scenario; asked for again, the same window comes back.
    void oeffnenMitDenEingabenDesHauptfensters_data()
    {
        QTest::addColumn<QString>("ziel");
        QTest::newRow("StringGrid1") << QStringLiteral("StringGrid1");
        QTest::newRow("Ergebnisse") << QStringLiteral("Ergebnisse");
    }

    void oeffnenMitDenEingabenDesHauptfensters()
    {
        QFETCH(QString, ziel);
        F->Eingeben("Edit1", QStringLiteral("45"));
        F->Eingeben("Edit3", QStringLiteral("82"));
        F->Klick("TRBweiblich");
        QWidget *w = F->W(qPrintable(ziel));
        if (auto *tabelle = qobject_cast<TStringGrid *>(w))
            w = tabelle->viewport();
        QVERIFY(MenueWaehlen(w, QPoint(30, 30), Qt::Key_W).contains(QStringLiteral("&Werkstatt öffnen")));
        QVERIFY(F->Form().Werkstatt());
        QWidget &fenster = W();
        QVERIFY(fenster.isVisible());
        QVERIFY(fenster.isWindow());
        QVERIFY(!fenster.isModal());
        QCOMPARE(fenster.windowTitle(), QStringLiteral("Der Pegelrechner – Werkstatt"));
        QCOMPARE(Getraenkefeld(0, Getraenkefeld::Dauer)->text(), QStringLiteral("45"));
        QCOMPARE(Getraenkefeld(0, Getraenkefeld::Beginn)->text(), QStringLiteral("20:00"));
        QCOMPARE(Feld(Werkstattfeld::Gewicht)->text(), QStringLiteral("82"));
        QCOMPARE(Feld(Werkstattfeld::Fluessigkeitsfaktor)->text(), QStringLiteral("0,56"));
        const Szenario erwartet = SzenarioAusFormular(F->Form().Logik());
        QCOMPARE(Werkstatt().Logik().Eingaben().Getraenke[0].Dauer, 45);
        QVERIFY(Werkstatt().Logik().Berechnet());
        const Abendtexte t = AbendtexteBilden(AbendAuswerten(AbendBerechnen(erwartet)));
        QCOMPARE(Anzeigetexte(),
            (QStringList {
                Q(t.Maximum), Q(t.MaximumPromille), Q(t.Unter05), Q(t.Fahrtuechtigkeit), Q(t.Ernuechterung) }));

        // Opened again after the main window changed: the same window, its scenario as it was.
        F->Eingeben("Edit1", QStringLiteral("60"));
        QWidget *vorher = &fenster;
        MenueWaehlen(w, QPoint(30, 30), Qt::Key_W);
        QCOMPARE(&W(), vorher);
        QCOMPARE(Getraenkefeld(0, Getraenkefeld::Dauer)->text(), QStringLiteral("45"));
    }

    // The chart window's context menu opens the same workshop, with the main window's inputs.
    void ausDemVerlaufsfenster()
    {
        F->Eingeben("Edit2", QStringLiteral("80"));
        F->Form().VerlaufZeigen(nullptr);
        QWidget *flaeche = F->Form().Verlauf()->Fenster().findChild<QWidget *>(QStringLiteral("Verlaufsflaeche"));
        QVERIFY(flaeche);
        QCOMPARE(MenueWaehlen(flaeche, QPoint(50, 50), Qt::Key_W), QStringList { QStringLiteral("&Werkstatt öffnen") });
        QVERIFY(F->Form().Werkstatt());
        QVERIFY(W().isVisible());
        QCOMPARE(Getraenkefeld(0, Getraenkefeld::Gramm)->text(), QStringLiteral("80"));
    }

    // A wrong text is marked at its field, with the German message also for a screen reader, and the
    // readouts and table keep the last valid course until it is fixed; the fixed text computes at once.
    void falschesFeldBehaeltDenLetztenVerlauf_data()
    {
        QTest::addColumn<int>("feld");
        QTest::addColumn<QString>("falsch");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("richtig");
        QTest::newRow("Gewicht 7a") << static_cast<int>(Werkstattfeld::Gewicht) << QStringLiteral("7a")
                                    << QStringLiteral("Gewicht in kg: „7a“ ist keine Zahl.") << QStringLiteral("72,5");
        QTest::newRow("Halbwertszeit leer") << static_cast<int>(Werkstattfeld::Halbwertszeit) << QString()
                                            << QStringLiteral("Magenentleerung, Halbwertszeit in Min.: Bitte eine "
                                                              "Zahl eingeben.")
                                            << QStringLiteral("12");
        QTest::newRow("Abbau negativ") << static_cast<int>(Werkstattfeld::Abbau) << QStringLiteral("-3")
                                       << QStringLiteral("Abbau in g/h: „-3“ darf nicht negativ sein.")
                                       << QStringLiteral("7.5");
    }

    void falschesFeldBehaeltDenLetztenVerlauf()
    {
        QFETCH(int, feld);
        QFETCH(QString, falsch);
        QFETCH(QString, meldung);
        QFETCH(QString, richtig);
        Oeffnen();
        const QStringList anzeigen = Anzeigetexte();
        const QStringList tabelle = Tabellenzeilen();
        QVERIFY(!tabelle.isEmpty());
        QLineEdit *e = Feld(static_cast<Werkstattfeld>(feld));
        Tippen(e, falsch);
        QCOMPARE(e->accessibleDescription(), meldung);
        QCOMPARE(e->toolTip(), meldung);
        const QList<QLabel *> meldungen = W().findChildren<QLabel *>();
        QVERIFY(std::any_of(
            meldungen.begin(), meldungen.end(), [&](QLabel *l) { return l->isVisible() && l->text() == meldung; }));
        QCOMPARE(Anzeigetexte(), anzeigen);
        QCOMPARE(Tabellenzeilen(), tabelle);
        QVERIFY(Teil<QLabel>(QStringLiteral("Statuszeile"))->text().startsWith(QStringLiteral("Nicht gerechnet")));
        // Another valid change computes nothing while the field is wrong.
        Tippen(Getraenkefeld(0, Getraenkefeld::Dauer), QStringLiteral("30"));
        QCOMPARE(Anzeigetexte(), anzeigen);

        Tippen(e, richtig);
        QCOMPARE(e->accessibleDescription(), QString());
        QVERIFY(Anzeigetexte() != anzeigen);
        QVERIFY(Tabellenzeilen() != tabelle);
        const Abendverlauf v = AbendBerechnen(Werkstatt().Logik().Eingaben());
        const Abendtexte t = AbendtexteBilden(AbendAuswerten(v));
        QCOMPARE(Anzeigetexte(),
            (QStringList {
                Q(t.Maximum), Q(t.MaximumPromille), Q(t.Unter05), Q(t.Fahrtuechtigkeit), Q(t.Ernuechterung) }));
        QCOMPARE(Tabellenzeilen().size(), static_cast<qsizetype>(AbendtabelleBilden(v).size()));
    }

    // "Wie Aufg. …" pressed for a woman of 62 kg: she stays a woman of 62 kg, r is hers, the button's
    // tooltip says exactly what it sets and the status line what it set, for "Aufg. 1" and "Aufg. 2a"
    // also that the main window computes them for men only.
    void wieAufgabeBehaeltDiePerson_data()
    {
        QTest::addColumn<int>("aufgabe");
        for (const Voreinstellung &v : Voreinstellungen)
            QTest::newRow(v.Name.data()) << static_cast<int>(&v - Voreinstellungen.data());
    }

    void wieAufgabeBehaeltDiePerson()
    {
        QFETCH(int, aufgabe);
        const auto a = static_cast<Aufgabe>(aufgabe);
        Oeffnen();
        QTest::mouseClick(Teil<QRadioButton>(QStringLiteral("Weiblich")), Qt::LeftButton);
        Tippen(Feld(Werkstattfeld::Gewicht), QStringLiteral("62"));
        Tippen(Feld(Werkstattfeld::Fluessigkeitsfaktor), QStringLiteral("0,6"));
        auto *knopf = Teil<QPushButton>(QStringLiteral("WieAufgabe%1").arg(aufgabe));
        QCOMPARE(knopf->toolTip(), Q(VoreinstellungText(a)));
        QTest::mouseClick(knopf, Qt::LeftButton);
        QVERIFY(Teil<QRadioButton>(QStringLiteral("Weiblich"))->isChecked());
        QVERIFY(!Werk().Maennlich());
        QCOMPARE(Feld(Werkstattfeld::Gewicht)->text(), QStringLiteral("62"));
        QCOMPARE(Feld(Werkstattfeld::Fluessigkeitsfaktor)->text(), QStringLiteral("0,56"));
        QCOMPARE(Feld(Werkstattfeld::Resorbtionsdefizit)->text(), QString::number(Angaben(a).Resorbtionsdefizit));
        const QString status = Teil<QLabel>(QStringLiteral("Statuszeile"))->text();
        QCOMPARE(status, Q(VoreinstellungHinweis(a, false)));
        QCOMPARE(status.contains(QStringLiteral("nur für „männlich“")), !Angaben(a).GeschlechtWaehlbar);
    }

    // A clock time more than 12 hours before the one it follows is asked about beside its field; the
    // link or Strg++ in the field makes it the next day: a drink, the back-calculation's sample, a row
    // of the measured values.
    void folgetagPerLinkOderTaste()
    {
        Oeffnen();
        QTest::mouseClick(Teil<QPushButton>(QStringLiteral("Hinzufuegen")), Qt::LeftButton);
        QLineEdit *beginn = Getraenkefeld(1, Getraenkefeld::Beginn);
        Tippen(beginn, QStringLiteral("00:30"));
        const QString frage = QStringLiteral("Beginn: liegt 19 Std. 30 Min. vor Getränk 1 – gemeint 00:30 (+1)?");
        QCOMPARE(beginn->accessibleDescription(), frage);
        QLabel *meldung = nullptr;
        // The new row's widgets are shown by its layout from the event loop: asked for as not hidden.
        for (QLabel *l : W().findChildren<QLabel *>())
            if (!l->isHidden() && l->text().startsWith(frage))
                meldung = l;
        QVERIFY(meldung);
        QVERIFY(meldung->text().contains(QStringLiteral("<a href=")));
        QVERIFY(Teil<QLabel>(QStringLiteral("Statuszeile"))->text().startsWith(QStringLiteral("Berechnet")));
        emit meldung->linkActivated(QStringLiteral("folgetag"));
        QCOMPARE(beginn->text(), QStringLiteral("00:30 (+1)"));
        QCOMPARE(beginn->accessibleDescription(), QString());
        QVERIFY(meldung->isHidden());
        QCOMPARE(Werk().Eingaben().Getraenke[1].Beginn, 24 * 60 + 30);

        const auto rueck
            = [this](Rueckfeld f) { return Teil<QLineEdit>(QStringLiteral("Rueckfeld%1").arg(static_cast<int>(f))); };
        Tippen(rueck(Rueckfeld::Wert), QStringLiteral("0,8"));
        Tippen(rueck(Rueckfeld::Trinkende), QStringLiteral("22:00"));
        Tippen(rueck(Rueckfeld::Tat), QStringLiteral("23:30"));
        Tippen(rueck(Rueckfeld::Probe), QStringLiteral("00:30"));
        QCOMPARE(rueck(Rueckfeld::Probe)->accessibleDescription(),
            QStringLiteral("Blutprobe um: liegt 23 Std. vor der Tatzeit – gemeint 00:30 (+1)?"));
        QTest::keyClick(rueck(Rueckfeld::Probe), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(rueck(Rueckfeld::Probe)->text(), QStringLiteral("00:30 (+1)"));
        QVERIFY(Werk().Rueckgerechnet() && Werk().Rueckgerechnet()->Wert);
        // Strg++ in a field without a question changes nothing.
        QTest::keyClick(rueck(Rueckfeld::Tat), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(rueck(Rueckfeld::Tat)->text(), QStringLiteral("23:30"));

        auto *messwerte = Teil<QPlainTextEdit>(QStringLiteral("Messwerte"));
        messwerte->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("23:30;0,5\n00:30;0,4\n"));
        QTest::keySequence(messwerte, QKeySequence::Paste);
        auto *messwertmeldung = Teil<QLabel>(QStringLiteral("Messwertmeldung"));
        QVERIFY(messwertmeldung->isVisible());
        QCOMPARE(messwerte->accessibleDescription(),
            QStringLiteral("Zeile 2: liegt 23 Std. vor Zeile 1 – gemeint 00:30 (+1)?"));
        QTest::keyClick(messwerte, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(messwerte->toPlainText(), QStringLiteral("23:30;0,5\n00:30 (+1);0,4\n"));
        QVERIFY(!messwertmeldung->isVisible());
        QCOMPARE(Werk().Eingaben().Messwerte[1].Uhrzeit, 24 * 60 + 30);
    }

    // Drinks added from the common kinds, a constant changed, saved; the real pegelrechner-cli reads
    // the saved file and prints exactly the readouts and table rows that the window shows. Opened
    // again, the file gives the same scenario and the same bytes.
    void kommandozeileZeigtDasselbe()
    {
        Oeffnen();
        auto *art = Teil<QComboBox>(QStringLiteral("NeueArt"));
        for (int i : { 0, 4, 7 }) {
            art->setCurrentIndex(i);
            QTest::mouseClick(Teil<QPushButton>(QStringLiteral("Hinzufuegen")), Qt::LeftButton);
        }
        QCOMPARE(Werkstatt().Logik().AnzahlGetraenke(), std::size_t { 4 });
        Tippen(Getraenkefeld(3, Getraenkefeld::Beginn), QStringLiteral("00:40 (+1)"));
        Tippen(Feld(Werkstattfeld::Halbwertszeit), QStringLiteral("12,5"));
        Tippen(Feld(Werkstattfeld::Name), QStringLiteral("Drei dazu"));
        const QString datei = Platz->Datei(QStringLiteral("drei.pegel.json"));
        QCOMPARE(Werkstatt().Speichern(datei), QString());

        QProcess cli;
        cli.start(QStringLiteral(PEGEL_CLI_PFAD), { QStringLiteral("--szenario"), datei, QStringLiteral("--json") });
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        const QJsonObject j = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
        const QJsonObject texte = j.value(QStringLiteral("texte")).toObject();
        QCOMPARE(Anzeigetexte(),
            (QStringList { texte.value(QStringLiteral("maximum")).toString(),
                texte.value(QStringLiteral("maximumPromille")).toString(),
                texte.value(QStringLiteral("unter05")).toString(),
                texte.value(QStringLiteral("fahrtuechtigkeit")).toString(),
                texte.value(QStringLiteral("ernuechterung")).toString() }));
        QStringList cliZeilen;
        for (const QJsonValue &z : j.value(QStringLiteral("tabelle")).toArray()) {
            const QJsonArray t = z.toObject().value(QStringLiteral("texte")).toArray();
            cliZeilen << QStringList { z.toObject().value(QStringLiteral("uhrzeit")).toString(), t[0].toString(),
                t[1].toString(), t[2].toString() }
                             .join(QLatin1Char('|'));
        }
        QCOMPARE(Tabellenzeilen(), cliZeilen);
        // The numbers behind the texts: the peak at full precision.
        const double pmax = j.value(QStringLiteral("maximum")).toObject().value(QStringLiteral("promille")).toDouble();
        QCOMPARE(pmax, AbendAuswerten(*Werkstatt().Logik().Berechnet()->Verlauf).Pmax);

        // Opened again: same scenario, same file bytes.
        QFile f(datei);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        Tippen(Feld(Werkstattfeld::Gewicht), QStringLiteral("99"));
        QCOMPARE(Werkstatt().Oeffnen(datei), QString());
        QCOMPARE(Feld(Werkstattfeld::Gewicht)->text(), QStringLiteral("70"));
        QCOMPARE(Q(SzenarioText(Werkstatt().Logik().Eingaben())).toUtf8(), bytes);
        QCOMPARE(Werkstatt().Logik().AnzahlGetraenke(), std::size_t { 4 });
    }

    // A damaged file gives a German message naming the place, and nothing open is lost.
    void kaputteDateiVerliertNichts()
    {
        Oeffnen();
        Tippen(Feld(Werkstattfeld::Gewicht), QStringLiteral("81"));
        const QStringList anzeigen = Anzeigetexte();
        const QString datei = Platz->Datei(QStringLiteral("kaputt.pegel.json"));
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\n  \"format\": \"pegelrechner-szenario\",\n  \"version\": 1,\n  \"name\": 5\n");
        f.close();
        const QString meldung = Werkstatt().Oeffnen(datei);
        QVERIFY2(meldung.contains(QStringLiteral("kaputt.pegel.json")), qPrintable(meldung));
        QCOMPARE(Feld(Werkstattfeld::Gewicht)->text(), QStringLiteral("81"));
        QCOMPARE(Anzeigetexte(), anzeigen);
    }

    // A CSV file of measured values goes into the field as if pasted: its good rows count, its bad
    // ones are named; a file that cannot be read changes nothing and says why.
    void messwerteAusDatei()
    {
        Oeffnen();
        const QString datei = Platz->Datei(QStringLiteral("messung.csv"));
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBFUhrzeit;Wert\n21:00;0,45\n22:30;0,5x\n23:15;0,61\n");
        f.close();
        QCOMPARE(Werkstatt().MesswerteOeffnen(datei), QString());
        QCOMPARE(Werkstatt().Logik().Eingaben().Messwerte.size(), std::size_t { 2 });
        QCOMPARE(Werkstatt().Logik().Eingaben().Messwerte[1].Wert, 0.61);
        auto *meldung = Teil<QLabel>(QStringLiteral("Messwertmeldung"));
        QVERIFY(meldung->isVisible());
        QVERIFY2(meldung->text().contains(QStringLiteral("Zeile 3")), qPrintable(meldung->text()));

        const QString fehlt = Platz->Datei(QStringLiteral("fehlt.csv"));
        QCOMPARE(Werkstatt().MesswerteOeffnen(fehlt),
            QStringLiteral("Die Messwerte „") + fehlt + QStringLiteral("“ können nicht gelesen werden: Datei nicht gefunden."));
        QCOMPARE(Werkstatt().Logik().Eingaben().Messwerte.size(), std::size_t { 2 });
    }

    // The time until the window answers an event posted now, in ms: what a user waits after an input.
    static qint64 Antwortzeit(const QElapsedTimer &seit)
    {
        bool geantwortet = false;
        QTimer::singleShot(0, [&] { geantwortet = true; });
        QElapsedTimer bremse;
        bremse.start();
        while (!geantwortet && bremse.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return seit.elapsed();
    }

    // A file with the stomach's rate of 100/min, which the model cannot compute in steps of 0.1 min, is
    // refused with the rate's rule, which is the rate field's rule: nothing of the scenario before
    // changes, and the status says why instead of "Geöffnet". The largest rate the rule allows opens,
    // computes, and shows in the rate field as its maximum.
    void unrechenbareDateiOeffnen()
    {
        Oeffnen();
        Tippen(Feld(Werkstattfeld::Gewicht), QStringLiteral("81"));
        const QStringList anzeigen = Anzeigetexte();
        const QString rate = Feld(Werkstattfeld::Rate)->text();
        const auto schreiben = [&](const QString &name, const char *ka) {
            const QString datei = Platz->Datei(name);
            QFile f(datei);
            if (!f.open(QIODevice::WriteOnly))
                qFatal("%s lässt sich nicht schreiben", qPrintable(datei));
            f.write(QByteArray("{\"format\":\"pegelrechner-szenario\",\"version\":1,\"name\":\"Abend\",\"person\":"
                               "{\"geschlecht\":\"maennlich\",\"gewichtKg\":70},\"getraenke\":[{\"beginn\":\"20:15\","
                               "\"dauerMinuten\":30,\"gramm\":20}],\"modell\":{\"resorbtionsrateProMinute\":")
                + ka + "}}");
            return datei;
        };
        const QString ka100 = schreiben(QStringLiteral("ka100.pegel.json"), "100");
        const QString meldung = Werkstatt().Oeffnen(ka100);
        QVERIFY2(meldung.contains(QStringLiteral("Bei „modell.resorbtionsrateProMinute“: Magenentleerung, Rate in "
                                                 "1/min darf höchstens 16,667 sein.")),
            qPrintable(meldung));
        QCOMPARE(Teil<QLabel>(QStringLiteral("Statuszeile"))->text(), meldung);
        QCOMPARE(Feld(Werkstattfeld::Rate)->text(), rate);
        QCOMPARE(Feld(Werkstattfeld::Gewicht)->text(), QStringLiteral("81"));
        QCOMPARE(Anzeigetexte(), anzeigen);

        const QString hoechste = schreiben(QStringLiteral("hoechste.pegel.json"), "16.666666666666668");
        QCOMPARE(Werkstatt().Oeffnen(hoechste), QString());
        QCOMPARE(Teil<QLabel>(QStringLiteral("Statuszeile"))->text(), QStringLiteral("Geöffnet: ") + hoechste);
        QCOMPARE(Feld(Werkstattfeld::Rate)->text(), QStringLiteral("1000"));
        QVERIFY(Werk().Gueltig());
        QVERIFY(Anzeigetexte() != anzeigen);
        QCOMPARE(Teil<QLabel>(QStringLiteral("Szenariomeldung"))->text(), QString());
    }

    // A file of 200 drinks (the bound) opens with a row for each, and the window answers within
    // seconds, not the minutes a grid laid out again for every new widget took; the 200th drink locks
    // "Getränk hinzufügen" with the bound beside it, and taking one away frees it.
    void vieleGetraenkeOeffnen()
    {
        Oeffnen();
        W().show();
        Szenario s = StartSzenario();
        s.Name = "Zweihundert";
        s.Getraenke.clear();
        for (std::size_t i = 0; i + 1 < Grenzen::Getraenke; ++i) {
            Getraenk g;
            g.Beginn = 18 * 60 + static_cast<std::int32_t>(i) * 10;
            g.Dauer = 5;
            g.Gramm = 2;
            s.Getraenke.push_back(g);
        }
        const QString datei = Platz->Datei(QStringLiteral("zweihundert.pegel.json"));
        QCOMPARE(Q(SzenarioSpeichern(s, QFile::encodeName(datei).toStdString())), QString());
        QElapsedTimer uhr;
        uhr.start();
        QCOMPARE(Werkstatt().Oeffnen(datei), QString());
        const qint64 ms = Antwortzeit(uhr);
        QVERIFY2(ms < 5000, qPrintable(QStringLiteral("199 Getränke geöffnet: %1 ms bis zur Antwort").arg(ms)));
        auto *hinzu = Teil<QPushButton>(QStringLiteral("Hinzufuegen"));
        auto *grenze = Teil<QLabel>(QStringLiteral("Getraenkegrenze"));
        QVERIFY(hinzu->isEnabled());
        QVERIFY(!grenze->isVisible());
        QVERIFY(Getraenkefeld(198, Getraenkefeld::Beginn)->isVisible());

        QTest::mouseClick(hinzu, Qt::LeftButton);
        QCOMPARE(Werk().AnzahlGetraenke(), Grenzen::Getraenke);
        QVERIFY(!hinzu->isEnabled());
        QVERIFY(grenze->isVisible());
        QCOMPARE(grenze->text(), QStringLiteral("Höchstens 200 Getränke je Szenario."));
        QCOMPARE(Getraenkefeld(199, Getraenkefeld::Beginn)->text(), QStringLiteral("03:05 (+2)"));

        // The first row goes: each row shows the drink of its number, and the last row's widgets go.
        QTest::mouseClick(Teil<QWidget>(QStringLiteral("Entfernen0")), Qt::LeftButton);
        QCOMPARE(Werk().AnzahlGetraenke(), Grenzen::Getraenke - 1);
        QCOMPARE(Getraenkefeld(0, Getraenkefeld::Beginn)->text(), QStringLiteral("18:10"));
        QTRY_VERIFY(!W().findChild<QLineEdit *>(QStringLiteral("Getraenk199Feld0")));
        QVERIFY(hinzu->isEnabled());
        QVERIFY(!grenze->isVisible());
    }

    // A name longer than the bound gets its field's message and is not computed with; a pasted
    // megabyte is cut by the field before it is laid out, and the window answers at once.
    void langerName()
    {
        Oeffnen();
        W().show();
        QLineEdit *name = Feld(Werkstattfeld::Name);
        Tippen(name, QString(201, QLatin1Char('n')));
        QCOMPARE(Werk().Meldung(Werkstattfeld::Name), std::string("hat 201 Zeichen; höchstens 200 sind erlaubt."));
        QVERIFY(Teil<QLabel>(QStringLiteral("Statuszeile"))->text().startsWith(QStringLiteral("Nicht gerechnet")));
        QElapsedTimer uhr;
        uhr.start();
        Tippen(name, QString(1000000, QLatin1Char('m')));
        const qint64 ms = Antwortzeit(uhr);
        QVERIFY2(ms < 3000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
        QCOMPARE(name->text().size(), 400);
        QCOMPARE(Werk().Meldung(Werkstattfeld::Name), std::string("hat 400 Zeichen; höchstens 200 sind erlaubt."));
        Tippen(name, QString(200, QChar(0x00E4)));
        QCOMPARE(Werk().Meldung(Werkstattfeld::Name), std::string());
        QVERIFY(Werk().Gueltig());
    }

    // A paste that would give more measured rows than a scenario may hold is refused at once with the
    // bound named, and the field keeps what it had; the bound itself is pasted, and a keystroke after it
    // is answered within a second or so, not the seconds a million rows took.
    void messwerteGrenze()
    {
        Oeffnen();
        W().show();
        auto *feld = Teil<QPlainTextEdit>(QStringLiteral("Messwerte"));
        const auto zeilen = [](int anzahl) {
            QString text = QStringLiteral("Uhrzeit;Wert\n");
            for (int i = 0; i < anzahl; ++i)
                text += QStringLiteral("%1:%2;0,5\n").arg(20 + i / 600 % 4).arg(i / 10 % 60, 2, 10, QLatin1Char('0'));
            return text;
        };
        feld->setFocus();
        QApplication::clipboard()->setText(zeilen(1000000));
        QElapsedTimer uhr;
        uhr.start();
        QTest::keySequence(feld, QKeySequence::Paste);
        qint64 ms = Antwortzeit(uhr);
        QVERIFY2(ms < 5000, qPrintable(QStringLiteral("eine Million Zeilen: %1 ms").arg(ms)));
        QCOMPARE(feld->toPlainText(), QString());
        const QString grund = QStringLiteral("Nicht eingefügt: Die Messwerte haben 1000001 Zeilen; höchstens 3000 "
                                             "Messwerte sind erlaubt, eine Zeile je Wert und dazu eine Kopfzeile.");
        QCOMPARE(Meldungstexte(Waechter->Abholen()), QStringList { grund });
        QCOMPARE(Teil<QLabel>(QStringLiteral("Statuszeile"))->text(), grund);

        QApplication::clipboard()->setText(zeilen(static_cast<int>(Grenzen::Messwerte)));
        QTest::keySequence(feld, QKeySequence::Paste);
        QCOMPARE(Werk().Eingaben().Messwerte.size(), Grenzen::Messwerte);
        QTest::keyClick(feld, Qt::Key_End, Qt::ControlModifier);
        uhr.restart();
        QTest::keyClicks(feld, QStringLiteral("x"));
        ms = Antwortzeit(uhr);
        QVERIFY2(ms < 2000, qPrintable(QStringLiteral("ein Tastendruck nach 3000 Zeilen: %1 ms").arg(ms)));
        QCOMPARE(Werk().Messwertfehler().size(), std::size_t { 1 });
        // The next row beyond the bound, typed, is refused with the same message and no values.
        QTest::keyClick(feld, Qt::Key_Backspace);
        QTest::keyClicks(feld, QStringLiteral("23:59;0,1"));
        QVERIFY(Werk().Eingaben().Messwerte.empty());
        QVERIFY(Teil<QLabel>(QStringLiteral("Messwertmeldung"))->text().contains(QStringLiteral("höchstens 3000")));
    }

    // Every field, choice and readout has an accessible name; a readout gives its text as its value.
    void zugaenglicheNamen()
    {
        Oeffnen();
        QTest::mouseClick(Teil<QPushButton>(QStringLiteral("Hinzufuegen")), Qt::LeftButton);
        QStringList ohne;
        for (QWidget *w : W().findChildren<QWidget *>()) {
            if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w)
                && !w->objectName().startsWith(QStringLiteral("Anzeige")))
                continue;
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
            if (!a || a->text(QAccessible::Name).isEmpty())
                ohne << w->objectName() + QStringLiteral(" ") + QString::fromLatin1(w->metaObject()->className());
        }
        QVERIFY2(ohne.isEmpty(), qPrintable(ohne.join(QStringLiteral(", "))));
        QAccessibleInterface *maximum = QAccessible::queryAccessibleInterface(Teil(QStringLiteral("Anzeige1")));
        QCOMPARE(maximum->text(QAccessible::Name), QStringLiteral("max. Blutalkoholkonzentration, Wert"));
        QCOMPARE(maximum->text(QAccessible::Value), Teil<QLabel>(QStringLiteral("Anzeige1"))->text());
        QVERIFY(maximum->text(QAccessible::Value).endsWith(QStringLiteral(" ‰")));
    }

    // At every scale factor (QT_SCALE_FACTOR of the run) the window lies wholly on the screen, and its
    // smallest size fits there too.
    void passtAufDenBildschirm()
    {
        Oeffnen();
        QVERIFY(QTest::qWaitForWindowExposed(&W()));
        const QRect schirm = W().screen()->availableGeometry();
        QVERIFY2(schirm.contains(W().frameGeometry()),
            qPrintable(QStringLiteral("%1 × %2 auf %3 × %4")
                           .arg(W().frameGeometry().width())
                           .arg(W().frameGeometry().height())
                           .arg(schirm.width())
                           .arg(schirm.height())));
        QVERIFY(W().minimumSizeHint().width() <= schirm.width());
        QVERIFY(W().minimumSizeHint().height() <= schirm.height());
        // The fields stay usable: the weight field is at least as wide as "72,5".
        QVERIFY(Feld(Werkstattfeld::Gewicht)->width()
            >= Feld(Werkstattfeld::Gewicht)->fontMetrics().horizontalAdvance(QStringLiteral("72,5")));
    }

    // Eight measured values pasted from the clipboard, two constants fitted and taken over, saved and
    // opened again: the values and the constants are kept.
    void messwerteEinfuegenAnpassenUebernehmen()
    {
        Oeffnen();
        Szenario wahr = Werkstatt().Logik().Eingaben();
        wahr.Modell.Resorbtionsrate = RateAusHalbwertszeit(12);
        const Abendverlauf v = AbendBerechnen(wahr);
        QString zeilen;
        for (int i = 0; i < 8; ++i) {
            const int minute = 20 + 55 * i;
            zeilen += Q(Uhrzeit(v.Beginn + minute)) + QLatin1Char('\t')
                + QString::number(v.Promille[static_cast<std::size_t>(minute * 10)], 'f', 6)
                      .replace(QLatin1Char('.'), QLatin1Char(','))
                + QLatin1Char('\n');
        }
        auto *messwerte = Teil<QPlainTextEdit>(QStringLiteral("Messwerte"));
        messwerte->setFocus();
        QApplication::clipboard()->setText(zeilen);
        QTest::keySequence(messwerte, QKeySequence::Paste);
        QCOMPARE(Werkstatt().Logik().Eingaben().Messwerte.size(), std::size_t { 8 });
        QVERIFY(!Teil<QLabel>(QStringLiteral("Messwertmeldung"))->isVisible());
        const QStringList vorher = Anzeigetexte();

        // Measured against predicted in place of the courses, and back.
        const auto svg = [this] {
            const QString datei = Platz->Datei(QStringLiteral("bild.svg"));
            const QString meldung = Werkstatt().Exportieren(datei, CsvForm::International);
            QFile f(datei);
            return meldung.isEmpty() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray verlaeufe = svg();
        QTest::mouseClick(Teil<QCheckBox>(QStringLiteral("Gegenueber")), Qt::LeftButton);
        const QByteArray gegenueber = svg();
        QVERIFY(!verlaeufe.isEmpty() && !gegenueber.isEmpty());
        QVERIFY(gegenueber != verlaeufe);
        QTest::mouseClick(Teil<QCheckBox>(QStringLiteral("Gegenueber")), Qt::LeftButton);
        QCOMPARE(svg(), verlaeufe);

        QTest::mouseClick(Teil<QPushButton>(QStringLiteral("Anpassen")), Qt::LeftButton);
        auto *ergebnis = Teil<QPlainTextEdit>(QStringLiteral("Anpassungsergebnis"));
        QVERIFY(ergebnis->isVisible());
        QVERIFY2(ergebnis->toPlainText().startsWith(QStringLiteral("Anpassung an 8 Messwerte")),
            qPrintable(ergebnis->toPlainText()));
        QCOMPARE(Anzeigetexte(), vorher);
        QTest::mouseClick(Teil<QPushButton>(QStringLiteral("Uebernehmen")), Qt::LeftButton);
        // Values of six decimals: the fitted half-life is 12 minutes to about a thousandth.
        QVERIFY2(Feld(Werkstattfeld::Halbwertszeit)->text().startsWith(QStringLiteral("12")),
            qPrintable(Feld(Werkstattfeld::Halbwertszeit)->text()));
        QVERIFY2(Feld(Werkstattfeld::Abbau)->text().startsWith(QStringLiteral("10"))
                || Feld(Werkstattfeld::Abbau)->text().startsWith(QStringLiteral("9,99")),
            qPrintable(Feld(Werkstattfeld::Abbau)->text()));
        const QString angepasst = Feld(Werkstattfeld::Halbwertszeit)->text();
        QVERIFY(Anzeigetexte() != vorher);

        const QString datei = Platz->Datei(QStringLiteral("gemessen.pegel.json"));
        QCOMPARE(Werkstatt().Speichern(datei), QString());
        QTest::mouseClick(Teil<QPushButton>(QStringLiteral("Zurueck")), Qt::LeftButton);
        QCOMPARE(Feld(Werkstattfeld::Halbwertszeit)->text(), QStringLiteral("30"));
        QCOMPARE(Anzeigetexte(), vorher);
        messwerte->clear();
        QCOMPARE(Werkstatt().Logik().Eingaben().Messwerte.size(), std::size_t { 0 });
        QCOMPARE(Werkstatt().Oeffnen(datei), QString());
        QCOMPARE(Feld(Werkstattfeld::Halbwertszeit)->text(), angepasst);
        QCOMPARE(Werkstatt().Logik().Eingaben().Messwerte.size(), std::size_t { 8 });
        QCOMPARE(messwerte->toPlainText().count(QLatin1Char('\n')), 8);
    }

    // "Streuung" shows each readout's range below the readouts, "Ungünstiger Fall" the late end, both
    // with the statement of what the band is not.
    void streuungUndUngunstigerFall()
    {
        Oeffnen();
        auto *band = Teil<QLabel>(QStringLiteral("Bandanzeige"));
        QVERIFY(!band->isVisible());
        QVERIFY(!Teil<QCheckBox>(QStringLiteral("Ungunstig"))->isEnabled());
        QTest::mouseClick(Teil<QCheckBox>(QStringLiteral("Streuung")), Qt::LeftButton);
        QVERIFY(band->isVisible());
        QVERIFY2(band->text().contains(QStringLiteral("unter 0,5 ‰ ab "))
                && band->text().contains(QStringLiteral("90 % zwischen")),
            qPrintable(band->text()));
        QVERIFY(!band->text().contains(QStringLiteral("Ungünstiger Fall")));
        QVERIFY(band->text().endsWith(Q(Streuungstexte::Grenzen)));
        QTest::mouseClick(Teil<QCheckBox>(QStringLiteral("Ungunstig")), Qt::LeftButton);
        QVERIFY(band->text().contains(QStringLiteral("Ungünstiger Fall: ")));
        // A change recomputes the band with the course.
        const QString vorher = band->text();
        Tippen(Feld(Werkstattfeld::Gewicht), QStringLiteral("95"));
        QVERIFY(band->text() != vorher);
        QCOMPARE(band->text().split(QLatin1Char('\n'))[2], Q(Werk().Bandtexte()->Unter05));
    }

    // The band's settings at their fields: runs, seed and a spread typed change the band at once, as
    // the same settings give it without the window; a wrong text is marked at its field in German and
    // keeps the band; an empty spread shows the published value.
    void streuungEinstellen()
    {
        Oeffnen();
        QTest::mouseClick(Teil<QCheckBox>(QStringLiteral("Streuung")), Qt::LeftButton);
        const auto bandGleich = [this] {
            const Streuungsergebnis neu = StreuungBerechnen(Werk().Eingaben(), Werk().Bandwerte());
            return Werk().Band() && Werk().Band()->Band.size() == neu.Band.size()
                && std::memcmp(Werk().Band()->Band.data(), neu.Band.data(), neu.Band.size() * sizeof(neu.Band[0])) == 0;
        };
        auto *laeufe = Teil<QLineEdit>(QStringLiteral("Bandfeld0"));
        QCOMPARE(laeufe->text(), QStringLiteral("1000"));
        QCOMPARE(laeufe->accessibleName(), QStringLiteral("Anzahl der Läufe"));
        Tippen(laeufe, QStringLiteral("200"));
        QCOMPARE(Werk().Bandwerte().Laeufe, 200);
        QVERIFY(Teil<QCheckBox>(QStringLiteral("Streuung"))->text().contains(QStringLiteral("200 Läufe")));
        QVERIFY(bandGleich());

        const auto vorher = Werk().Band();
        Tippen(Teil<QLineEdit>(QStringLiteral("Bandfeld1")), QStringLiteral("12a"));
        QCOMPARE(Werk().Band(), vorher);
        const QList<QLabel *> meldungen = W().findChildren<QLabel *>();
        QVERIFY(std::any_of(meldungen.begin(), meldungen.end(),
            [](QLabel *l) { return l->isVisible() && l->text() == QStringLiteral("Saat: „12a“ ist keine Zahl."); }));
        Tippen(Teil<QLineEdit>(QStringLiteral("Bandfeld1")), QStringLiteral("4711"));
        QCOMPARE(Werk().Bandwerte().Saat, std::uint64_t { 4711 });
        QVERIFY(Werk().Band() != vorher);
        QVERIFY(bandGleich());

        auto *r = Teil<QLineEdit>(QStringLiteral("Bandfeld2"));
        QCOMPARE(r->text(), QString());
        QCOMPARE(r->placeholderText(), QStringLiteral("10"));
        Tippen(r, QStringLiteral("25"));
        QCOMPARE(Werk().Bandwerte().Streuung[0], 0.25);
        QVERIFY(bandGleich());
        Tippen(r, QString());
        QVERIFY(!Werk().Bandwerte().Streuung[0]);
        QVERIFY(bandGleich());

        // Saved with the band on, the file brings it back with its settings and fields.
        const QString datei = Platz->Datei(QStringLiteral("band.pegel.json"));
        QCOMPARE(Werkstatt().Speichern(datei), QString());
        QTest::mouseClick(Teil<QCheckBox>(QStringLiteral("Streuung")), Qt::LeftButton);
        Tippen(laeufe, QStringLiteral("300"));
        QVERIFY(!Werk().StreuungAn());
        QCOMPARE(Werkstatt().Oeffnen(datei), QString());
        QVERIFY(Teil<QCheckBox>(QStringLiteral("Streuung"))->isChecked());
        QCOMPARE(laeufe->text(), QStringLiteral("200"));
        QCOMPARE(Teil<QLineEdit>(QStringLiteral("Bandfeld1"))->text(), QStringLiteral("4711"));
        QVERIFY(bandGleich());
    }

    // The back-calculation typed into the window gives exactly pegelrechner-cli's values for the same
    // sample and scenario, each with its sentence, and the bracket on the chart beside the course; a
    // sample before the offence is refused with the rules' German message.
    void rueckrechnungWieKommandozeile()
    {
        Oeffnen();
        const auto rueckfeld
            = [this](Rueckfeld f) { return Teil<QLineEdit>(QStringLiteral("Rueckfeld%1").arg(static_cast<int>(f))); };
        auto *flaeche = Teil<QWidget>(QStringLiteral("Werkstattflaeche"));
        const QImage ohne = flaeche->grab().toImage();
        Tippen(rueckfeld(Rueckfeld::Probe), QStringLiteral("23:30"));
        Tippen(rueckfeld(Rueckfeld::Wert), QStringLiteral("0,62"));
        Tippen(rueckfeld(Rueckfeld::Tat), QStringLiteral("22:40"));
        QVERIFY(rueckfeld(Rueckfeld::Trinkende)
                    ->placeholderText()
                    .startsWith(Q(Uhrzeit(LetztesTrinkende(Werk().Eingaben())))));
        auto *ergebnis = Teil<QLabel>(QStringLiteral("Rueckergebnis"));
        QVERIFY(ergebnis->isVisible());
        const QString datei = Platz->Datei(QStringLiteral("rueck.pegel.json"));
        QCOMPARE(Werkstatt().Speichern(datei), QString());

        QProcess cli;
        cli.start(QStringLiteral(PEGEL_CLI_PFAD),
            { QStringLiteral("--rueckrechnung"), QStringLiteral("23:30/0,62"), QStringLiteral("--tat"),
                QStringLiteral("22:40"), QStringLiteral("--szenario"), datei, QStringLiteral("--json") });
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        const QJsonObject j = QJsonDocument::fromJson(cli.readAllStandardOutput())
                                  .object()
                                  .value(QStringLiteral("rueckrechnung"))
                                  .toObject();
        const Rueckrechnung &r = *Werk().Rueckgerechnet()->Wert;
        const std::array<std::pair<const char *, const Rueckrechnungswert *>, 3> werte {
            { { "mindestwert", &r.Mindestwert }, { "wahrscheinlich", &r.Wahrscheinlich },
                { "hoechstwert", &r.Hoechstwert } }
        };
        for (const auto &[name, wert] : werte) {
            const QJsonObject w = j.value(QLatin1String(name)).toObject();
            QCOMPARE(w.value(QStringLiteral("promille")).toDouble(), wert->Promille);
            QVERIFY2(ergebnis->text().contains(w.value(QStringLiteral("satz")).toString()), name);
        }
        QCOMPARE(j.value(QStringLiteral("trinkende")).toObject().value(QStringLiteral("minute")).toInt(),
            Werk().Rueckrechnungsdaten().Trinkende);
        const QJsonObject modell = j.value(QStringLiteral("modell")).toObject();
        QVERIFY(Werk().Rueckmodell());
        QCOMPARE(modell.value(QStringLiteral("tatPromille")).toDouble(), Werk().Rueckmodell()->Tat);
        QVERIFY(ergebnis->text().contains(Q(Promilletext(Werk().Rueckmodell()->Tat)) + QStringLiteral(" ‰")));

        // On the chart beside the scenario's course: the bracket, and its note on the offence inside the
        // two hours after the end of drinking.
        QVERIFY(r.TatImFenster);
        const QImage mit = flaeche->grab().toImage();
        QVERIFY(mit != ohne);
        QVERIFY2(flaeche->accessibleDescription().contains(QStringLiteral("Die Tatzeit liegt in den zwei Stunden")),
            qPrintable(flaeche->accessibleDescription()));
        QVERIFY(flaeche->accessibleDescription().contains(Q(Werk().Eingaben().Name)));

        // A sample before the offence: refused, the same message as the command line's.
        Tippen(rueckfeld(Rueckfeld::Tat), QStringLiteral("23:50"));
        QVERIFY(Werk().Rueckgerechnet() && !Werk().Rueckgerechnet()->Wert);
        const QString meldung = Q(Werk().Rueckgerechnet()->Meldung);
        QVERIFY(!meldung.isEmpty());
        QCOMPARE(ergebnis->text(), meldung);
        cli.start(QStringLiteral(PEGEL_CLI_PFAD),
            { QStringLiteral("--rueckrechnung"), QStringLiteral("23:30/0,62"), QStringLiteral("--tat"),
                QStringLiteral("23:50"), QStringLiteral("--trinkende"),
                Q(Uhrzeit(Werk().Rueckrechnungsdaten().Trinkende)) });
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 1);
        QVERIFY(QString::fromUtf8(cli.readAllStandardError()).simplified().contains(meldung.simplified()));
        // Without values no bracket: the chart as before.
        QCOMPARE(flaeche->grab().toImage(), ohne);
    }

    // The chart draws the kept scenarios beside the current one; exported as SVG, PNG and CSV through
    // the program's file writer.
    void vergleichImDiagrammUndExport()
    {
        Oeffnen();
        Tippen(Feld(Werkstattfeld::Name), QStringLiteral("Erster Abend"));
        QTest::mouseClick(Teil<QPushButton>(QStringLiteral("Behalten")), Qt::LeftButton);
        Tippen(Feld(Werkstattfeld::Name), QStringLiteral("Zweiter Abend"));
        Tippen(Feld(Werkstattfeld::Gewicht), QStringLiteral("90"));
        QCOMPARE(Werk().Vergleich().size(), std::size_t { 2 });
        const QString svg = Platz->Datei(QStringLiteral("abend.svg"));
        QCOMPARE(Werkstatt().Exportieren(svg, CsvForm::International), QString());
        QFile f(svg);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString inhalt = QString::fromUtf8(f.readAll());
        QVERIFY(inhalt.contains(QStringLiteral("<svg")));
        QVERIFY(inhalt.contains(QStringLiteral("Erster Abend")));
        QVERIFY(inhalt.contains(QStringLiteral("Zweiter Abend")));
        const QString png = Platz->Datei(QStringLiteral("abend.png"));
        QCOMPARE(Werkstatt().Exportieren(png, CsvForm::International, 1.0), QString());
        QFile p(png);
        QVERIFY(p.open(QIODevice::ReadOnly));
        QCOMPARE(p.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
        const QString csv = Platz->Datei(QStringLiteral("abend.csv"));
        QCOMPARE(Werkstatt().Exportieren(csv, CsvForm::International), QString());
        QFile c(csv);
        QVERIFY(c.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(c.readAll()),
            Q(CsvText(WerkstattZahlen(*Werk().Berechnet()->Verlauf), CsvForm::International)));
        QTest::mouseClick(Teil<QPushButton>(QStringLiteral("VergleichLeeren")), Qt::LeftButton);
        QCOMPARE(Werk().Vergleich().size(), std::size_t { 1 });
    }

    // The table copies like the main window's: the captions above, the clock time in front, the
    // numbers with the decimal separator of the user's settings.
    void tabelleKopieren()
    {
        Oeffnen();
        auto *tabelle = Teil<QTableView>(QStringLiteral("Tabelle"));
        tabelle->setFocus();
        tabelle->selectionModel()->select(
            QItemSelection(tabelle->model()->index(0, 2), tabelle->model()->index(1, 3)), QItemSelectionModel::Select);
        QTest::keySequence(tabelle, QKeySequence::Copy);
        const QString text = QApplication::clipboard()->text();
        const QString erwartet = Q(Tabellentext(WerkstattAuswahl(Werkstatt().Logik().Tabelle(), 0, 1, 2, 3),
            QLocale().decimalPoint() == QLatin1String(",") ? ',' : '.'));
        QCOMPARE(text, erwartet);
        QVERIFY(text.startsWith(QStringLiteral("Uhrzeit\tBlut in g\t‰")));
    }
};

QTEST_MAIN(WerkstattTest)
#include "WerkstattTest.moc"
