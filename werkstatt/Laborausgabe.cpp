/*
 * Writes the comparison of measured and modelled figures as text, JSON or CSV, and the comparison
 * of distribution factors as text or JSON. Text and CSV run through one common table of figures,
 * while the JSON objects are filled key by key. A figure that could not be determined stays
 * visible in each form: a dash in the text, null in JSON, an empty cell in CSV. Almost everything
 * is computed before it arrives here; what remains is rounding, clock times and differences. The
 * caller has to pass the same scenario and area rule that the comparison was made with, because
 * the results don't name them.
 */
#include "werkstatt/Laborausgabe.h"

#include "output/Festkomma.h"
#include "output/KuerzesteZahl.h"
#include "output/Textspalte.h"
#include "werkstatt/Abendausgabe.h"
#include "werkstatt/Eingabe.h"
#include "werkstatt/SzenarioJson.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace pegel {

namespace {

std::string Komma(double wert, int dezimalen)
{
    std::string s = Festkomma(wert, 0, dezimalen);
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// A missing figure becomes a dash, so that it can't be mistaken for a measured 0.
std::string Komma(const std::optional<double> &wert, int dezimalen)
{
    return wert ? Komma(*wert, dezimalen) : "–";
}

// The clock time of hours after `beginn`, to the minute.
std::int32_t Uhrminute(std::int32_t beginn, double stunden)
{
    // Rounds to the nearest minute: the hours come from minutes divided by 60 and may multiply
    // back to just below a whole number, which truncation would turn into the minute before. 1.5 h
    // after 20:15 is 1215 + 90 = 1305, or 21:45.
    return beginn + static_cast<std::int32_t>(std::lround(stunden * 60));
}

// Writes null instead of leaving the key out, so that the object has the same keys whatever could
// be computed.
Json Zahl(const std::optional<double> &w)
{
    return w ? Json(*w) : Json(nullptr);
}

// One figure as the three outputs show it.
struct Kennzahlzeile {
    std::string_view Name; // text and CSV
    std::string_view Einheit;
    // Returns an optional even for figures that always exist, so that a loop over the rows treats
    // all of them alike.
    std::function<std::optional<double>(const Kennzahlen &)> Wert;
    // The CSV doesn't use this and passes the unrounded value on.
    int Dezimalen; // in the text
};

// The rows for KennzahlenText and KennzahlenCsv, in the order of output. The JSON doesn't read
// them, so a new figure has to be added here and in KennzahlenObjekt.
const std::vector<Kennzahlzeile> &Kennzahlzeilen()
{
    // Built on the first call and kept until the program ends, which is why a reference can be
    // returned.
    static const std::vector<Kennzahlzeile> zeilen {
        { "C_max", "‰", [](const Kennzahlen &k) { return std::optional(k.Cmax); }, 4 },
        { "t_max", "h", [](const Kennzahlen &k) { return std::optional(k.Tmax); }, 2 },
        { "AUC", "‰·h", [](const Kennzahlen &k) { return std::optional(k.Flaeche); }, 4 },
        { "β", "‰/h", [](const Kennzahlen &k) { return k.Beta; }, 4 },
        { "r² der Geraden", "", [](const Kennzahlen &k) { return k.Bestimmtheit; }, 4 },
        { "c0", "‰", [](const Kennzahlen &k) { return k.C0; }, 4 },
        { "r", "", [](const Kennzahlen &k) { return k.R; }, 4 },
        { "Abbau", "g/h", [](const Kennzahlen &k) { return k.AbbauGrammJeStunde; }, 2 },
        { "Punkte der Geraden", "",
            [](const Kennzahlen &k) { return std::optional(static_cast<double>(k.RegressionsPunkte)); }, 0 },
    };
    return zeilen;
}

// The short words for the JSON; "linlog" is the one that the text output names for --auc.
std::string_view RegelName(Flaechenregel regel)
{
    return regel == Flaechenregel::Linear ? "linear" : "linlog";
}

Json KennzahlenObjekt(const Kennzahlen &k, std::int32_t beginn)
{
    Json j;
    j["anzahlPunkte"] = k.AnzahlPunkte;
    j["cmaxPromille"] = k.Cmax;
    j["tmaxStunden"] = k.Tmax;
    // The peak's time is given as clock text for people and as minutes for programs; both come
    // from the same rounding and cannot disagree.
    j["tmax"] = { { "uhrzeit", Uhrzeit(Uhrminute(beginn, k.Tmax)) }, { "minute", Uhrminute(beginn, k.Tmax) } };
    j["aucPromilleStunden"] = k.Flaeche;
    j["betaAbStunden"] = k.BetaAb;
    // Null means that the window had no end and reached to the last point, not that the regression
    // failed.
    j["betaBisStunden"] = Zahl(k.BetaBis);
    j["regressionsPunkte"] = k.RegressionsPunkte;
    j["betaPromilleJeStunde"] = Zahl(k.Beta);
    j["bestimmtheit"] = Zahl(k.Bestimmtheit);
    j["c0Promille"] = Zahl(k.C0);
    j["r"] = Zahl(k.R);
    j["abbauGrammJeStunde"] = Zahl(k.AbbauGrammJeStunde);
    j["warnungen"] = k.Warnungen;
    return j;
}

// Used by KennzahlenJson and AbendJsonMitFaktoren, so that "verteilungsfaktor" looks the same in
// both outputs.
Json FaktorenObjekt(const Faktorvergleich &f, std::optional<Faktorformel> gewaehlt, double rImSzenario)
{
    Json j;
    j["person"] = { { "maennlich", f.Person.Maennlich }, { "gewicht", f.Person.Gewicht },
        { "groesse", f.Person.Groesse }, { "alter", f.Person.Alter } };
    j["watsonKoerperwasserLiter"] = WatsonKoerperwasser(f.Person);
    Json formeln = Json::array();
    for (const Faktorwert &w : f.Werte) {
        const Faktorformelangabe &a = Angabe(w.Art);
        formeln.push_back({ { "name", a.Name }, { "bezeichnung", a.Bezeichnung }, { "r", Zahl(w.Wert) },
            { "quelle", a.Quelle }, { "sicherheit", a.Sicherheit } });
    }
    j["formeln"] = std::move(formeln);
    j["kleinster"] = f.Kleinster;
    j["groesster"] = f.Groesster;
    j["spannweite"] = f.Groesster - f.Kleinster;
    j["plausibelAb"] = PlausibelAb;
    j["plausibelBis"] = PlausibelBis;
    j["warnungen"] = f.Warnungen;
    // Null when no formula was chosen. The factor in the next key is written in either case, so a
    // reader can see which r the scenario computes with.
    j["gewaehlt"] = gewaehlt ? Json(Angabe(*gewaehlt).Name) : Json(nullptr);
    j["rImSzenario"] = rImSzenario;
    return j;
}

} // namespace

// `regel` only selects the explanation below the table; the areas in `v` are finished. It must be
// the rule they were computed with, or the text would describe a different method.
std::string KennzahlenText(const Szenario &s, const Kennzahlvergleich &v, Flaechenregel regel)
{
    const Kennzahlen &g = v.Gemessen;
    std::string text = "Kennzahlen der Messwerte ohne Modell, daneben dieselben Kennzahlen aus dem Verlauf des Modells "
                       "zu denselben Zeiten\n";
    text += "Zeiten in Stunden ab dem ersten Getränk (" + Uhrzeit(v.Beginn) + "), Trinkende " + Uhrzeit(v.Trinkende)
        + "\n";
    text += "Alkohol A " + KurzeZahl(v.AlkoholGramm) + " g, Resorptionsdefizit d "
        + KurzeZahl(s.Modell.Resorbtionsdefizit) + " %, Gewicht G " + KurzeZahl(s.Gewicht) + " kg; Modell mit r "
        + Komma(s.Modell.Fluessigkeitsfaktor, 4) + "\n\n";
    // The widths 28 and 14 must match those of the rows in the loop, or the headings no longer
    // stand above their columns. The last column is not padded.
    text += Spalte("Kennzahl", 28) + Spalte("gemessen", 14) + "Modell\n";
    for (const Kennzahlzeile &z : Kennzahlzeilen()) {
        // Figures without a unit, such as r, are shown by their name alone; others read like "β in
        // ‰/h".
        const std::string name = std::string(z.Name) + (z.Einheit.empty() ? "" : " in " + std::string(z.Einheit));
        text += Spalte(name, 28) + Spalte(Komma(z.Wert(g), z.Dezimalen), 14) + Komma(z.Wert(v.Modell), z.Dezimalen)
            + "\n";
    }
    text += "\nt_max: " + Uhrzeit(Uhrminute(v.Beginn, g.Tmax)) + " gemessen, "
        + Uhrzeit(Uhrminute(v.Beginn, v.Modell.Tmax)) + " im Modell (der erste von gleich hohen Punkten).\n";
    if (regel == Flaechenregel::Linear)
        text += "AUC vom ersten bis zum letzten Punkt nach der linearen Trapezregel: Alkohol fällt nahezu auf\n"
                "einer Geraden, weil sein Abbau gesättigt ist, und die Fläche unter einer Geraden ist genau das\n"
                "Trapez. Linear steigend, logarithmisch fallend (--auc linlog) gilt für Arzneistoffe, die\n"
                "exponentiell abgebaut werden; für Alkohol liest sie zu wenig.\n";
    else
        text += "AUC vom ersten bis zum letzten Punkt, steigend linear, fallend logarithmisch\n"
                "((c1 − c2)·Δt / ln(c1/c2)), ein Abfall auf 0 linear: genau für einen exponentiellen Abbau;\n"
                "für Alkohol, der nahezu gerade fällt, liest sie zu wenig (linear ist die Vorgabe).\n";
    // Only the window of the measured values is named. The model's is the same, because
    // KennzahlenVergleichen gives both the same settings and the same end of drinking.
    text += "β aus der Geraden c = c0 − β·t durch die Messwerte über 0 ab " + Uhrzeit(Uhrminute(v.Beginn, g.BetaAb))
        + (g.BetaBis ? " bis " + Uhrzeit(Uhrminute(v.Beginn, *g.BetaBis)) : std::string(" bis zum letzten"))
        + "\n(kleinste Quadrate); c0 ist die Gerade zurückverlängert zum Beginn des ersten Getränks,\n"
          "r = A·(1 − d)/(c0·G), Abbau = β·r·G.\n";
    // Measured values and model can fail for different reasons, so their warnings are listed apart
    // and labelled.
    for (const std::string &w : g.Warnungen)
        text += "Warnung (gemessen): " + w + "\n";
    for (const std::string &w : v.Modell.Warnungen)
        text += "Warnung (Modell): " + w + "\n";
    return text;
}

std::string KennzahlenJson(const Szenario &s, const Kennzahlvergleich &v, Flaechenregel regel,
    const std::optional<Faktorvergleich> &faktoren, std::optional<Faktorformel> gewaehlt)
{
    Json j;
    // A reference into `j`. It is filled completely before `j` gets further keys, and that order
    // should stay: adding a key can move the existing values if the object keeps its insertion
    // order.
    Json &k = j["kennzahlen"];
    k["beginn"] = { { "uhrzeit", Uhrzeit(v.Beginn) }, { "minute", v.Beginn } };
    k["trinkende"] = { { "uhrzeit", Uhrzeit(v.Trinkende) }, { "minute", v.Trinkende } };
    k["alkoholGramm"] = v.AlkoholGramm;
    k["defizitProzent"] = s.Modell.Resorbtionsdefizit;
    k["gewicht"] = s.Gewicht;
    k["flaechenregel"] = RegelName(regel);
    k["gemessen"] = KennzahlenObjekt(v.Gemessen, v.Beginn);
    k["modell"] = KennzahlenObjekt(v.Modell, v.Beginn);
    // Without a comparison of factors the key is absent, unlike the single figures, which become
    // null.
    if (faktoren)
        j["verteilungsfaktor"] = FaktorenObjekt(*faktoren, gewaehlt, s.Modell.Fluessigkeitsfaktor);
    // The scenario goes into the output too, so that the figures can be traced to their input.
    j["szenario"] = SzenarioJson(s);
    return JsonText(j) + "\n";
}

std::string KennzahlenCsv(const Kennzahlvergleich &v, CsvForm form)
{
    Zahlentabelle t;
    t.Kopf = { "Kennzahl", "Einheit", "gemessen", "Modell" };
    // An empty cell instead of the text's dash keeps the column purely numeric for a program that
    // reads it.
    const auto zelle = [](const std::optional<double> &w) { return w ? Zahltext(*w) : std::string(); };
    for (const Kennzahlzeile &z : Kennzahlzeilen())
        t.Zeilen.push_back(
            { std::string(z.Name), std::string(z.Einheit), zelle(z.Wert(v.Gemessen)), zelle(z.Wert(v.Modell)) });
    return CsvText(t, form);
}

// Reports only and sets nothing: when `gewaehlt` names a formula, its r must already be in the
// scenario, since the last sentence prints the scenario's factor as the result of that formula.
std::string FaktorenText(const Szenario &s, const Faktorvergleich &f, std::optional<Faktorformel> gewaehlt)
{
    const Koerpermasse &p = f.Person;
    std::string text = "Flüssigkeitsfaktor r aus Körpermaßen: " + std::string(p.Maennlich ? "männlich" : "weiblich")
        + ", " + KurzeZahl(p.Gewicht) + " kg, " + KurzeZahl(p.Groesse) + " cm, " + KurzeZahl(p.Alter) + " Jahre\n";
    text += Spalte("Formel", 10) + Spalte("r", 9) + "Quelle, darunter die Sicherheit der Koeffizienten\n";
    for (const Faktorwert &w : f.Werte) {
        const Faktorformelangabe &a = Angabe(w.Art);
        // Each formula takes two lines. The 19 blanks of the second are the widths 10 and 9 of the
        // first two columns, so the note on the coefficients stands below the source.
        text += Spalte(a.Bezeichnung, 10) + Spalte(Komma(w.Wert, 4), 9) + std::string(a.Quelle) + "\n"
            + std::string(19, ' ') + std::string(a.Sicherheit) + "\n";
    }
    text += "Watsons Körperwasser: " + Komma(WatsonKoerperwasser(p), 2) + " L"
        + (p.Maennlich ? "" : " (für Frauen ohne Altersglied)") + "\n";
    // The spread is computed from the unrounded values, so its last digit may differ from the
    // difference of the two rounded ones shown.
    text += "Spannweite der Formeln: " + Komma(f.Kleinster, 4) + " bis " + Komma(f.Groesster, 4) + " ("
        + Komma(f.Groesster - f.Kleinster, 4) + "); plausibel gilt " + Komma(PlausibelAb, 2) + " bis "
        + Komma(PlausibelBis, 2) + "\n";
    for (const std::string &w : f.Warnungen)
        text += "Warnung: " + w + "\n";
    // Both branches name the r in use, so a reader of the table knows whether one of its formulas
    // took effect.
    if (gewaehlt)
        text += "Das Szenario rechnet mit r = " + Komma(s.Modell.Fluessigkeitsfaktor, 4) + " nach "
            + std::string(Angabe(*gewaehlt).Bezeichnung) + " (--faktor-formel).\n";
    else
        text += "Das Szenario rechnet weiter mit r = " + Komma(s.Modell.Fluessigkeitsfaktor, 4)
            + "; --faktor-formel setzt r aus einer der Formeln.\n";
    return text;
}

std::string AbendJsonMitFaktoren(
    const Szenario &s, const Abendverlauf &v, const Faktorvergleich &f, std::optional<Faktorformel> gewaehlt)
{
    // The scenario's object as AbendJson writes it; a double read back and written again keeps its text.
    Json j = Json::parse(AbendJson(s, v));
    // Added to the finished object, so the evening's own output needs no knowledge of the factors.
    // An entry of the same name would be replaced.
    j["verteilungsfaktor"] = FaktorenObjekt(f, gewaehlt, s.Modell.Fluessigkeitsfaktor);
    return JsonText(j) + "\n";
}

} // namespace pegel
