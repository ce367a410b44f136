/*
 * Holds the window's layout as one constant table and turns its lengths into screen pixels.
 * Steuerelemente hands out the whole table for building the widgets in order, and Element picks
 * one entry by name. Rechteck passes an entry's four lengths through Skaliert, so position and
 * size follow one rounding rule. Nothing here changes at run time; the scale comes from the caller
 * with each call.
 */
#include "ui/Geometrie.h"

#include "form/Festtexte.h"
#include "form/Formular.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace pegel {

namespace {

using enum Art;

// The order matters twice. The form looks up a container while it creates each control, so a
// container listed after its contents would make that lookup throw. And the option buttons are
// siblings of the frame drawn around them: TRBmaennlich at (40, 224) and Geschlecht at (16, 192)
// both lie in Startwerte, so the frame must come first or it would cover them. The form also finds
// widgets by these names. Beenden ends at 312 + 681 = 993 and 600 + 25 = 625, exactly the client
// size in Fenstermass. `pegel::Option` is qualified because the enumerator Art::Option hides it
// here.
constexpr std::array Layout {
    Steuerelement { "LUeberschrift", Beschriftung, "", 48, 16, 439, 16, 14,
        "Dieses Programm berechnet den Blutalkoholverlauf infolge Alkoholgenuß " },
    Steuerelement { "Startwerte", Gruppe, "", 24, 64, 249, 321, 14, "Eingabe der Startwerte" },
    Steuerelement { "LTrinkdauer", Beschriftung, "Startwerte", 24, 48, 91, 13, 11, "Trinkdauer  in  Min." },
    Steuerelement { "LAlkoholmenge", Beschriftung, "Startwerte", 24, 88, 87, 13, 11, "Alkoholmenge in g" },
    Steuerelement { "LGewicht", Beschriftung, "Startwerte", 24, 128, 71, 13, 11, "Gewicht  in  kg" },
    Steuerelement { "Edit1", Eingabe, "Startwerte", 144, 48, 73, 21, 11, "" },
    Steuerelement { "Edit2", Eingabe, "Startwerte", 144, 88, 73, 21, 11, "" },
    Steuerelement { "Edit3", Eingabe, "Startwerte", 144, 128, 73, 21, 11, "" },
    Steuerelement { "Geschlecht", Rahmen, "Startwerte", 16, 192, 209, 89, 11, "Geschlecht" },
    Steuerelement {
        "TRBmaennlich", Option, "Startwerte", 40, 224, 73, 17, 11, Angaben(pegel::Option::TRBmaennlich).Beschriftung },
    Steuerelement {
        "TRBweiblich", Option, "Startwerte", 40, 248, 65, 17, 11, Angaben(pegel::Option::TRBweiblich).Beschriftung },
    Steuerelement { "Magenfuellung", Rahmen, "", 24, 400, 249, 177, 11, "Magenfüllung" },
    Steuerelement { "TRBleer", Option, "", 80, 440, 57, 17, 11, Angaben(pegel::Option::TRBleer).Beschriftung },
    Steuerelement { "TRBviertel", Option, "", 80, 464, 73, 17, 11, Angaben(pegel::Option::TRBviertel).Beschriftung },
    Steuerelement { "TRBhalb", Option, "", 80, 488, 73, 17, 11, Angaben(pegel::Option::TRBhalb).Beschriftung },
    Steuerelement {
        "TRBdreiviertel", Option, "", 80, 512, 81, 17, 11, Angaben(pegel::Option::TRBdreiviertel).Beschriftung },
    Steuerelement { "TRBvoll", Option, "", 80, 536, 65, 17, 11, Angaben(pegel::Option::TRBvoll).Beschriftung },
    Steuerelement { "Berechnen", Knopf, "", 24, 600, 249, 25, 11, "Berechnen" },
    Steuerelement { "Ergebnisse", Gruppe, "", 312, 64, 361, 513, 14, Festtext::Ergebnisse },
    Steuerelement { "Label7", Beschriftung, "Ergebnisse", 40, 104, 54, 13, 11, Festtext::Label7 },
    Steuerelement { "Label8", Beschriftung, "Ergebnisse", 40, 144, 80, 13, 11, Festtext::Label8 },
    Steuerelement { "Label9", Beschriftung, "Ergebnisse", 40, 160, 70, 13, 11, Festtext::Label9 },
    Steuerelement { "Label10", Beschriftung, "Ergebnisse", 40, 208, 76, 13, 11, Festtext::Label10 },
    Steuerelement { "Label11", Beschriftung, "Ergebnisse", 40, 248, 70, 13, 11, Festtext::Label11 },
    Steuerelement { "Label12", Beschriftung, "Ergebnisse", 160, 48, 24, 13, 11, Festtext::Label12 },
    Steuerelement { "Label13", Beschriftung, "Ergebnisse", 240, 40, 55, 13, 11, Festtext::Label13 },
    Steuerelement { "Label14", Beschriftung, "Ergebnisse", 240, 56, 67, 13, 11, Festtext::Label14 },
    Steuerelement { "LTEnde", Beschriftung, "Ergebnisse", 160, 104, 48, 16, 14, "" },
    Steuerelement { "LPEnde", Beschriftung, "Ergebnisse", 256, 104, 48, 16, 14, "" },
    Steuerelement { "LTmax", Beschriftung, "Ergebnisse", 160, 152, 41, 16, 14, "" },
    Steuerelement { "LPmax", Beschriftung, "Ergebnisse", 256, 152, 41, 16, 14, "" },
    Steuerelement { "LT029", Beschriftung, "Ergebnisse", 160, 208, 37, 16, 14, "" },
    Steuerelement { "LP029", Beschriftung, "Ergebnisse", 264, 208, 24, 16, 14, Festtext::LP029 },
    Steuerelement { "LT000", Beschriftung, "Ergebnisse", 160, 248, 37, 16, 14, "" },
    Steuerelement { "LPNuechtern", Beschriftung, "Ergebnisse", 264, 248, 24, 16, 14, Festtext::LPNuechtern },
    Steuerelement { "StringGrid1", Tabelle, "Ergebnisse", 40, 312, 281, 169, 14, "" },
    Steuerelement { "Programmauswahl", Gruppe, "", 712, 64, 281, 513, 14, "Programmauswahl" },
    Steuerelement { "Label1", Beschriftung, "Programmauswahl", 192, 336, 32, 13, 11, "" },
    Steuerelement { "Label2", Beschriftung, "Programmauswahl", 192, 360, 32, 13, 11, "" },
    Steuerelement { "Label3", Beschriftung, "Programmauswahl", 192, 384, 32, 13, 11, "" },
    Steuerelement { "Label4", Beschriftung, "Programmauswahl", 120, 48, 125, 13, 11, "my  ist konstant bei 10 g/h" },
    Steuerelement { "Label5", Beschriftung, "Programmauswahl", 120, 104, 127, 13, 11, "my  wird gewichtsabhängig" },
    Steuerelement { "Label6", Beschriftung, "Programmauswahl", 120, 120, 51, 13, 11, "berechnet." },
    Steuerelement { "Label15", Beschriftung, "Programmauswahl", 120, 160, 146, 13, 11, "zwischen Männern und Frauen" },
    Steuerelement {
        "Label16", Beschriftung, "Programmauswahl", 120, 176, 141, 13, 11, "wird unterschieden, indem der" },
    Steuerelement {
        "Label17", Beschriftung, "Programmauswahl", 120, 192, 153, 13, 11, "Flüssigkeitshaushalt variiert wird." },
    Steuerelement {
        "Label18", Beschriftung, "Programmauswahl", 120, 232, 146, 13, 11, "Der Füllfaktor des Magens wird" },
    Steuerelement { "Label19", Beschriftung, "Programmauswahl", 120, 248, 117, 13, 11, "berücksichtigt, indem ein" },
    Steuerelement {
        "Label20", Beschriftung, "Programmauswahl", 120, 264, 148, 13, 11, "Resorbtionsdefizit eingerechnet" },
    Steuerelement { "Label21", Beschriftung, "Programmauswahl", 120, 280, 22, 13, 11, "wird." },
    Steuerelement { "Label22", Beschriftung, "Programmauswahl", 24, 312, 224, 13, 11, Festtext::Label22 },
    Steuerelement { "Label23", Beschriftung, "Programmauswahl", 24, 336, 53, 13, 11, Festtext::Label23 },
    Steuerelement { "Label24", Beschriftung, "Programmauswahl", 24, 360, 132, 13, 11, Festtext::Label24 },
    Steuerelement { "Label25", Beschriftung, "Programmauswahl", 24, 384, 114, 13, 11, Festtext::Label25 },
    Steuerelement { "Label26", Beschriftung, "Programmauswahl", 24, 424, 57, 13, 11, Festtext::Label26 },
    Steuerelement { "Label27", Beschriftung, "Programmauswahl", 96, 424, 38, 13, 11, "" },
    Steuerelement { "Aufgabe1", Knopf, "Programmauswahl", 16, 48, 75, 25, 14, Angaben(Aufgabe::Aufgabe1).Beschriftung },
    Steuerelement {
        "Aufgabe2a", Knopf, "Programmauswahl", 16, 104, 75, 25, 14, Angaben(Aufgabe::Aufgabe2a).Beschriftung },
    Steuerelement {
        "Aufgabe2b", Knopf, "Programmauswahl", 16, 160, 75, 25, 14, Angaben(Aufgabe::Aufgabe2b).Beschriftung },
    Steuerelement {
        "Aufgabe2c", Knopf, "Programmauswahl", 16, 232, 75, 25, 14, Angaben(Aufgabe::Aufgabe2c).Beschriftung },
    Steuerelement { "DatenDatei", Knopf, "Programmauswahl", 24, 456, 233, 25, 14, "Daten-Datei  erzeugen" },
    Steuerelement { "Beenden", Knopf, "", 312, 600, 681, 25, 11, "Programm  beenden" },
};

} // namespace

// The span points into the constant table, which lives as long as the program, so callers may keep
// it and the string views in its entries.
std::span<const Steuerelement> Steuerelemente()
{
    return Layout;
}

// Searches from the front and compares names exactly, including case. The reference stays valid
// for the whole run. An empty name finds nothing: it marks the window as a container but is no
// entry of its own.
const Steuerelement &Element(std::string_view name)
{
    for (const Steuerelement &e : Layout)
        if (e.Name == name)
            return e;
    // An unknown name is an error in the calling code, so it throws instead of returning a
    // substitute. The view is copied into a string because a literal and a string_view cannot be
    // joined with +.
    throw std::out_of_range("kein Steuerelement " + std::string(name));
}

// Halves round away from zero: a 13-pixel line at 1.5 gives 19.5 and becomes 20, at 1.25 it gives
// 16.25 and becomes 16. The product is not checked against the range of int.
int Skaliert(int laenge, double massstab)
{
    return static_cast<int>(std::lround(laenge * massstab));
}

// The result is still relative to the container, as in the table, so it fits a child widget's
// geometry without adding the container's offset. Edit1 with (144, 48, 73, 21) at 1.5 becomes
// (216, 72, 110, 32): the position is exact, while 109.5 and 31.5 round up.
QRect Rechteck(const Steuerelement &e, double massstab)
{
    // QRect takes left, top, width and height here, not the right and bottom edges. Width and
    // height are rounded on their own, so equal sizes in the table stay equal on the screen
    // wherever the controls lie.
    return { Skaliert(e.Links, massstab), Skaliert(e.Oben, massstab), Skaliert(e.Breite, massstab),
        Skaliert(e.Hoehe, massstab) };
}

} // namespace pegel
