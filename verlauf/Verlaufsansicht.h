#pragma once

#include "verlauf/Exportformate.h"

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;

namespace pegel {

class Formular;
class Verlaufsvergleich;
struct Szene;
struct Verlaufsbild;

// The chart window as the main window sees it. It lives in the module pegelrechner-verlauf, which
// the main window loads when the chart is first asked for, so that the program's start does not
// pay for it. The chart only shows what the form holds; what it changes, it changes through the
// main window's handlers.
class Verlaufsansicht {
public:
    virtual ~Verlaufsansicht() = default;

    virtual QWidget &Fenster() = 0;
    // Shows the window, or brings it to the front, active.
    virtual void Zeigen() = 0;
    // Shows what the form holds now; does nothing when nothing changed for the chart.
    virtual void Abgleichen() noexcept = 0;
    // The courses the chart draws.
    virtual const Verlaufsbild &Bild() const = 0;
    // What the chart shows, as laid out for the screen.
    virtual const Szene &Gezeigt() const = 0;
    // What the chart shows under the mouse: the time, then each course's values; empty elsewhere.
    virtual QStringList Ablesezeilen() const = 0;
    // Writes what is shown to `datei` with the program's one file writer: PNG or SVG of the chart
    // at its size on the screen (a PNG at `faktor` times that size, 0: at the screen's pixel
    // ratio), or CSV in the form `csv`, after the name's ending. Empty when written, otherwise the
    // message, as the box shows it.
    virtual QString Exportieren(const QString &datei, CsvForm csv, double faktor = 0) = 0;
};

// What the chart window gets from the main window.
struct Verlaufsanbindung {
    const Formular *Form = nullptr;
    // The calculations it compares; the chart hides and shows earlier ones there.
    Verlaufsvergleich *Vergleich = nullptr;
    // The main window, beside which the chart window opens.
    QWidget *Hauptfenster = nullptr;
    // Runs the main window's handler of "Vergleich leeren", with the chart's button as sender.
    std::function<void(QObject *sender)> VergleichLeeren;
    // Runs the main window's handler of "Werkstatt öffnen" from the chart's context menu.
    std::function<void(QObject *sender)> WerkstattOeffnen;
    // Shows a message box over `fenster` as the main window shows its failures.
    std::function<void(QWidget *fenster, const QString &text)> Melden;
    double Massstab = 1.0; // of the main window's layout
};

// The module's one entry point, a function of this type, named VerlaufEinstieg.
using VerlaufErzeugen = Verlaufsansicht *(*)(const Verlaufsanbindung &anbindung);
inline constexpr const char *VerlaufEinstieg = "PegelVerlaufErzeugen";
inline constexpr const char *VerlaufModul = "pegelrechner-verlauf.so";

} // namespace pegel
