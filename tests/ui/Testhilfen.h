#pragma once

#include "ui/Main.h"

#include <QMessageBox>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string_view>

namespace pegel::test {

// What a message box showed when it was confirmed.
struct Meldung {
    QString Titel;
    QString Text;
    QMessageBox::Icon Symbol = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Knoepfe;
    QRect Rahmen; // outer rectangle on the screen
    QRect Bildschirm; // available area of its screen
};

// Watches every message box of the application: records it and confirms it with OK as soon as
// its modal loop runs. A test takes the boxes it expects with Abholen; the fixture fails on any
// box that no test took.
class Meldungswaechter : public QObject {
public:
    Meldungswaechter();
    ~Meldungswaechter() override;
    QList<Meldung> Abholen();

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

private:
    QList<Meldung> Gesehen;
};

// The window as the program shows it, with the helpers the tests share.
class Fenster {
public:
    Fenster();
    ~Fenster();

    TForm1 &Form() { return *Form1; }
    const Modellzustand &Z() const { return Form1->Zustand(); }
    QWidget *W(const char *name) const;
    template <class T> T *S(const char *name) const { return qobject_cast<T *>(W(name)); }
    QString Text(const char *name) const; // label, entry field or button
    QString Zelle(int spalte, int zeile) const;

    void Klick(const char *name); // a left click where the control reacts to it
    void Eingeben(const char *feld, const QString &text); // replaces the text as a user would

    // The readouts, Label27 and every cell: what a calculation writes.
    QStringList Ergebnisstand() const;

private:
    std::unique_ptr<TForm1> Form1;
};

QStringList Meldungstexte(const QList<Meldung> &meldungen);

// A text of the program (UTF-8) as Qt's string.
inline QString Q(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Opens the context menu of `ziel` as a right click at `ort` does, notes its entries (without the
// shortcut shown beside them) and chooses one with its mnemonic key.
QStringList MenueWaehlen(QWidget *ziel, QPoint ort, Qt::Key taste);

// What one test works in: a working directory of its own, the watchdog for message boxes and the
// window. Ende closes the window, goes back to the directory before and returns the texts of the
// boxes that no test took.
class Testplatz {
public:
    Testplatz();
    ~Testplatz();
    Fenster &Hauptfenster() { return *F; }
    Meldungswaechter &Waechter() { return *W; }
    QString Ordner() const;
    QString Datei(const QString &name) const;
    QStringList Ende();

private:
    std::unique_ptr<QTemporaryDir> Arbeitsverzeichnis;
    QString AltesVerzeichnis;
    std::unique_ptr<Meldungswaechter> W;
    std::unique_ptr<Fenster> F;
};

// The base of the window tests: each test function gets a fresh working place with its main window, and a
// message that nobody expected fails the test at its end.
class Fenstertest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<Testplatz> Platz;
    Fenster *F = nullptr;
    Meldungswaechter *Waechter = nullptr;

protected slots:
    void init();
    void cleanup();
};

} // namespace pegel::test
