/*
 * Carries out the window's handlers on one model state Z and keeps the texts, option marks and
 * table cells that a view shows. Entry texts stay plain strings until a handler converts them,
 * whereas options and presets write straight into Z. A calculation converts the entries, prepares
 * and runs the model on Z, fills the table row by row, then sets the readouts and stores a shared
 * record. FormCreate has to run before the first calculation, because it loads the model's
 * constants. Two counters tell a view when the table or the last calculation has changed.
 */
#include "form/Formular.h"

#include "model/Auswertung.h"
#include "model/Fehler.h"
#include "model/GanzzahlAusText.h"
#include "model/Simulationslauf.h"
#include "output/DatenDatei.h"
#include "output/Ergebnistexte.h"

namespace pegel {

namespace {

constexpr std::array GeschlechtOptionen = { Option::TRBmaennlich, Option::TRBweiblich };
constexpr std::array MagenOptionen
    = { Option::TRBleer, Option::TRBviertel, Option::TRBhalb, Option::TRBdreiviertel, Option::TRBvoll };

} // namespace

Formular::Formular()
{
    // The marks are set directly, not through Auswaehlen, so no handler runs and the model and
    // labels stay untouched.
    Optionen[static_cast<std::size_t>(Option::TRBmaennlich)].Ausgewaehlt = true;
    Optionen[static_cast<std::size_t>(Option::TRBleer)].Ausgewaehlt = true;
}

void Formular::Beschriften(Anzeige anzeige, std::string text)
{
    Anzeigen[static_cast<std::size_t>(anzeige)] = std::move(text);
}

void Formular::ZeileSetzen(int zeile, std::string zeit, std::string magen, std::string blut, std::string promille)
{
    // The row index is not checked: it must lie between 0, the captions, and TabellenZeilen - 1.
    Tabelle[static_cast<std::size_t>(zeile)]
        = { std::move(zeit), std::move(magen), std::move(blut), std::move(promille) };
    ++TabellenAenderungen;
}

void Formular::FormCreate()
{
    EingabeSetzen(Eingabe::Edit1, std::string(StartTrinkdauer));
    EingabeSetzen(Eingabe::Edit2, std::string(StartAlkoholmenge));
    // Runs Edit3Change while the constants are still zero: Gewicht becomes 70 and My becomes
    // MyBasis, still 0.
    EingabeSetzen(Eingabe::Edit3, std::string(StartGewicht));

    Beschriften(Anzeige::LTEnde, std::string(StartLTEnde));
    Beschriften(Anzeige::LPEnde, std::string(StartLPEnde));
    Beschriften(Anzeige::LTmax, std::string(StartLTmax));
    Beschriften(Anzeige::LPmax, std::string(StartLPmax));
    Beschriften(Anzeige::LT029, std::string(StartLT029));
    Beschriften(Anzeige::LT000, std::string(StartLT000));

    ZeileSetzen(0, std::string(Texte::TabellenKopf[0]), std::string(Texte::TabellenKopf[1]),
        std::string(Texte::TabellenKopf[2]), std::string(Texte::TabellenKopf[3]));

    KonstantenSetzen(Z);
    // Replaces the text that Edit3Change wrote into Label1 while the constants were still zero.
    Beschriften(Anzeige::Label1, Label1Text(Z.MyBasis));
    Beschriften(Anzeige::Label2, Label2Text(Z.Fluessigkeitsfaktor));
    Beschriften(Anzeige::Label3, Label3Text(Z.Resorbtionsdefizit));

    Z.DatenDateiName.assign(1, ' '); // one blank: no file before the first calculation
    Beschriften(Anzeige::Label27, Z.DatenDateiName);
}

void Formular::EingabeSetzen(Eingabe feld, std::string text)
{
    std::string &alt = Eingaben[static_cast<std::size_t>(feld)];
    // An unchanged text ends here, so setting the same weight again does not run Edit3Change.
    if (text == alt)
        return;
    alt = std::move(text);
    if (feld == Eingabe::Edit3)
        Edit3Change();
}

void Formular::Edit3Change()
{
    // If the conversion throws, Gewicht, My and Label1 keep their previous values.
    Z.Gewicht = GanzzahlAusText(Eingabetext(Eingabe::Edit3));
    MyBestimmen(Z);
    Beschriften(Anzeige::Label1, Label1Text(Z.My));
}

// The failure leaves the handler as before; the chart learns of it.
void Formular::BerechnenClick()
{
    try {
        Rechnen();
    } catch (const std::exception &fehler) {
        // Letzte is left alone, so the previous record stays available beside the message. The
        // bare rethrow keeps the exception's type, which lets callers tell Fehler from other
        // failures.
        Fehlertext = MeldungsText(fehler.what());
        ++VerlaufAenderungen;
        throw;
    }
}

void Formular::Rechnen()
{
    // The starting values are cleared before any entry is read, so they are zero even when a
    // conversion fails.
    Z.BlutVerlauf[0] = 0;
    Z.MagenVerlauf[0] = 0;
    Z.PromilleVerlauf[0] = 0;
    // Read and stored one after the other, so that a failure keeps the fields read before it.
    Z.Trinkdauer = GanzzahlAusText(Eingabetext(Eingabe::Edit1));
    Z.Gewicht = GanzzahlAusText(Eingabetext(Eingabe::Edit3));
    Z.Alkoholmenge = GanzzahlAusText(Eingabetext(Eingabe::Edit2));

    Laufvorbereitung(Z);
    // Written before the run, so these three labels show the prepared values even if the run then
    // fails.
    Beschriften(Anzeige::Label1, Label1Text(Z.My));
    Beschriften(Anzeige::Label2, Label2Text(Z.Fluessigkeitsfaktor));
    Beschriften(Anzeige::Label3, Label3Text(Z.Resorbtionsdefizit));

    // The rows reached before a failure stay written.
    Simulationslauf(Z, [this](int zeile, double magen, double blut, double promille) {
        ZeileSetzen(zeile, ZeitZelle(zeile), WertZelle(magen), WertZelle(blut), WertZelle(promille));
    });

    // The readouts change only after the whole run has succeeded; until then they keep their
    // earlier texts.
    const Auswertung auswertung = Auswerten(Z);
    const Ergebnistexte texte = ErgebnistexteBilden(auswertung);
    Beschriften(Anzeige::LTEnde, texte.LTEnde);
    Beschriften(Anzeige::LPEnde, texte.LPEnde);
    Beschriften(Anzeige::LTmax, texte.LTmax);
    Beschriften(Anzeige::LPmax, texte.LPmax);
    Beschriften(Anzeige::LT029, texte.LT029);
    Beschriften(Anzeige::LT000, texte.LT000);

    Z.DatenDateiName = DatenDateiNameBilden(Z);
    Beschriften(Anzeige::Label27, Z.DatenDateiName);
    Festhalten(auswertung, texte);
}

void Formular::Festhalten(const Auswertung &a, const Ergebnistexte &texte)
{
    auto neu = std::make_shared<Rechnung>();
    neu->Nummer = ++Rechnungen;
    // A full copy, so later clicks and calculations that change Z cannot alter a record someone
    // still holds.
    neu->Zustand = Z;
    neu->Werte = a;
    neu->Texte = texte;
    Letzte = std::move(neu);
    Fehlertext.clear();
    ++VerlaufAenderungen;
}

void Formular::Auswaehlen(Option option)
{
    Optionsstand &stand = Optionen[static_cast<std::size_t>(option)];
    if (stand.Ausgewaehlt)
        return;
    const Optionsgruppe gruppe = Angaben(option).Gruppe;
    // Depends on Optionstabelle having the order of the enum. Going from "leer" to "1/2" clears
    // indices 2 to 6, marks index 4, and Mageninhalt then sets the deficit to 20.
    for (std::size_t i = 0; i < Optionen.size(); ++i)
        if (Optionstabelle[i].Gruppe == gruppe)
            Optionen[i].Ausgewaehlt = false;
    stand.Ausgewaehlt = true;
    if (gruppe == Optionsgruppe::Geschlecht)
        Geschlechtsbestimmung(option);
    else
        Mageninhalt(option);
}

void Formular::Abwaehlen(Option option)
{
    Optionen[static_cast<std::size_t>(option)].Ausgewaehlt = false;
}

void Formular::Freigeben(Option option, bool aktiv)
{
    Optionen[static_cast<std::size_t>(option)].Aktiv = aktiv;
}

bool Formular::OptionKlicken(Option option)
{
    // The lock is tested only here. Auswaehlen ignores it, so a preset can still move a mark
    // within a group that an earlier preset disabled.
    if (!Stand(option).Aktiv)
        return false;
    Auswaehlen(option);
    return true;
}

void Formular::Geschlechtsbestimmung(Option sender)
{
    if (sender == Option::TRBmaennlich) {
        Z.Fluessigkeitsfaktor = Konstante::FaktorMaennlich;
        Z.Maennlich = true;
    } else if (sender == Option::TRBweiblich) {
        Z.Fluessigkeitsfaktor = Konstante::FaktorWeiblich;
        Z.Maennlich = false;
    }
    Beschriften(Anzeige::Label2, Label2Text(Z.Fluessigkeitsfaktor));
}

void Formular::Mageninhalt(Option sender)
{
    // Sex options carry a deficit of 0 in the table; without this test such a sender would
    // overwrite the stomach's value.
    if (Angaben(sender).Gruppe == Optionsgruppe::Magen)
        Z.Resorbtionsdefizit = Angaben(sender).Resorbtionsdefizit;
    Beschriften(Anzeige::Label3, Label3Text(Z.Resorbtionsdefizit));
}

// The outcome depends on the selection before: selecting "männlich" or "leer" runs its handler only
// when that option was not selected yet, and "leer"'s handler then replaces the deficit written in
// the third step by 10.
void Formular::Voreinstellen(const Voreinstellung &v)
{
    Z.MyGewichtsabhaengig = v.MyGewichtsabhaengig;
    // Set directly because Auswaehlen returns early, without running the handler, when "männlich"
    // is already marked.
    Z.Fluessigkeitsfaktor = Konstante::FaktorMaennlich;
    Z.Resorbtionsdefizit = v.Resorbtionsdefizit;
    Auswaehlen(Option::TRBmaennlich);
    Abwaehlen(Option::TRBweiblich);
    for (Option o : GeschlechtOptionen)
        Freigeben(o, v.GeschlechtWaehlbar);
    // For Aufgabe1, with "leer" already marked the deficit stays 0; coming from "voll" the handler
    // runs and makes it 10.
    Auswaehlen(Option::TRBleer);
    for (Option o : { Option::TRBviertel, Option::TRBhalb, Option::TRBdreiviertel, Option::TRBvoll })
        Abwaehlen(o);
    for (Option o : MagenOptionen)
        Freigeben(o, v.MagenWaehlbar);
}

void Formular::Aufgabe1Click()
{
    AufgabeClick(Aufgabe::Aufgabe1);
}

void Formular::Aufgabe2aClick()
{
    AufgabeClick(Aufgabe::Aufgabe2a);
}

void Formular::Aufgabe2bClick()
{
    AufgabeClick(Aufgabe::Aufgabe2b);
}

void Formular::Aufgabe2cClick()
{
    AufgabeClick(Aufgabe::Aufgabe2c);
}

void Formular::AufgabeClick(Aufgabe aufgabe)
{
    // Only selections, locks and model inputs change; table and results stay until the next
    // BerechnenClick.
    Voreinstellen(Angaben(aufgabe));
}

bool Formular::DatenDateiClick()
{
    // The label is set before writing, so it names the file even when the writing fails.
    Beschriften(Anzeige::Label27, Z.DatenDateiName);
    return DatenDateiSchreiben(Z.DatenDateiName, Z.MagenVerlauf, Z.BlutVerlauf, Z.PromilleVerlauf);
}

} // namespace pegel
