#pragma once

#include "model/Modellzustand.h"

#include <QScrollArea>

#include <exception>
#include <string>
#include <string_view>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pegel {

class TStringGrid;

// The program's one window. It owns the one Modellzustand; every handler reads and writes it
// directly and fills the controls from it with the text functions of the core. The window itself
// scrolls its content when its client area is smaller than the controls' area.
class TForm1 : public QScrollArea {
    Q_OBJECT

public:
    // Builds the controls of the layout, binds their events and runs FormCreate; the window stays
    // hidden until Zeigen.
    explicit TForm1(QWidget *parent = nullptr);

    // Shows the window at its place and outer size, active, with the focus in Edit1 and its text
    // selected.
    void Zeigen();

    // The handlers. A failure leaves them as a pegel::Fehler; bound to their events they are run
    // through a guard that shows it with Fehlermeldung.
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

    const Modellzustand &Zustand() const { return Z; }
    // The factor by which the layout is scaled on this screen (1 at 96 pixels per inch).
    double Massstab() const { return Skala; }

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

private:
    struct Voreinstellung {
        bool MyGewichtsabhaengig;
        std::int32_t Resorbtionsdefizit;
        bool GeschlechtWaehlbar;
        bool MagenWaehlbar;
    };

    void Aufbauen();
    void Verbinden();
    void VoreinstellungAnwenden(const Voreinstellung &v);
    void Beschriften(QLabel *label, std::string_view text);

    template <class Handler> void Ereignis(Handler &&handler) noexcept;
    template <class Setzen> void Verschachtelt(Setzen &&setzen);

    Modellzustand Z;
    double Skala = 1.0;
    int Handlertiefe = 0;
    std::exception_ptr InnererFehler;
    bool AussenmassGesetzt = false;

    QWidget *Client = nullptr;
    QLabel *LUeberschrift = nullptr;
    QGroupBox *Startwerte = nullptr, *Ergebnisse = nullptr, *Programmauswahl = nullptr;
    QGroupBox *Magenfuellung = nullptr, *Geschlecht = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
    QRadioButton *TRBmaennlich = nullptr, *TRBweiblich = nullptr;
    QRadioButton *TRBleer = nullptr, *TRBviertel = nullptr, *TRBhalb = nullptr, *TRBdreiviertel = nullptr,
                 *TRBvoll = nullptr;
    QPushButton *Berechnen = nullptr, *Beenden = nullptr;
    QLabel *LTEnde = nullptr, *LPEnde = nullptr, *LTmax = nullptr, *LPmax = nullptr, *LT029 = nullptr, *LT000 = nullptr;
    TStringGrid *StringGrid1 = nullptr;
    QPushButton *Aufgabe1 = nullptr, *Aufgabe2a = nullptr, *Aufgabe2b = nullptr, *Aufgabe2c = nullptr,
                *DatenDatei = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label27 = nullptr;
    QButtonGroup *GeschlechtOptionen = nullptr, *MagenOptionen = nullptr;
};

} // namespace pegel
