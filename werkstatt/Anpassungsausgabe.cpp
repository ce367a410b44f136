/*
 * Turns a fit's results into output, once as German text in aligned columns and once as a JSON
 * object. Both go through the constants in the fit's own order and look up name and unit by way of
 * Angabe. The text rounds its numbers and ends with the table of measured values, which can also
 * be printed on its own, while the JSON passes the doubles on unrounded. The functions keep no
 * state between calls.
 */
#include "werkstatt/Anpassungsausgabe.h"

#include "output/Festkomma.h"
#include "output/Textspalte.h"
#include "werkstatt/Abendtexte.h"
#include "werkstatt/Messwerte.h"
#include "werkstatt/SzenarioJson.h"

#include <cmath>

namespace pegel {

namespace {

// Replaces every point, so it is given one formatted number at a time and not a finished line,
// whose other points would change too.
std::string Komma(std::string s)
{
    for (char &c : s)
        if (c == '.')
            c = ',';
    return s;
}

// Four significant digits, at least two decimals; a whole number without them.
std::string Stellen(double wert)
{
    const double betrag = std::fabs(wert);
    // Whole numbers below a million end here, zero among them: 10 is shown as 10 and not as
    // 10,000.
    if (wert == std::floor(wert) && betrag < 1e6)
        return Komma(Festkomma(wert, 0, 0));
    int dezimalen = 2;
    // Each power of ten from 100 down that the value lies below adds a decimal: 0.05 lies below
    // 100, 10, 1 and 0.1, so it gets six. The cap of twelve ends the loop for tiny values.
    for (double grenze = 100; betrag < grenze && dezimalen < 12 && betrag != 0; grenze /= 10)
        ++dezimalen;
    return Komma(Festkomma(wert, 0, dezimalen));
}

// The blank belongs to the result so that it can be appended straight to a name; a constant
// without a unit, such as the factor r, gets no trailing blank.
std::string Einheit(const Konstantenangabe &a)
{
    return a.Einheit.empty() ? std::string() : " " + std::string(a.Einheit);
}

} // namespace

std::string MesspunkteText(const std::vector<Messpunkt> &punkte)
{
    // Heading and rows must use the same widths, 12, 14, 12 and 13; the residual comes last and
    // needs no padding.
    std::string text = Spalte(Werkstatttexte::TabelleUhrzeit, 12) + Spalte("gemessen", 14) + Spalte("Blut in ‰", 12)
        + Spalte("Modell in ‰", 13) + "Rest in ‰\n";
    for (const Messpunkt &p : punkte)
        text += Spalte(Uhrzeit(p.Messung.Uhrzeit), 12)
            + Spalte(Komma(Festkomma(p.Messung.Wert, 0, 3)) + " " + std::string(MessartEinheit(p.Messung.Art)), 14)
            + Spalte(Komma(Festkomma(p.Gemessen, 0, 3)), 12) + Spalte(Komma(Festkomma(p.Modell, 0, 3)), 13)
            + Komma(Festkomma(p.Rest, 0, 3)) + "\n";
    return text;
}

std::string AnpassungText(const Anpassung &a)
{
    std::string text = "Anpassung an " + std::to_string(a.AnzahlPunkte)
        + " Messwerte (Blut in ‰; Serum in g/L geteilt durch 1,2; Atem in mg/L mal 2), kleinste Quadrate nach "
          "Levenberg-Marquardt\n\n";
    text += Spalte("Konstante", 30) + Spalte("vorher", 14) + Spalte("angepasst", 14) + Spalte("Standardfehler", 16)
        + "Grenzen\n";
    for (const AngepassteKonstante &k : a.Konstanten) {
        const Konstantenangabe &g = Angabe(k.Art);
        // Without a standard error a dash fills the column, so that the bounds stay aligned.
        text += Spalte(std::string(g.Bezeichnung) + Einheit(g), 30) + Spalte(Stellen(k.Vorher), 14)
            + Spalte(Stellen(k.Wert), 14) + Spalte(k.Standardfehler ? "± " + Stellen(*k.Standardfehler) : "–", 16)
            + Stellen(k.Untergrenze) + " bis " + Stellen(k.Obergrenze) + "\n";
        // The rate is held per minute; times 60 it is the rate per hour, so 0.1 1/min is shown as
        // 6 1/h.
        if (k.Art == Konstantenart::Magenentleerung)
            text += "  (" + Stellen(k.Wert * 60) + " 1/h, Halbwertszeit " + Zweistellig(HalbwertszeitAusRate(k.Wert))
                + " Min.)\n";
    }
    // A single constant correlates only with itself, so the matrix is printed from two on.
    // Korrelation needs a row for each entry of Konstanten, as row i is labelled with constant i.
    if (a.Konstanten.size() > 1) {
        text += "\nKorrelation\n";
        for (std::size_t i = 0; i < a.Konstanten.size(); ++i) {
            text += "  " + Spalte(Angabe(a.Konstanten[i].Art).Bezeichnung, 28);
            for (std::size_t k = 0; k < a.Korrelation[i].size(); ++k) {
                const std::string r = Komma(Festkomma(a.Korrelation[i][k], 0, 3));
                text += k + 1 < a.Korrelation[i].size() ? Spalte(r, 9) : r;
            }
            text += "\n";
        }
    }
    text += "\nRestquadratsumme: vorher " + Stellen(a.RestquadratsummeVorher) + " ‰², angepasst "
        + Stellen(a.Restquadratsumme) + " ‰²\n";
    text += std::to_string(a.AnzahlPunkte) + " Messwerte, " + std::to_string(a.Konstanten.size())
        + " freie Konstanten, " + std::to_string(a.Iterationen) + " Iterationen, " + std::to_string(a.Auswertungen)
        + " Läufe des Modells\n";
    for (const std::string &w : a.Warnungen)
        text += "Warnung: " + w + "\n";
    text += "\nMesswerte mit den angepassten Konstanten\n" + MesspunkteText(a.Punkte);
    return text;
}

std::string AnpassungJson(const Szenario &angepasst, const Anpassung &a)
{
    Json j;
    // All writes through this reference come before j gets its next key, so it need not survive an
    // insertion into j.
    Json &o = j["anpassung"];
    Json konstanten = Json::array();
    for (const AngepassteKonstante &k : a.Konstanten) {
        const Konstantenangabe &g = Angabe(k.Art);
        Json e;
        e["name"] = g.Name;
        e["bezeichnung"] = g.Bezeichnung;
        e["einheit"] = g.Einheit;
        e["vorher"] = k.Vorher;
        e["wert"] = k.Wert;
        // Null marks a missing standard error, so the key is present for every constant and a
        // reader can tell it from an error of 0.
        e["standardfehler"] = k.Standardfehler ? Json(*k.Standardfehler) : Json(nullptr);
        e["untergrenze"] = k.Untergrenze;
        e["obergrenze"] = k.Obergrenze;
        konstanten.push_back(std::move(e));
    }
    o["konstanten"] = std::move(konstanten);
    o["korrelation"] = a.Korrelation;
    o["restquadratsummeVorher"] = a.RestquadratsummeVorher;
    o["restquadratsumme"] = a.Restquadratsumme;
    o["anzahlPunkte"] = a.AnzahlPunkte;
    o["iterationen"] = a.Iterationen;
    o["laeufe"] = a.Auswertungen;
    o["warnungen"] = a.Warnungen;
    Json punkte = Json::array();
    for (const Messpunkt &p : a.Punkte) {
        Json e;
        e["uhrzeit"] = Uhrzeit(p.Messung.Uhrzeit);
        // The same time as the stored number, beside the formatted clock time.
        e["minute"] = p.Messung.Uhrzeit;
        e["art"] = MessartName(p.Messung.Art);
        e["wert"] = p.Messung.Wert;
        e["blutPromille"] = p.Gemessen;
        e["modellPromille"] = p.Modell;
        e["restPromille"] = p.Rest;
        punkte.push_back(std::move(e));
    }
    j["punkte"] = std::move(punkte);
    // Written as handed in: the caller must already have put the fitted constants into this
    // scenario with Uebernehmen, since they are not taken from the fit here.
    j["szenario"] = SzenarioJson(angepasst);
    return JsonText(j) + "\n";
}

} // namespace pegel
