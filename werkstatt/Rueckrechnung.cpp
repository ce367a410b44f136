#include "werkstatt/Rueckrechnung.h"

#include "output/Festkomma.h"
#include "output/KuerzesteZahl.h"
#include "werkstatt/Eingabe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace pegel {

namespace {

__extension__ typedef unsigned __int128 U128;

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

U128 Zehnerpotenz(int n)
{
    U128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// A decimal Ziffern × 10^−Stellen, Stellen ≥ 0.
struct Dezimal {
    U128 Ziffern = 0;
    int Stellen = 0;
};

// The decimal that was typed for a measured value: the shortest decimal text that reads back to the
// same double, read digit by digit. It has at most 17 significant digits, so Ziffern < 10^18.
Dezimal GetippterWert(double wert)
{
    const std::string t = Zahltext(wert);
    Dezimal d;
    bool nachKomma = false;
    int exponent = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            d.Ziffern = d.Ziffern * 10 + static_cast<unsigned>(c - '0');
            d.Stellen += nachKomma ? 1 : 0;
        } else if (c == '.') {
            nachKomma = true;
        } else if (c == 'e') {
            exponent = std::stoi(t.substr(i + 1));
            break;
        }
    }
    d.Stellen -= exponent;
    for (; d.Stellen < 0; ++d.Stellen)
        d.Ziffern *= 10;
    return d;
}

// ⌊faktor · d / teiler⌋ and whether the division leaves a remainder, in whole numbers. Exact for every
// decimal a double gives: with more than 30 places the value lies below 10^−12, and for the factors used
// here (at most 50 000) the quotient below 1.
struct Quotient {
    U128 Ganz = 0;
    bool Rest = false;
    U128 Aufgerundet() const { return Ganz + (Rest ? 1 : 0); }
};

Quotient Teilen(const Dezimal &d, std::uint64_t faktor, std::uint64_t teiler)
{
    const U128 zaehler = d.Ziffern * faktor;
    if (d.Stellen > 30)
        return { 0, zaehler != 0 };
    const U128 nenner = Zehnerpotenz(d.Stellen) * teiler;
    return { zaehler / nenner, zaehler % nenner != 0 };
}

// The double nearest to zaehler / nenner: one division of two whole numbers that doubles hold exactly
// is rounded once, correctly. Where the reduced fraction is too long for that (a measured value with
// very many digits), the double formula of the same rule.
double Naechste(U128 zaehler, U128 nenner, double ersatz)
{
    U128 a = zaehler, b = nenner;
    while (b != 0) {
        const U128 r = a % b;
        a = b;
        b = r;
    }
    if (a > 1) {
        zaehler /= a;
        nenner /= a;
    }
    constexpr U128 grenze = U128 { 1 } << 53;
    if (zaehler > grenze || nenner > grenze)
        return ersatz;
    return static_cast<double>(static_cast<std::uint64_t>(zaehler))
        / static_cast<double>(static_cast<std::uint64_t>(nenner));
}

// Ziffern × 10^−stellen with a decimal comma and at least `mindestens` decimals.
std::string Dezimaltext(U128 ziffern, int stellen, int mindestens)
{
    for (; stellen < mindestens; ++stellen)
        ziffern *= 10;
    std::string s;
    do {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(ziffern % 10)));
        ziffern /= 10;
    } while (ziffern != 0);
    if (stellen > 0) {
        if (s.size() <= static_cast<std::size_t>(stellen))
            s.insert(0, static_cast<std::size_t>(stellen) + 1 - s.size(), '0');
        s.insert(s.size() - static_cast<std::size_t>(stellen), 1, ',');
    }
    return s;
}

std::string Hundertstel(U128 wert)
{
    return Dezimaltext(wert, 2, 2);
}

// A quotient shown to four decimals at most: exact when it ends there ("0,90"), otherwise cut after
// the fourth decimal and marked ("0,8333…"), so that it never reads as more than it is.
std::string Quotiententext(const Quotient &zehntausendstel)
{
    U128 ziffern = zehntausendstel.Ganz;
    int stellen = 4;
    if (!zehntausendstel.Rest)
        for (; stellen > 2 && ziffern % 10 == 0; --stellen)
            ziffern /= 10;
    return Dezimaltext(ziffern, stellen, 2) + (zehntausendstel.Rest ? "…" : "");
}

} // namespace

std::string Promilletext(double wert)
{
    std::string s = Festkomma(wert, 0, 2);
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
    const Dezimal gemessen = GetippterWert(fall.Messwert);
    const bool serum = fall.Art == Probenart::Serum;
    r.Probentext = Dezimaltext(gemessen.Ziffern, gemessen.Stellen, 2);
    r.FensterBeginn = fall.Trinkende;
    r.FensterEnde = fall.Trinkende + Resorptionsfenster;
    r.TatImFenster = fall.Tat < r.FensterEnde;

    // The minimum and the probable value reach back to the offence, or only to the end of the window
    // when the offence lies inside it; a sample taken inside the window is not back-calculated.
    const std::int32_t mindestBis = std::min(fall.Probe, std::max(fall.Tat, r.FensterEnde));
    const auto mindestMinuten = static_cast<std::uint64_t>(fall.Probe - mindestBis);
    const auto hoechstMinuten = static_cast<std::uint64_t>(fall.Probe - fall.Tat);
    const std::string probe = Uhrzeit(fall.Probe);

    // The whole blood the minimum and the probable value start from, as a decimal: a serum value's
    // whole blood S / 1.2 = 250·S / 3 hundredths, rounded down.
    const Dezimal rechenwert = serum ? Dezimal { Teilen(gemessen, 250, 3).Ganz, 2 } : gemessen;
    if (serum) {
        r.Probenpromille = fall.Messwert / SerumZuVollblut;
        r.Rechenpromille = Naechste(rechenwert.Ziffern, 100, 0);
        r.Rechentext = Hundertstel(rechenwert.Ziffern);
        r.Umrechnung = "Serumwert " + r.Probentext + " g/L ÷ 1,2 = " + Quotiententext(Teilen(gemessen, 50000, 6))
            + " ‰ im Vollblut; Mindestwert und wahrscheinlicher Wert rechnen mit " + r.Rechentext
            + " ‰, auf zwei Stellen abgerundet, der Höchstwert mit dem ungerundeten Wert, so dass beide Grenzen "
              "zugunsten des Beschuldigten liegen (Richtlinien zur Bestimmung der Blutalkoholkonzentration, "
              "Blutalkohol 2011).";
    } else {
        r.Probenpromille = fall.Messwert;
        r.Rechenpromille = fall.Messwert;
        r.Rechentext = r.Probentext;
    }

    // Shown in hundredths of ‰, from the rule's exact value W + t·rate with W the decimal above and t
    // whole minutes, in whole numbers (⌊⌊x⌋ / n⌋ = ⌊x / n⌋ and ⌈⌈x⌉ / n⌉ = ⌈x / n⌉ for a whole n):
    //   minimum   ⌊100·W + t/6⌋         = ⌊(⌊600·W⌋ + t) / 6⌋
    //   probable  ⌊100·W + t/4 + 1/2⌋   = ⌊(⌊400·W⌋ + t + 2) / 4⌋
    //   maximum   ⌈100·W + t/3⌉ + 20    = ⌈(⌈300·W⌉ + t) / 3⌉ + 20, where for serum W is the
    //             unrounded S / 1.2, so that 300·W = 250·S.
    const U128 mindest = (Teilen(rechenwert, 600, 1).Ganz + mindestMinuten) / 6;
    const U128 wahrscheinlich = (Teilen(rechenwert, 400, 1).Ganz + mindestMinuten + 2) / 4;
    const U128 hoechst = (Teilen(gemessen, serum ? 250 : 300, 1).Aufgerundet() + hoechstMinuten + 2) / 3 + 20;

    // The unrounded values as fractions over 10^Stellen (Stellen ≤ 20 keeps every product far inside
    // 128 bits; beyond, Naechste takes the double formula).
    const bool bruch = gemessen.Stellen <= 20;
    const U128 zehnW = Zehnerpotenz(bruch ? rechenwert.Stellen : 0);
    const U128 zehnM = Zehnerpotenz(bruch ? gemessen.Stellen : 0);
    const auto wert
        = [&](U128 zaehler, U128 nenner, double ersatz) { return bruch ? Naechste(zaehler, nenner, ersatz) : ersatz; };

    r.Mindestwert.Bis = mindestBis;
    r.Mindestwert.Promille = wert(rechenwert.Ziffern * 600 + mindestMinuten * zehnW, 600 * zehnW,
        r.Rechenpromille + MindestAbbau * Stunden(mindestBis, fall.Probe));
    r.Mindestwert.Text = Hundertstel(mindest);
    r.Mindestwert.Satz = "Mindestwert " + r.Mindestwert.Text
        + " ‰, auf zwei Stellen abgerundet zugunsten des Beschuldigten: 0,1 ‰ je Stunde von der Probe (" + probe
        + ") zurück bis " + Uhrzeit(mindestBis) + "; die ersten zwei Stunden nach Trinkende ("
        + Uhrzeit(r.FensterBeginn) + " bis " + Uhrzeit(r.FensterEnde)
        + ") bleiben ausgespart, weil dort noch Alkohol aufgenommen werden kann (BGH, 4 StR 130/73).";
    r.Wahrscheinlich.Bis = mindestBis;
    r.Wahrscheinlich.Promille = wert(rechenwert.Ziffern * 400 + mindestMinuten * zehnW, 400 * zehnW,
        r.Rechenpromille + MittlererAbbau * Stunden(mindestBis, fall.Probe));
    r.Wahrscheinlich.Text = Hundertstel(wahrscheinlich);
    r.Wahrscheinlich.Satz = "Wahrscheinlicher Wert " + r.Wahrscheinlich.Text
        + " ‰, auf zwei Stellen gerundet: 0,15 ‰ je Stunde, der mittlere Abbau, mit dem Sachverständige rechnen, "
          "über dieselbe Zeit wie der Mindestwert; diese Zeitspanne ist eine Festlegung dieses Programms, keine "
          "veröffentlichte Regel.";
    r.Hoechstwert.Bis = fall.Tat;
    r.Hoechstwert.Promille = wert(gemessen.Ziffern * (serum ? 250 : 300) + (hoechstMinuten + 60) * zehnM, 300 * zehnM,
        r.Probenpromille + HoechstAbbau * Stunden(fall.Tat, fall.Probe) + Sicherheitszuschlag);
    r.Hoechstwert.Text = Hundertstel(hoechst);
    r.Hoechstwert.Satz = "Höchstwert " + r.Hoechstwert.Text
        + " ‰, auf zwei Stellen aufgerundet zugunsten des Beschuldigten: 0,2 ‰ je Stunde von der Probe (" + probe
        + ") zurück bis zur Tat (" + Uhrzeit(fall.Tat)
        + ") und einmalig 0,2 ‰ dazu; die ersten zwei Stunden zählen hier mit (BGH, NStZ 1995, 539).";
    return { std::move(r), {} };
}

} // namespace pegel
