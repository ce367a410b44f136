#pragma once

#include "form/Rechnung.h"
#include "model/Modellzustand.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pegel {

// The seven radio buttons, named after their controls. The first two form the sex group, the other
// five the stomach group.
enum class Option { TRBmaennlich, TRBweiblich, TRBleer, TRBviertel, TRBhalb, TRBdreiviertel, TRBvoll };
inline constexpr int AnzahlOptionen = 7;

enum class Optionsgruppe { Geschlecht, Magen };

struct Optionsangaben {
    std::string_view Name; // of the control
    std::string_view Beschriftung;
    Optionsgruppe Gruppe;
    std::int32_t Resorbtionsdefizit; // percent; what a stomach option sets, 0 for the sex options
};

inline constexpr std::array<Optionsangaben, AnzahlOptionen> Optionstabelle { {
    { "TRBmaennlich", "männlich", Optionsgruppe::Geschlecht, 0 },
    { "TRBweiblich", "weiblich", Optionsgruppe::Geschlecht, 0 },
    { "TRBleer", "leer", Optionsgruppe::Magen, 10 },
    { "TRBviertel", "1/4", Optionsgruppe::Magen, 15 },
    { "TRBhalb", "1/2", Optionsgruppe::Magen, 20 },
    { "TRBdreiviertel", "3/4", Optionsgruppe::Magen, 25 },
    { "TRBvoll", "voll", Optionsgruppe::Magen, 30 },
} };

constexpr const Optionsangaben &Angaben(Option o)
{
    return Optionstabelle[static_cast<std::size_t>(o)];
}

// The four task presets, named after their buttons.
enum class Aufgabe { Aufgabe1, Aufgabe2a, Aufgabe2b, Aufgabe2c };
inline constexpr int AnzahlAufgaben = 4;

// A preset is one row here: its button, what it sets and locks, and its value for pegelrechner-cli's
// --aufgabe.
struct Voreinstellung {
    std::string_view Name; // of the button
    std::string_view Beschriftung;
    std::string_view Kurzname; // --aufgabe
    bool MyGewichtsabhaengig;
    std::int32_t Resorbtionsdefizit; // percent; the selection of "leer" may replace it
    bool GeschlechtWaehlbar;
    bool MagenWaehlbar;
};

inline constexpr std::array<Voreinstellung, AnzahlAufgaben> Voreinstellungen { {
    { "Aufgabe1", "Aufg. 1", "1", false, 0, false, false },
    { "Aufgabe2a", "Aufg. 2a", "2a", true, 0, false, false },
    { "Aufgabe2b", "Aufg. 2b", "2b", true, 0, true, false },
    { "Aufgabe2c", "Aufg. 2c", "2c", true, 10, true, true },
} };

constexpr const Voreinstellung &Angaben(Aufgabe a)
{
    return Voreinstellungen[static_cast<std::size_t>(a)];
}

// The labels whose texts the program sets, named after their controls, in the order in which
// the start-up and a calculation fill the readouts.
enum class Anzeige { Label1, Label2, Label3, Label27, LTEnde, LPEnde, LTmax, LPmax, LT029, LT000 };
inline constexpr int AnzahlAnzeigen = 10;
inline constexpr std::array<std::string_view, AnzahlAnzeigen> AnzeigeNamen
    = { "Label1", "Label2", "Label3", "Label27", "LTEnde", "LPEnde", "LTmax", "LPmax", "LT029", "LT000" };

// What the readouts show from the start-up until the first complete calculation.
inline constexpr std::string_view StartLTEnde = " 2 : 00";
inline constexpr std::string_view StartLPEnde = "   0.00";
inline constexpr std::string_view StartLTmax = " 0 : 00";
inline constexpr std::string_view StartLPmax = "   0.00";
inline constexpr std::string_view StartLT029 = " 0 : 00";
inline constexpr std::string_view StartLT000 = " 0 : 00";

// The entry texts that the start-up puts into the fields.
inline constexpr std::string_view StartTrinkdauer = "120";
inline constexpr std::string_view StartAlkoholmenge = "100";
inline constexpr std::string_view StartGewicht = "70";

// The entry fields: Edit1 drinking time, Edit2 amount of alcohol, Edit3 body weight.
enum class Eingabe { Edit1, Edit2, Edit3 };
inline constexpr int AnzahlEingaben = 3;
inline constexpr std::array<std::string_view, AnzahlEingaben> EingabeNamen = { "Edit1", "Edit2", "Edit3" };

// The result table: 4 columns, row 0 with the captions and rows 1 to 150, one every 6 minutes.
inline constexpr int TabellenSpalten = 4;
inline constexpr int TabellenZeilen = AnzahlZeilen + 1;

struct Optionsstand {
    bool Ausgewaehlt = false;
    bool Aktiv = true;
};

// The window as its handlers see it, without a toolkit: the one Modellzustand, the texts of the entry
// fields, every text the window shows, and the marks and enabled states of the radio buttons. The
// operations are the window's handlers, each in its order of steps. A handler that fails throws
// Fehler; what it changed before the failing step stays changed. Where the window itself runs a
// handler when the program changes a control (the weight field's text, the presets' selections),
// the form calls it directly, so a failure there ends the outer handler at that step.
//
// The window binds its widgets to a form and shows what the form holds; pegelrechner-cli drives a
// form as a person would drive a freshly started window.
class Formular {
public:
    // The window as built from its layout, before FormCreate: "männlich" and "leer" marked, every
    // option enabled, every text empty, the model as at program start.
    Formular();

    // The start-up: the entry texts (the weight's change runs Edit3Change while the constants are
    // still zero), the start readouts, the table captions, the constants, the programmer labels.
    void FormCreate();

    // Changes the text of an entry field. For Edit3 a text that differs runs Edit3Change at once;
    // its failure leaves this call, with the new text kept.
    void EingabeSetzen(Eingabe feld, std::string text);
    void Edit3Change();

    void BerechnenClick();

    // A user's click on an option: false, with nothing changed, when the option is disabled.
    // Selecting the selected option changes nothing.
    bool OptionKlicken(Option option);
    void Geschlechtsbestimmung(Option sender);
    void Mageninhalt(Option sender);

    void Aufgabe1Click();
    void Aufgabe2aClick();
    void Aufgabe2bClick();
    void Aufgabe2cClick();
    void AufgabeClick(Aufgabe aufgabe); // the click handler of that preset's button

    // Writes the data file of the last complete calculation. False when the file could not be
    // created; the caller shows Texte::DatenDateiNichtErzeugt. A failure while writing throws.
    [[nodiscard]] bool DatenDateiClick();

    const Modellzustand &Zustand() const { return Z; }
    const std::string &Eingabetext(Eingabe feld) const { return Eingaben[static_cast<std::size_t>(feld)]; }
    const std::string &Text(Anzeige anzeige) const { return Anzeigen[static_cast<std::size_t>(anzeige)]; }
    const std::string &Zelle(int spalte, int zeile) const
    {
        return Tabelle[static_cast<std::size_t>(zeile)][static_cast<std::size_t>(spalte)];
    }
    const Optionsstand &Stand(Option option) const { return Optionen[static_cast<std::size_t>(option)]; }
    // Counts the changes of table rows, so that a view can tell whether it shows the latest cells.
    std::uint64_t Tabellenstand() const { return TabellenAenderungen; }

    // Every "Berechnen" that runs to its end records its calculation as the last one; a
    // calculation that fails keeps it and leaves its message in Rechenfehler until the next one
    // runs to its end. Whoever keeps earlier calculations shares the records.
    const std::shared_ptr<const Rechnung> &LetzteRechnung() const { return Letzte; }
    const std::string &Rechenfehler() const { return Fehlertext; }
    // Counts the changes of the two above.
    std::uint64_t Verlaufsstand() const { return VerlaufAenderungen; }

private:
    // The selection rules: selecting an unselected option moves its group's mark to it and runs the
    // group's handler; selecting the selected one does nothing. Clearing a mark and enabling run
    // nothing.
    void Auswaehlen(Option option);
    void Abwaehlen(Option option);
    void Freigeben(Option option, bool aktiv);
    void Voreinstellen(const Voreinstellung &v);
    void Beschriften(Anzeige anzeige, std::string text);
    void ZeileSetzen(int zeile, std::string zeit, std::string magen, std::string blut, std::string promille);
    void Rechnen();
    void Festhalten(const Auswertung &a, const Ergebnistexte &texte);

    Modellzustand Z;
    std::array<std::string, AnzahlEingaben> Eingaben;
    std::array<std::string, AnzahlAnzeigen> Anzeigen;
    std::array<std::array<std::string, TabellenSpalten>, TabellenZeilen> Tabelle;
    std::array<Optionsstand, AnzahlOptionen> Optionen;
    std::uint64_t TabellenAenderungen = 0;
    std::shared_ptr<const Rechnung> Letzte;
    std::string Fehlertext;
    std::uint64_t Rechnungen = 0; // complete ones
    std::uint64_t VerlaufAenderungen = 0;
};

} // namespace pegel
