/*
 * Plays a seeded random sequence of user actions on two sides at once: a real window, through key
 * and mouse events, and a form object called directly. The direct side wraps each call so that a
 * thrown error becomes message text, then passes the last calculation to its own comparison of
 * courses. After an action has reached both sides, one check compares messages, texts, option
 * states, model, calculations and, after an export, the written files. That check relies on the
 * two sides having agreed after the previous step, because typing, deleting and pasting start from
 * the form's stored text. The first disagreement ends the sequence, so the step it names is where
 * the sides parted.
 */
#include "Testhilfen.h"

#include "form/Formular.h"
#include "model/Fehler.h"
#include "output/DatenDatei.h"
#include "output/Ergebnistexte.h"
#include "ui/StringGrid.h"
#include "verlauf/Vergleich.h"
#include "verlauf/Verlaufszeichnung.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <optional>
#include <random>
#include <vector>

using namespace pegel;
using namespace pegel::test;

namespace {

// The position in this list is also the number cast to Eingabe on the form's side, so the order
// must follow that enumeration. The same holds for Optionen with Option, Aufgabenknoepfe with
// Aufgabe and Anzeigen with pegel::Anzeige; a swapped entry would compare two different things.
constexpr const char *Felder[] = { "Edit1", "Edit2", "Edit3" };
constexpr const char *Optionen[]
    = { "TRBmaennlich", "TRBweiblich", "TRBleer", "TRBviertel", "TRBhalb", "TRBdreiviertel", "TRBvoll" };
constexpr const char *Aufgabenknoepfe[] = { "Aufgabe1", "Aufgabe2a", "Aufgabe2b", "Aufgabe2c" };
constexpr const char *Anzeigen[]
    = { "Label1", "Label2", "Label3", "Label27", "LTEnde", "LPEnde", "LTmax", "LPmax", "LT029", "LT000" };

// The messages a handler showed, or nothing when that side cannot tell.
using Meldungen = std::optional<std::vector<std::string>>;

// The form, driven directly with the same actions as the window: a field's text changing, a click
// on an option or a button. Each returns the messages the window would show for it.
class Formseite {
public:
    // FormCreate runs before any action, so the form already has its starting state when the first
    // comparison with the window is made.
    Formseite() { F.FormCreate(); }

    Meldungen Feldtext(int feld, const std::string &text)
    {
        return Handler([&] { F.EingabeSetzen(static_cast<Eingabe>(feld), text); });
    }
    Meldungen OptionKlicken(int option)
    {
        return Handler([&] { F.OptionKlicken(static_cast<Option>(option)); });
    }
    Meldungen Voreinstellung(int nummer)
    {
        return Handler([&] { F.AufgabeClick(static_cast<Aufgabe>(nummer)); });
    }
    Meldungen Berechnen()
    {
        return Handler([&] { F.BerechnenClick(); });
    }
    Meldungen VergleichLeeren()
    {
        // Handler offers the last calculation to V again right after the clearing. The chart check
        // in Vergleichen therefore expects a course whenever a complete calculation exists, even
        // directly after this action.
        return Handler([&] { V.Leeren(); });
    }
    Meldungen Export()
    {
        // Starts as true so that an exception from DatenDateiClick yields only its own message.
        // The text about the file not being created is added only when the call returns false.
        // Handler always returns a list here, so m can be dereferenced.
        bool erzeugt = true;
        Meldungen m = Handler([&] { erzeugt = F.DatenDateiClick(); });
        if (!erzeugt)
            m->push_back(std::string(Texte::DatenDateiNichtErzeugt));
        return m;
    }

    std::string Feld(int feld) const { return F.Eingabetext(static_cast<Eingabe>(feld)); }
    // The enumeration needs its namespace because inside this class the plain name Anzeige means
    // this method.
    std::string Anzeige(int nummer) const { return F.Text(static_cast<pegel::Anzeige>(nummer)); }
    std::string Zelle(int spalte, int zeile) const { return F.Zelle(spalte, zeile); }
    bool Ausgewaehlt(int option) const { return F.Stand(static_cast<Option>(option)).Ausgewaehlt; }
    bool Aktiv(int option) const { return F.Stand(static_cast<Option>(option)).Aktiv; }
    const Modellzustand &Z() const { return F.Zustand(); }
    const Formular &Form() const { return F; }
    const Verlaufsvergleich &Vergleich() const { return V; }

private:
    // As the window does after every handler, the chart's comparison takes the last calculation.
    template <class Aktion> Meldungen Handler(Aktion &&aktion)
    {
        // Begins as an empty list, not as nullopt: this side always knows its messages, and an
        // action that throws nothing must compare equal to a window that showed nothing. Only
        // Fehler is turned into a message; other exceptions pass through and skip the comparison
        // update below.
        Meldungen m = std::vector<std::string> {};
        try {
            aktion();
        } catch (const Fehler &fehler) {
            m = std::vector { MeldungsText(fehler.what()) };
        }
        // Runs after a failed action too, because the catch above ends normally. Actions that
        // calculate nothing offer the same last calculation again.
        V.Aufnehmen(F.LetzteRechnung());
        return m;
    }

    Formular F;
    Verlaufsvergleich V;
};

// Every field of the record, the three series bit for bit; empty when both agree.
QString ZustandsUnterschied(const Modellzustand &a, const Modellzustand &b)
{
// Returns from the function with the name of the first field that differs. Comparing bytes is
// stricter than ==: 0.0 and -0.0 count as different, while two NaNs with the same bits count as
// equal. This suits only fields that hold their values in place, which is why the name, a string,
// is compared with != after the macro is gone. A field added to Modellzustand goes unchecked until
// it is listed here.
#define PEGEL_FELD(feld)                                                                                               \
    if (std::memcmp(&a.feld, &b.feld, sizeof a.feld) != 0)                                                             \
        return QStringLiteral(#feld);
    PEGEL_FELD(Resorbtionsdefizit)
    PEGEL_FELD(Gewicht)
    PEGEL_FELD(Bezugsgewicht)
    PEGEL_FELD(Trinkdauer)
    PEGEL_FELD(Alkoholmenge)
    PEGEL_FELD(ResorbierteMenge)
    PEGEL_FELD(Resorbtionsrate)
    PEGEL_FELD(My)
    PEGEL_FELD(MyBasis)
    PEGEL_FELD(Michaeliskonstante)
    PEGEL_FELD(Zeitschritt)
    PEGEL_FELD(Modellzeit)
    PEGEL_FELD(Zuflussrate)
    PEGEL_FELD(BlutVerlauf)
    PEGEL_FELD(MagenVerlauf)
    PEGEL_FELD(PromilleVerlauf)
    PEGEL_FELD(Fluessigkeitsfaktor)
    PEGEL_FELD(MyGewichtsabhaengig)
    PEGEL_FELD(Maennlich)
#undef PEGEL_FELD
    if (a.DatenDateiName != b.DatenDateiName)
        return QStringLiteral("DatenDateiName");
    return {};
}

// The calculation the chart follows: the last complete one, the failure's text.
QString VerlaufsUnterschied(const Formular &a, const Formular &b)
{
    if (a.Rechenfehler() != b.Rechenfehler())
        return QStringLiteral("Rechenfehler");
    const Rechnung *ra = a.LetzteRechnung().get();
    const Rechnung *rb = b.LetzteRechnung().get();
    // With at least one pointer null, ra == rb holds only if both are, meaning neither side has
    // completed a calculation, which counts as agreement. Past this line both can be dereferenced.
    if (!ra || !rb)
        return ra == rb ? QString() : QStringLiteral("letzte Rechnung nur in einem");
    if (ra->Nummer != rb->Nummer || ra->Zustand.DatenDateiName != rb->Zustand.DatenDateiName)
        return QStringLiteral("letzte Rechnung: Nummer oder Name");
    if (const QString z = ZustandsUnterschied(ra->Zustand, rb->Zustand); !z.isEmpty())
        return QStringLiteral("letzte Rechnung: ") + z;
    return {};
}

// The courses the chart compares: the same calculations in the same order and colours, hidden alike.
QString VergleichsUnterschied(const Verlaufsvergleich &a, const Verlaufsvergleich &b)
{
    // Equal lengths are settled first, because the loop below uses one index for both lists.
    if (a.Kurven().size() != b.Kurven().size())
        return QStringLiteral("Anzahl der Verläufe %1 gegen %2").arg(a.Kurven().size()).arg(b.Kurven().size());
    for (std::size_t i = 0; i < a.Kurven().size(); ++i) {
        const Vergleichskurve &x = a.Kurven()[i];
        const Vergleichskurve &y = b.Kurven()[i];
        if (x.Berechnung->Nummer != y.Berechnung->Nummer || x.Farbe != y.Farbe || x.Ausgeblendet != y.Ausgeblendet)
            return QStringLiteral("Verlauf %1: Nummer, Farbe oder Sichtbarkeit").arg(i);
        if (const QString z = ZustandsUnterschied(x.Berechnung->Zustand, y.Berechnung->Zustand); !z.isEmpty())
            return QStringLiteral("Verlauf %1: ").arg(i) + z;
    }
    return {};
}

// What a user types: digits most of the time, now and then a sign, a hexadecimal prefix, a blank,
// a letter, an umlaut, or a long run of digits.
std::string Zufallstext(std::mt19937 &zufall)
{
    // Gives 0 to n - 1, so n must be at least 1. Each call draws from the shared generator; an
    // added or removed draw changes every later action of the same seed.
    const auto wahl = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(zufall); };
    static const std::vector<std::string> zeichen
        = { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-", "+", " ", "$", "x", "0x", "a", "F", "ä", "." };
    std::string text;
    // Six in ten texts are plain numbers, three in ten a mix of pieces and one in ten a long run
    // of digits. None of the three branches can return an empty text.
    const int art = wahl(10);
    if (art < 6) {
        // Half the numbers come from 0 to 150 and half from 0 to 2000; one in eight is then
        // negated, though 0 stays "0".
        const int zahl = std::uniform_int_distribution<int>(0, wahl(2) ? 150 : 2000)(zufall);
        text = std::to_string(wahl(8) == 0 ? -zahl : zahl);
    } else if (art < 9) {
        // Counting down to and including 0 gives one to six pieces. "0x" is one piece with two
        // characters, and "ä" is one character with two bytes in UTF-8, so the length in bytes can
        // reach twelve.
        for (int n = wahl(6); n >= 0; --n)
            text += zeichen[static_cast<std::size_t>(wahl(static_cast<int>(zeichen.size())))];
    } else {
        // Gives 9 to 20 digits, leading zeros allowed. Nine digits still fit a 32-bit integer,
        // whose largest value 2147483647 has ten, so these texts fall on both sides of that limit.
        for (int n = 9 + wahl(12); n > 0; --n)
            text += static_cast<char>('0' + wahl(10));
    }
    return text;
}

} // namespace

// The same seeded actions on the window, through its widgets, and on the form directly. After every
// action both must show the same texts, marks and enabled states, hold the same model, have shown
// the same messages and written the same file.
class GleichlaufTest : public QObject {
    Q_OBJECT

    Fenster *W = nullptr;
    // Like W and F, this points to a local object of the running test method and owns nothing. All
    // three are set anew for each data row before the first call of Vergleichen.
    Meldungswaechter *Waechter = nullptr;
    Formseite *F = nullptr;
    // Each side exports into its own folder, since both use the same file name and would otherwise
    // overwrite each other's file.
    QString FensterOrdner, FormOrdner;

    // Types into a field as a user would and hands every intermediate text to the form.
    Meldungen Tippen(int feld, const QString &text, bool allesErsetzen)
    {
        auto *edit = W->S<QLineEdit>(Felder[feld]);
        edit->setFocus(Qt::MouseFocusReason);
        // Selecting everything lets the first key replace the old text; otherwise End puts the
        // cursor behind it, so that the window appends just as bisher does.
        if (allesErsetzen)
            edit->selectAll();
        else
            QTest::keyClick(edit, Qt::Key_End);
        // When appending, the form's own text is the starting point. It equals the window's,
        // because the previous comparison would have stopped the test otherwise.
        std::string bisher = allesErsetzen ? std::string() : F->Feld(feld);
        Meldungen form = std::vector<std::string> {};
        for (const QChar c : text) {
            // A character outside ASCII is sent as an unknown key that carries the character as
            // its text, which is what the line edit inserts.
            if (c.unicode() < 0x80)
                QTest::keyClicks(edit, QString(c));
            else
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
            // The form must see each intermediate text, since each can raise its own message.
            // Appending "a5" to "12" hands it "12a" and then "12a5".
            bisher += QString(c).toStdString();
            const Meldungen m = F->Feldtext(feld, bisher);
            // Once the messages of one keystroke are unknown, those of the whole text are too, and
            // form stays empty for the remaining characters.
            if (!m || !form)
                form = std::nullopt;
            else
                form->insert(form->end(), m->begin(), m->end());
        }
        return form;
    }

    Meldungen Loeschen(int feld)
    {
        auto *edit = W->S<QLineEdit>(Felder[feld]);
        edit->setFocus(Qt::MouseFocusReason);
        // End also drops a selection, so Backspace removes only the last character and not a
        // selected text.
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Backspace);
        std::string text = F->Feld(feld);
        // Backspace in an empty field changes nothing, so the form gets no call and no message is
        // expected.
        if (text.empty())
            return std::vector<std::string> {};
        // One character, which in UTF-8 may be several bytes: continuation bytes up to its first.
        while (!text.empty()) {
            // For "1ä", the bytes 31 C3 A4, the loop removes A4, a continuation byte, then C3, and
            // stops there, leaving "1". Removing a single byte would leave broken UTF-8 that the
            // window never holds.
            const auto byte = static_cast<unsigned char>(text.back());
            text.pop_back();
            if ((byte & 0xC0) != 0x80)
                break;
        }
        return F->Feldtext(feld, text);
    }

    Meldungen Einfuegen(int feld, const QString &text)
    {
        // Pasting over the whole selection replaces the text in one step, so the form gets one
        // call with the full text instead of one per character as in Tippen.
        auto *edit = W->S<QLineEdit>(Felder[feld]);
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        // The form still holds the text from before the paste, so this compares the window's new
        // text with the old one. It has to come before Feldtext, which would overwrite the old
        // text.
        if (edit->text() == Q(F->Feld(feld)))
            return std::vector<std::string> {}; // the same text: no change
        return F->Feldtext(feld, text.toStdString());
    }

    template <class Aktion> Meldungen ImOrdner(const QString &ordner, Aktion &&aktion)
    {
        // The directory stays changed after the action. Each export therefore sets its own folder
        // first, and the test method restores the original one at the end.
        QDir::setCurrent(ordner);
        return aktion();
    }

    void Vergleichen(const QString &schritt, const Meldungen &form, bool export_)
    {
        // The QVERIFY macros below return only from this method when they fail. The calling loop
        // has to ask QTest::currentTestFailed itself in order to stop.
        std::vector<std::string> fenster;
        for (const QString &m : Meldungstexte(Waechter->Abholen()))
            fenster.push_back(m.toStdString());
        // The whole lists are compared, including order and number, though the failure text quotes
        // only the first message of each side. Without a list from the form, this check is
        // skipped.
        if (form)
            QVERIFY2(fenster == *form,
                qPrintable(schritt
                    + QStringLiteral(": Meldungen %1 gegen %2")
                          .arg(fenster.size() ? Q(fenster[0]) : QStringLiteral("keine"),
                              form->size() ? Q((*form)[0]) : QStringLiteral("keine"))));
        for (int feld = 0; feld < 3; ++feld)
            QVERIFY2(W->Text(Felder[feld]) == Q(F->Feld(feld)), qPrintable(schritt + ": " + Felder[feld]));
        for (int i = 0; i < static_cast<int>(std::size(Anzeigen)); ++i)
            QVERIFY2(W->Text(Anzeigen[i]) == Q(F->Anzeige(i)),
                qPrintable(
                    schritt + ": " + Anzeigen[i] + " '" + W->Text(Anzeigen[i]) + "' gegen '" + Q(F->Anzeige(i)) + "'"));
        for (int zeile = 0; zeile < GridZeilen; ++zeile)
            for (int spalte = 0; spalte < GridSpalten; ++spalte)
                if (W->Zelle(spalte, zeile) != Q(F->Zelle(spalte, zeile)))
                    QFAIL(qPrintable(schritt + QStringLiteral(": Zelle (%1, %2)").arg(spalte).arg(zeile)));
        for (int o = 0; o < static_cast<int>(std::size(Optionen)); ++o) {
            const auto *option = W->S<QRadioButton>(Optionen[o]);
            QVERIFY2(option->isChecked() == F->Ausgewaehlt(o), qPrintable(schritt + ": Markierung " + Optionen[o]));
            QVERIFY2(option->isEnabled() == F->Aktiv(o), qPrintable(schritt + ": Freigabe " + Optionen[o]));
        }
        const QString unterschied = ZustandsUnterschied(W->Z(), F->Z());
        QVERIFY2(unterschied.isEmpty(), qPrintable(schritt + ": Modellzustand." + unterschied));
        const QString verlauf = VerlaufsUnterschied(W->Form().Logik(), F->Form());
        QVERIFY2(verlauf.isEmpty(), qPrintable(schritt + ": " + verlauf));
        const QString vergleich = VergleichsUnterschied(W->Form().Vergleich(), F->Vergleich());
        QVERIFY2(vergleich.isEmpty(), qPrintable(schritt + ": Vergleich, " + vergleich));
        // The chart, once open, draws the window's calculations: the last one on top.
        if (const Verlaufsansicht *ansicht = W->Form().Verlauf()) {
            const Formular &logik = W->Form().Logik();
            const auto &kurven = ansicht->Bild().Kurven;
            QCOMPARE(kurven.size(), W->Form().Vergleich().Kurven().size());
            // The chart may be empty only while no calculation has completed.
            QCOMPARE(kurven.empty(), !logik.LetzteRechnung());
            if (!kurven.empty())
                QVERIFY2(kurven.back().Aktuell
                        && std::memcmp(kurven.back().Promille, logik.LetzteRechnung()->Zustand.PromilleVerlauf.data(),
                               sizeof(Verlauf))
                            == 0,
                    qPrintable(schritt + ": Verlaufsfenster"));
        }
        if (export_) {
            const QString name = Q(W->Z().DatenDateiName);
            QFile a(FensterOrdner + "/" + name), b(FormOrdner + "/" + name);
            // The models already agreed above, so the window's file name serves for both folders.
            // When neither file exists there is nothing to read, and the message check above has
            // already covered a refused export.
            QCOMPARE(a.exists(), b.exists());
            if (a.exists()) {
                QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
                QVERIFY2(a.readAll() == b.readAll(), qPrintable(schritt + ": Daten-Datei"));
            }
        }
    }

private slots:
    void gleicheAktionenGleicherStand_data()
    {
        // The column names and types must match the QFETCH lines of the test method, which look
        // the values up by name.
        QTest::addColumn<unsigned>("saat");
        QTest::addColumn<int>("aktionen");
        QTest::newRow("Saat 7") << 7u << 1500;
        QTest::newRow("Saat 1906") << 1906u << 1500;
        QTest::newRow("Saat 424242") << 424242u << 1500;
    }

    void gleicheAktionenGleicherStand()
    {
        QFETCH(unsigned, saat);
        QFETCH(int, aktionen);
        QTemporaryDir fensterOrdner, formOrdner;
        FensterOrdner = fensterOrdner.path();
        FormOrdner = formOrdner.path();
        const QString alt = QDir::currentPath();
        // Declared before the window, so it exists while the window is built and is destroyed
        // after it.
        Meldungswaechter waechter;
        Fenster fenster;
        Formseite form;
        W = &fenster;
        Waechter = &waechter;
        F = &form;
        // Compares the starting states, with no message expected, so that a difference at start-up
        // is not blamed on the first random action.
        Vergleichen(QStringLiteral("Start"), std::vector<std::string> {}, false);

        std::mt19937 zufall(saat);
        const auto wahl = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(zufall); };
        int berechnungen = 0, meldungen = 0;
        // Stops at the first failure, since after one disagreement the later steps would only
        // repeat it.
        for (int schritt = 0; schritt < aktionen && !QTest::currentTestFailed(); ++schritt) {
            // Of 100 draws, 40 edit a field, 22 click an option, 10 a preset, 18 calculate, 2
            // clear the comparison and 8 export.
            const int art = wahl(100);
            Meldungen m;
            bool export_ = false;
            QString beschreibung;
            if (art < 40) {
                // Field, text and manner are drawn every time, even when Loeschen ignores the
                // text. Manner 0 deletes, 1 pastes, 2 appends, and 3 to 5 replace the whole text.
                const int feld = wahl(3);
                const QString text = Q(Zufallstext(zufall));
                const int weise = wahl(6);
                if (weise == 0)
                    m = Loeschen(feld);
                else if (weise == 1)
                    m = Einfuegen(feld, text);
                else
                    m = Tippen(feld, text, weise != 2);
                beschreibung = QStringLiteral("%1 → '%2'").arg(Felder[feld], W->Text(Felder[feld]));
            } else if (art < 62) {
                // Options are drawn whether or not they are enabled, so both sides must also treat
                // a click on a locked option alike.
                const int o = wahl(static_cast<int>(std::size(Optionen)));
                W->Klick(Optionen[o]);
                m = F->OptionKlicken(o);
                beschreibung = Optionen[o];
            } else if (art < 72) {
                const int v = wahl(4);
                W->Klick(Aufgabenknoepfe[v]);
                m = F->Voreinstellung(v);
                beschreibung = Aufgabenknoepfe[v];
            } else if (art < 90) {
                W->Klick("Berechnen");
                m = F->Berechnen();
                ++berechnungen;
                beschreibung = QStringLiteral("Berechnen");
            } else if (art < 92) {
                // "Vergleich leeren" in the chart window, opened the first time; the button takes
                // a click only while there is something to clear.
                if (!W->Form().Verlauf())
                    W->Form().VerlaufZeigen(nullptr);
                auto *leeren
                    = W->Form().Verlauf()->Fenster().findChild<QPushButton *>(QStringLiteral("VergleichLeeren"));
                QVERIFY(leeren);
                // Read before the click, which may itself change the button's state. If the button
                // was disabled, the form is not called and no message is expected.
                const bool frei = leeren->isEnabled();
                QTest::mouseClick(leeren, Qt::LeftButton);
                m = frei ? F->VergleichLeeren() : Meldungen { std::vector<std::string> {} };
                beschreibung = QStringLiteral("Vergleich leeren");
            } else {
                // The window's result is dropped here because its messages are collected through
                // Waechter; only the form's go into m.
                ImOrdner(FensterOrdner, [&] {
                    W->Klick("DatenDatei");
                    return Meldungen {};
                });
                m = ImOrdner(FormOrdner, [&] { return F->Export(); });
                export_ = true;
                beschreibung = QStringLiteral("DatenDatei");
            }
            if (m)
                meldungen += static_cast<int>(m->size());
            Vergleichen(QStringLiteral("Schritt %1 (%2)").arg(schritt).arg(beschreibung), m, export_);
        }
        // Leaves the temporary folder before the QTemporaryDir objects remove it at the end of the
        // method.
        QDir::setCurrent(alt);
        qInfo("Saat %u: %d Aktionen, %d Berechnungen, %d Meldungen der Form", saat, aktionen, berechnungen, meldungen);
        // Guards against a run that agrees only because nothing happened: at least one calculation
        // and one message must have occurred.
        if (!QTest::currentTestFailed())
            QVERIFY(berechnungen > 0 && meldungen > 0);
    }
};

// Supplies main with a QApplication, which widgets and clipboard need. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(GleichlaufTest)
#include "GleichlaufTest.moc"
