#pragma once

#include "verlauf/Exportformate.h"

#include <QString>

#include <functional>

class QWidget;

namespace pegel {

class Formular;
class Werkstatt;

// The workshop window as the main window and the chart window see it. It lives in the module
// pegelrechner-werkstatt, which the main window loads when the workshop is first asked for, so that
// the program's start does not pay for it. Its logic is the Qt-free Werkstatt.
class Werkstattansicht {
public:
    virtual ~Werkstattansicht() = default;

    virtual QWidget &Fenster() = 0;
    // Shows the window, or brings it to the front, active.
    virtual void Zeigen() = 0;
    virtual const Werkstatt &Logik() const = 0;
    // Writes the current scenario to `datei` (*.pegel.json) / opens one from there. Empty when done,
    // otherwise the message as the box shows it; a file that cannot be opened changes nothing.
    virtual QString Speichern(const QString &datei) = 0;
    virtual QString Oeffnen(const QString &datei) = 0;
    // Reads a file of measured values (CSV or text) into the measured values' field, where its rows are
    // read as typed ones. Empty when read, otherwise the message; the field stays as it was.
    virtual QString MesswerteOeffnen(const QString &datei) = 0;
    // Writes the chart (PNG at `faktor` times its size on the screen, 0: the screen's pixel ratio;
    // SVG) or the table (CSV in the form `csv`), after the name's ending. Empty when written.
    virtual QString Exportieren(const QString &datei, CsvForm csv, double faktor = 0) = 0;
};

// What the workshop gets from the window that opens it.
struct Werkstattanbindung {
    // The main window's logic, whose current inputs and model are the first scenario; without it the
    // start values are.
    const Formular *Form = nullptr;
    // The window beside which the workshop opens.
    QWidget *Hauptfenster = nullptr;
    // Shows a message box over `fenster` as the main window shows its failures.
    std::function<void(QWidget *fenster, const QString &text)> Melden;
    double Massstab = 1.0; // of the main window's layout
};

// The module's one entry point, a function of this type, named WerkstattEinstieg.
using WerkstattErzeugen = Werkstattansicht *(*)(const Werkstattanbindung &anbindung);
inline constexpr const char *WerkstattEinstieg = "PegelWerkstattErzeugen";
inline constexpr const char *WerkstattModul = "pegelrechner-werkstatt.so";

} // namespace pegel
