#include "werkstatt/Rueckrechnung.h"

#include "output/Festkomma.h"
#include "werkstatt/Eingabe.h"

#include <algorithm>
#include <cmath>

namespace pegel {

namespace {

constexpr double MindestAbbau = 0.1; // ‰ per hour
constexpr double MittlererAbbau = 0.15;
constexpr double HoechstAbbau = 0.2;
constexpr double Sicherheitszuschlag = 0.2; // ‰, once
constexpr std::int32_t Resorptionsfenster = 120; // minutes after the end of drinking
constexpr double SerumZuVollblut = 1.2;

double Stunden(std::int32_t von, std::int32_t bis)
{
    return static_cast<double>(bis - von) / 60.0;
}

} // namespace

std::string Promilletext(double wert)
{
    std::string s = Festkomma(wert, 0, 3);
    if (s.size() > 1 && s.back() == '0')
        s.pop_back();
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

Rueckrechnungsergebnis Rueckrechnen(const Rueckrechnungsfall &fall)
{
    if (!(fall.Messwert > 0) || !(fall.Messwert <= 10))
        return { std::nullopt,
            fall.Art == Probenart::Serum ? "Der Serumwert muss größer als 0 und höchstens 10 g/L sein."
                                         : "Der Messwert muss größer als 0 und höchstens 10 ‰ sein." };
    if (fall.Probe < fall.Tat)
        return { std::nullopt,
            "Die Blutprobe (" + Uhrzeit(fall.Probe) + ") liegt vor der Tat (" + Uhrzeit(fall.Tat)
                + "): Zurückgerechnet wird nur von einer Probe, die nach der Tat entnommen wurde." };
    if (fall.Trinkende > fall.Probe)
        return { std::nullopt,
            "Das Trinkende (" + Uhrzeit(fall.Trinkende) + ") liegt nach der Blutprobe (" + Uhrzeit(fall.Probe)
                + "): Die Probe sagt dann nichts über die Tatzeit." };
    if (fall.Trinkende > fall.Tat)
        return { std::nullopt,
            "Das Trinkende (" + Uhrzeit(fall.Trinkende) + ") liegt nach der Tat (" + Uhrzeit(fall.Tat)
                + "): Für einen Nachtrunk gelten eigene Regeln, die das Programm nicht rechnet." };

    Rueckrechnung r;
    r.Probenpromille = fall.Messwert;
    if (fall.Art == Probenart::Serum) {
        r.Probenpromille = fall.Messwert / SerumZuVollblut;
        r.Umrechnung = "Serumwert " + Promilletext(fall.Messwert) + " g/L ÷ 1,2 = " + Promilletext(r.Probenpromille)
            + " ‰ im Vollblut (Richtlinien zur Bestimmung der Blutalkoholkonzentration, Blutalkohol 2011).";
    }
    r.FensterBeginn = fall.Trinkende;
    r.FensterEnde = fall.Trinkende + Resorptionsfenster;
    r.TatImFenster = fall.Tat < r.FensterEnde;

    // The minimum and the probable value reach back to the offence, or only to the end of the window
    // when the offence lies inside it; a sample taken inside the window is not back-calculated.
    const std::int32_t mindestBis = std::min(fall.Probe, std::max(fall.Tat, r.FensterEnde));
    const double mindestStunden = Stunden(mindestBis, fall.Probe);
    const double hoechstStunden = Stunden(fall.Tat, fall.Probe);
    const std::string probe = Uhrzeit(fall.Probe);

    r.Mindestwert.Bis = mindestBis;
    r.Mindestwert.Promille = r.Probenpromille + MindestAbbau * mindestStunden;
    r.Mindestwert.Satz = "Mindestwert " + Promilletext(r.Mindestwert.Promille) + " ‰: 0,1 ‰ je Stunde von der Probe ("
        + probe + ") zurück bis " + Uhrzeit(mindestBis) + "; die ersten zwei Stunden nach Trinkende ("
        + Uhrzeit(r.FensterBeginn) + " bis " + Uhrzeit(r.FensterEnde)
        + ") bleiben ausgespart, weil dort noch Alkohol aufgenommen werden kann (BGH, 4 StR 130/73).";
    r.Wahrscheinlich.Bis = mindestBis;
    r.Wahrscheinlich.Promille = r.Probenpromille + MittlererAbbau * mindestStunden;
    r.Wahrscheinlich.Satz = "Wahrscheinlicher Wert " + Promilletext(r.Wahrscheinlich.Promille)
        + " ‰: 0,15 ‰ je Stunde, der mittlere Abbau, über dieselbe Zeit wie der Mindestwert"
          " (übliche Praxis der Sachverständigen).";
    r.Hoechstwert.Bis = fall.Tat;
    r.Hoechstwert.Promille = r.Probenpromille + HoechstAbbau * hoechstStunden + Sicherheitszuschlag;
    r.Hoechstwert.Satz = "Höchstwert " + Promilletext(r.Hoechstwert.Promille) + " ‰: 0,2 ‰ je Stunde von der Probe ("
        + probe + ") zurück bis zur Tat (" + Uhrzeit(fall.Tat)
        + ") und einmalig 0,2 ‰ dazu; die ersten zwei Stunden zählen hier mit (BGH, NStZ 1995, 539).";
    return { std::move(r), {} };
}

} // namespace pegel
