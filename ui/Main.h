#pragma once

#include "form/Formular.h"
#include "verlauf/Vergleich.h"
#include "verlauf/Verlaufsansicht.h"
#include "werkstatt/fenster/Werkstattansicht.h"

#include <QScrollArea>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pegel {

class TStringGrid;
struct Steuerelement;

// The program's one window. It holds the one Formular, the window's logic without a toolkit, and
// shows what the form holds: every handler forwards its event to the form and then brings the
// widgets in line with it, without setting off handlers again. The window itself scrolls its
// content when its client area is smaller than the controls' area.
class TForm1 : public QScrollArea {
    Q_OBJECT

public:
    // Builds the controls of the layout, binds their events and runs FormCreate; the window stays
    // hidden until Zeigen.
    explicit TForm1(QWidget *parent = nullptr);

    // Shows the window at its place and outer size, active, with the focus in Edit1 and its text
    // selected.
    void Zeigen();

    // The handlers bound to the controls' events. Each runs through a guard that shows a failure
    // with Fehlermeldung once the widgets show what the handler left.
    void FormCreate(QObject *sender);
    void BerechnenClick(QObject *sender);
    void Edit3Change(QObject *sender);
    void BeendenClick(QObject *sender);
    void Geschlechtsbestimmung(QObject *sender);
    void Mageninhalt(QObject *sender);
    void Aufgabe1Click(QObject *sender);
    void Aufgabe2aClick(QObject *sender);
    void Aufgabe2bClick(QObject *sender);
    void Aufgabe2cClick(QObject *sender);
    void DatenDateiClick(QObject *sender);
    // "Verlauf zeigen" in the context menus of the table and of the results: opens the chart
    // window, loading its module the first time, or brings it to the front.
    void VerlaufZeigen(QObject *sender);
    // "Werkstatt öffnen" in the context menus of the table and of the results and in the chart
    // window: opens the workshop, loading its module the first time, with the inputs and the model
    // of this window as its first scenario, or brings it to the front.
    void WerkstattZeigen(QObject *sender);
    // "Vergleich leeren" in the chart window.
    void VergleichLeerenClick(QObject *sender);

    const Formular &Logik() const { return Form; }
    // The calculations the chart compares: every complete one, from before the chart was opened on.
    const Verlaufsvergleich &Vergleich() const { return Verlaeufe; }
    // The chart window, once it has been opened.
    Verlaufsansicht *Verlauf() const { return Verlaufsfenster.get(); }
    // The workshop window, once it has been opened.
    Werkstattansicht *Werkstatt() const { return Werkstattfenster.get(); }
    const Modellzustand &Zustand() const { return Form.Zustand(); }
    // The factor by which the layout is scaled on this screen (1 at 96 pixels per inch).
    double Massstab() const { return Skala; }

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

private:
    // The window from the layout table: the window itself, its controls, the handlers' pointers to
    // them, the option groups, the keyboard order, the accessible names.
    void Aufbauen();
    void FensterEinrichten();
    void SteuerelementeErzeugen();
    QWidget *Erzeugen(const Steuerelement &e, QWidget *eltern);
    void SteuerelementeFinden();
    void OptionenGruppieren();
    void TabReihenfolgeSetzen();
    void Verbinden();
    void Ergebnismenue(const QPoint &ort);
    void Abgleichen() noexcept;
    Option OptionVon(QObject *sender) const;

    template <class Handler> void Ereignis(Handler &&handler) noexcept;

    Formular Form;
    Verlaufsvergleich Verlaeufe;
    std::unique_ptr<Verlaufsansicht> Verlaufsfenster; // goes before the form and the comparison it shows
    std::unique_ptr<Werkstattansicht> Werkstattfenster;
    double Skala = 1.0;
    bool AussenmassGesetzt = false;

    // What the widgets show of the form: the texts as last given to them, the table's state.
    std::array<std::string, AnzahlEingaben> GezeigteEingaben;
    std::array<std::string, AnzahlAnzeigen> GezeigteAnzeigen;
    std::uint64_t GezeigterTabellenstand = 0;

    QWidget *Client = nullptr;
    std::array<QLineEdit *, AnzahlEingaben> Eingabefelder {};
    std::array<QLabel *, AnzahlAnzeigen> Anzeigefelder {};
    std::array<QRadioButton *, AnzahlOptionen> Optionsfelder {};
    std::array<QPushButton *, AnzahlAufgaben> Aufgabenknoepfe {};
    QPushButton *Berechnen = nullptr, *Beenden = nullptr, *DatenDatei = nullptr;
    TStringGrid *StringGrid1 = nullptr;
    QButtonGroup *GeschlechtOptionen = nullptr, *MagenOptionen = nullptr;
};

} // namespace pegel
