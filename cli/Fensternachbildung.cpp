#include "cli/Fensternachbildung.h"

#include "model/Auswertung.h"
#include "model/Fehler.h"
#include "model/GanzzahlAusText.h"
#include "model/Simulationslauf.h"
#include "output/DatenDatei.h"
#include "output/Ergebnistexte.h"

namespace pegel {

namespace {

struct Voreinstellung {
    bool MyGewichtsabhaengig;
    std::int32_t Resorbtionsdefizit; // percent
    bool GeschlechtAktiv;
    bool MagenAktiv;
};

Voreinstellung VoreinstellungVon(Aufgabe aufgabe)
{
    switch (aufgabe) {
    case Aufgabe::Eins:
        return { false, 0, false, false };
    case Aufgabe::ZweiA:
        return { true, 0, false, false };
    case Aufgabe::ZweiB:
        return { true, 0, true, false };
    case Aufgabe::ZweiC:
        return { true, 10, true, true };
    }
    return { true, 10, true, true };
}

constexpr std::array<std::int32_t, 5> Defizite = { 10, 15, 20, 25, 30 }; // percent, leer to voll

} // namespace

Fensternachbildung::Fensternachbildung()
{
    Geschlechter[static_cast<int>(Geschlecht::Maennlich)].Ausgewaehlt = true;
    Magenoptionen[static_cast<int>(Magen::Leer)].Ausgewaehlt = true;

    Edit1Setzen("120");
    Edit2Setzen("100");
    // Runs Edit3Change while the constants are still zero: Gewicht 70, My = MyBasis = 0.
    Edit3Setzen("70");
    Lesewerte = { " 2 : 00", "   0.00", " 0 : 00", "   0.00", " 0 : 00", " 0 : 00" };
    for (int spalte = 0; spalte < 4; ++spalte)
        Tabelle[0][spalte] = Texte::TabellenKopf[spalte];
    KonstantenSetzen(Z);
    Label1Text = pegel::Label1Text(Z.MyBasis);
    Label2Text = pegel::Label2Text(Z.Fluessigkeitsfaktor);
    Label3Text = pegel::Label3Text(Z.Resorbtionsdefizit);
    Z.DatenDateiName = " ";
    Label27Text = Z.DatenDateiName;
}

void Fensternachbildung::Edit3Setzen(std::string text)
{
    if (text == Edit3)
        return;
    Edit3 = std::move(text);
    try {
        Edit3Change();
    } catch (const Fehler &) {
        // The window shows this failure in a box of its own while the user types; the
        // calculation that follows reads the same text and reports its own outcome.
    }
}

void Fensternachbildung::Edit3Change()
{
    Z.Gewicht = GanzzahlAusText(Edit3);
    MyBestimmen(Z);
    Label1Text = pegel::Label1Text(Z.My);
}

void Fensternachbildung::Geschlechtsbestimmung(Geschlecht sender)
{
    const bool maennlich = sender == Geschlecht::Maennlich;
    Z.Fluessigkeitsfaktor = maennlich ? Konstante::FaktorMaennlich : Konstante::FaktorWeiblich;
    Z.Maennlich = maennlich;
    Label2Text = pegel::Label2Text(Z.Fluessigkeitsfaktor);
}

void Fensternachbildung::Mageninhalt(Magen sender)
{
    Z.Resorbtionsdefizit = Defizite[static_cast<int>(sender)];
    Label3Text = pegel::Label3Text(Z.Resorbtionsdefizit);
}

// Selecting an option that is not selected moves the group's mark to it and runs the group's
// handler once; selecting the selected one does nothing at all.
void Fensternachbildung::GeschlechtAuswaehlen(Geschlecht g)
{
    Option &option = Geschlechter[static_cast<int>(g)];
    if (option.Ausgewaehlt)
        return;
    for (Option &andere : Geschlechter)
        andere.Ausgewaehlt = false;
    option.Ausgewaehlt = true;
    Geschlechtsbestimmung(g);
}

void Fensternachbildung::MagenAuswaehlen(Magen m)
{
    Option &option = Magenoptionen[static_cast<int>(m)];
    if (option.Ausgewaehlt)
        return;
    for (Option &andere : Magenoptionen)
        andere.Ausgewaehlt = false;
    option.Ausgewaehlt = true;
    Mageninhalt(m);
}

bool Fensternachbildung::GeschlechtWaehlen(Geschlecht geschlecht)
{
    if (!Geschlechter[static_cast<int>(geschlecht)].Aktiv)
        return false;
    GeschlechtAuswaehlen(geschlecht);
    return true;
}

bool Fensternachbildung::MagenWaehlen(Magen magen)
{
    if (!Magenoptionen[static_cast<int>(magen)].Aktiv)
        return false;
    MagenAuswaehlen(magen);
    return true;
}

// The preset writes the deficit itself and then selects "männlich" and "leer". Only an option
// that was not selected runs its handler, so on "leer" selected before the preset's deficit stays,
// on any other stomach option "leer" replaces it with 10.
void Fensternachbildung::AufgabeDruecken(Aufgabe aufgabe)
{
    const Voreinstellung v = VoreinstellungVon(aufgabe);
    Z.MyGewichtsabhaengig = v.MyGewichtsabhaengig;
    Z.Fluessigkeitsfaktor = Konstante::FaktorMaennlich;
    Z.Resorbtionsdefizit = v.Resorbtionsdefizit;
    GeschlechtAuswaehlen(Geschlecht::Maennlich);
    Geschlechter[static_cast<int>(Geschlecht::Weiblich)].Ausgewaehlt = false;
    Geschlechter[static_cast<int>(Geschlecht::Maennlich)].Aktiv = v.GeschlechtAktiv;
    Geschlechter[static_cast<int>(Geschlecht::Weiblich)].Aktiv = v.GeschlechtAktiv;
    MagenAuswaehlen(Magen::Leer);
    for (Magen m : { Magen::Viertel, Magen::Halb, Magen::Dreiviertel, Magen::Voll })
        Magenoptionen[static_cast<int>(m)].Ausgewaehlt = false;
    for (Option &option : Magenoptionen)
        option.Aktiv = v.MagenAktiv;
}

void Fensternachbildung::BerechnenClick()
{
    Z.BlutVerlauf[0] = 0;
    Z.MagenVerlauf[0] = 0;
    Z.PromilleVerlauf[0] = 0;
    // Each field is stored before the next is read: a failure on Edit3 keeps the new Trinkdauer.
    Z.Trinkdauer = GanzzahlAusText(Edit1);
    Z.Gewicht = GanzzahlAusText(Edit3);
    Z.Alkoholmenge = GanzzahlAusText(Edit2);
    Laufvorbereitung(Z);
    Label1Text = pegel::Label1Text(Z.My);
    Label2Text = pegel::Label2Text(Z.Fluessigkeitsfaktor);
    Label3Text = pegel::Label3Text(Z.Resorbtionsdefizit);
    Simulationslauf(Z, [this](int zeile, double magen, double blut, double promille) {
        Tabelle[zeile] = { ZeitZelle(zeile), WertZelle(magen), WertZelle(blut), WertZelle(promille) };
    });
    const Ergebnistexte texte = ErgebnistexteBilden(Auswerten(Z));
    Lesewerte = { texte.LTEnde, texte.LPEnde, texte.LTmax, texte.LPmax, texte.LT029, texte.LT000 };
    Z.DatenDateiName = DatenDateiNameBilden(Z);
    Label27Text = Z.DatenDateiName;
}

} // namespace pegel
