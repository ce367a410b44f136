#pragma once

#include "model/Modellzustand.h"

#include <array>
#include <string>

namespace pegel {

enum class Aufgabe { Eins, ZweiA, ZweiB, ZweiC };
enum class Geschlecht { Maennlich, Weiblich };
enum class Magen { Leer, Viertel, Halb, Dreiviertel, Voll };

// One radio button: its mark and whether the user can select it.
struct Option {
    bool Ausgewaehlt = false;
    bool Aktiv = true;
};

// A freshly started window, reduced to what its handlers do to the model and to the texts it
// shows: the model, the two option groups, the entry texts, the programmer labels, the readouts
// and the table. The handlers run in the same order and with the same nesting as in the window,
// so that the results are the window's own.
class Fensternachbildung {
public:
    // The start-up: entry texts, the weight field's first change, constants, labels.
    Fensternachbildung();

    // A press on a task preset button, with its full effect on the option groups.
    void AufgabeDruecken(Aufgabe aufgabe);

    // A click on an option by the user. False, with nothing changed, when the option is disabled;
    // selecting the selected option changes nothing.
    bool GeschlechtWaehlen(Geschlecht geschlecht);
    bool MagenWaehlen(Magen magen);

    void Edit1Setzen(std::string text) { Edit1 = std::move(text); }
    void Edit2Setzen(std::string text) { Edit2 = std::move(text); }
    // Replaces the weight field's text in one change (as a paste would) and runs Edit3Change when
    // the text differs. A failure of that live update ends only the update; the calculation reads
    // the same text again.
    void Edit3Setzen(std::string text);

    // "Berechnen". Throws Fehler; whatever was changed before the failing step stays changed.
    void BerechnenClick();

    const Modellzustand &Modell() const { return Z; }
    const std::string &Label1() const { return Label1Text; }
    const std::string &Label2() const { return Label2Text; }
    const std::string &Label3() const { return Label3Text; }
    const std::string &Label27() const { return Label27Text; }
    const std::string &LTEnde() const { return Lesewerte[0]; }
    const std::string &LPEnde() const { return Lesewerte[1]; }
    const std::string &LTmax() const { return Lesewerte[2]; }
    const std::string &LPmax() const { return Lesewerte[3]; }
    const std::string &LT029() const { return Lesewerte[4]; }
    const std::string &LT000() const { return Lesewerte[5]; }
    // Row 0 holds the captions, rows 1 to 150 are filled by a complete calculation.
    const std::array<std::string, 4> &Zeile(int zeile) const { return Tabelle[zeile]; }

    const Option &GeschlechtOption(Geschlecht g) const { return Geschlechter[static_cast<int>(g)]; }
    const Option &MagenOption(Magen m) const { return Magenoptionen[static_cast<int>(m)]; }

private:
    void Edit3Change();
    void Geschlechtsbestimmung(Geschlecht sender);
    void Mageninhalt(Magen sender);
    void GeschlechtAuswaehlen(Geschlecht g);
    void MagenAuswaehlen(Magen m);

    Modellzustand Z;
    std::array<Option, 2> Geschlechter;
    std::array<Option, 5> Magenoptionen;
    std::string Edit1;
    std::string Edit2;
    std::string Edit3;
    std::string Label1Text;
    std::string Label2Text;
    std::string Label3Text;
    std::string Label27Text;
    std::array<std::string, 6> Lesewerte;
    std::array<std::array<std::string, 4>, AnzahlZeilen + 1> Tabelle;
};

} // namespace pegel
