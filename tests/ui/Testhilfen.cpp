/*
 * Drives the main window for the tests: shows it, finds its controls by object name, sends it
 * clicks and keys and reads back its texts and cells. An event filter on the application records
 * message boxes and closes them, so that a modal box cannot stop a test. Testplatz builds the
 * temporary directory, the filter and the window in this order, and Ende takes them down with the
 * window first. Fenstertest does this around each test function and turns the boxes left over into
 * a failure.
 */
#include "Testhilfen.h"

#include "ui/StringGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace pegel::test {

Meldungswaechter::Meldungswaechter()
{
    qApp->installEventFilter(this);
}

Meldungswaechter::~Meldungswaechter()
{
    qApp->removeEventFilter(this);
}

QList<Meldung> Meldungswaechter::Abholen()
{
    // The list is empty afterwards, so a second call returns just the boxes recorded since the
    // first.
    return std::exchange(Gesehen, {});
}

bool Meldungswaechter::eventFilter(QObject *objekt, QEvent *ereignis)
{
    if (ereignis->type() == QEvent::Show) {
        if (auto *box = qobject_cast<QMessageBox *>(objekt)) {
            // Runs inside the box's own modal loop, after it has placed itself.
            QTimer::singleShot(0, box, [this, box] {
                Meldung m;
                m.Titel = box->windowTitle();
                m.Text = box->text();
                m.Symbol = box->icon();
                m.Knoepfe = box->standardButtons();
                m.Rahmen = box->frameGeometry();
                m.Bildschirm = box->screen()->availableGeometry();
                Gesehen.append(m);
                if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                    ok->click();
                else
                    box->reject();
            });
        }
    }
    // The event goes on to the box, which still has to show itself; the filter only observes.
    return false;
}

QStringList Meldungstexte(const QList<Meldung> &meldungen)
{
    QStringList texte;
    for (const Meldung &m : meldungen)
        texte << m.Text;
    return texte;
}

Fenster::Fenster()
    : Form1(std::make_unique<TForm1>())
{
    Form1->Zeigen();
    if (!QTest::qWaitForWindowActive(Form1.get()))
        qWarning("Das Fenster wurde nicht aktiv");
}

Fenster::~Fenster() = default;

QWidget *Fenster::W(const char *name) const
{
    auto *w = Form1->findChild<QWidget *>(QString::fromLatin1(name));
    // qFatal ends the whole run, so callers use the pointer without a check. S can still return
    // null, where the control is not of the type asked for.
    if (!w)
        qFatal("Kein Steuerelement %s", name);
    return w;
}

QString Fenster::Text(const char *name) const
{
    QWidget *w = W(name);
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *feld = qobject_cast<QLineEdit *>(w))
        return feld->text();
    if (auto *knopf = qobject_cast<QAbstractButton *>(w))
        return knopf->text();
    if (auto *gruppe = qobject_cast<QGroupBox *>(w))
        return gruppe->title();
    qFatal("%s hat keinen Text", name);
}

QString Fenster::Zelle(int spalte, int zeile) const
{
    return S<TStringGrid>("StringGrid1")->Cells(spalte, zeile);
}

void Fenster::Klick(const char *name)
{
    QWidget *w = W(name);
    // A radio button reacts on its mark and its text; its left end is the mark.
    const QPoint stelle = qobject_cast<QRadioButton *>(w) ? QPoint(6, w->height() / 2) : w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, stelle);
}

void Fenster::Eingeben(const char *feld, const QString &text)
{
    auto *f = S<QLineEdit>(feld);
    f->setFocus(Qt::TabFocusReason);
    // With everything selected the first key replaces the old text. An empty text sends no keys,
    // so it needs the Delete key to clear the field.
    f->selectAll();
    if (text.isEmpty())
        QTest::keyClick(f, Qt::Key_Delete);
    else
        QTest::keyClicks(f, text);
}

QStringList Fenster::Ergebnisstand() const
{
    QStringList stand;
    for (const char *name : { "LTEnde", "LPEnde", "LTmax", "LPmax", "LT029", "LT000", "Label27" })
        stand << Text(name);
    for (int zeile = 0; zeile < GridZeilen; ++zeile)
        for (int spalte = 0; spalte < GridSpalten; ++spalte)
            stand << Zelle(spalte, zeile);
    return stand;
}

Testplatz::Testplatz()
    : Arbeitsverzeichnis(std::make_unique<QTemporaryDir>())
    , AltesVerzeichnis(QDir::currentPath())
{
    QDir::setCurrent(Arbeitsverzeichnis->path());
    W = std::make_unique<Meldungswaechter>();
    F = std::make_unique<Fenster>();
}

Testplatz::~Testplatz()
{
    Ende();
}

QString Testplatz::Ordner() const
{
    return Arbeitsverzeichnis->path();
}

QString Testplatz::Datei(const QString &name) const
{
    return Arbeitsverzeichnis->filePath(name);
}

QStringList Testplatz::Ende()
{
    if (!W)
        return {};
    // The window goes while the filter still listens, so a box shown on closing is counted. The
    // old directory is set again before the temporary one is removed, which would otherwise be the
    // current one. A second call finds W empty and does nothing, so the destructor may follow
    // cleanup.
    F.reset();
    const QStringList unerwartet = Meldungstexte(W->Abholen());
    W.reset();
    QDir::setCurrent(AltesVerzeichnis);
    Arbeitsverzeichnis.reset();
    return unerwartet;
}

void Fenstertest::init()
{
    Platz = std::make_unique<Testplatz>();
    F = &Platz->Hauptfenster();
    Waechter = &Platz->Waechter();
}

void Fenstertest::cleanup()
{
    const QStringList unerwartet = Platz->Ende();
    Platz.reset();
    // QVERIFY2 returns from the function on failure, so it stands after the teardown.
    QVERIFY2(unerwartet.isEmpty(), qPrintable("unerwartete Meldung: " + unerwartet.join(" | ")));
}

QStringList MenueWaehlen(QWidget *ziel, QPoint ort, Qt::Key taste)
{
    QStringList eintraege;
    QTimer waechter;
    waechter.setInterval(5);
    // sendEvent below does not return while the menu is open; this timer fires within the menu's
    // own event loop and ends it with the key.
    QObject::connect(&waechter, &QTimer::timeout, [&] {
        if (auto *menue = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            waechter.stop();
            for (QAction *eintrag : menue->actions())
                if (!eintrag->isSeparator())
                    eintraege << eintrag->text().section(QLatin1Char('\t'), 0, 0);
            QTest::keyClick(menue, taste);
        }
    });
    waechter.start();
    QContextMenuEvent ereignis(QContextMenuEvent::Mouse, ort, ziel->mapToGlobal(ort));
    QApplication::sendEvent(ziel, &ereignis);
    waechter.stop();
    return eintraege;
}

} // namespace pegel::test
