/*
 * Writes a scenario and its calculated course in three forms: text to read, JSON and CSV. All
 * three take their rows from AbendtabelleBilden, and the text and the JSON also share the
 * evaluation by AbendAuswerten and its wording by AbendtexteBilden, so their times and limits
 * agree. JSON and CSV go back from each row to the course's sample to give the numbers themselves
 * instead of the formatted cells. Samples are a tenth of a minute apart and count from the
 * scenario's beginning, hence the divisions by 10.
 */
#include "werkstatt/Abendausgabe.h"

#include "output/KuerzesteZahl.h"
#include "output/Textspalte.h"
#include "werkstatt/Abendtexte.h"
#include "werkstatt/Eingabe.h"
#include "werkstatt/SzenarioJson.h"

#include <optional>

namespace pegel {

namespace {

// An amount given directly in grams wins, and volume and strength are then left out; otherwise
// both are shown with the grams calculated from them.
std::string Menge(const Getraenk &g)
{
    if (g.Gramm)
        return KurzeZahl(*g.Gramm) + " g Alkohol";
    return KurzeZahl(g.Milliliter) + " ml, " + KurzeZahl(g.Volumenprozent) + " % vol, " + KurzeZahl(g.Alkoholgramm())
        + " g Alkohol";
}

// Gives both the clock text and the plain minute, so a reader of the JSON can calculate without
// parsing the time; a missing minute becomes null.
Json Zeitpunkt(const std::optional<std::int32_t> &minute)
{
    if (!minute)
        return nullptr;
    Json j;
    j["uhrzeit"] = Uhrzeit(*minute);
    j["minute"] = *minute;
    return j;
}

// Why a limit's time is null: "nieDarueber" (the course never reaches the limit) or
// "nichtInnerhalb48Stunden" (it is still above when the course ends); null when there is a time.
Json Grund(const Grenzzeit &g)
{
    // Asked first, so a course that never reaches the limit is not reported as one still above it
    // at the end.
    if (g.NieDarueber)
        return "nieDarueber";
    if (!g.Ab)
        return "nichtInnerhalb48Stunden";
    return nullptr;
}

Json Strecken(const Grenzzeit &g)
{
    // Starts as an explicit array, so a limit without stretches gives an empty list and not null.
    Json liste = Json::array();
    for (const Darueber &d : g.Strecken)
        liste.push_back({ { "von", Zeitpunkt(d.Von) }, { "bis", Zeitpunkt(d.Bis) } });
    return liste;
}

} // namespace

std::string AbendText(const Szenario &s, const Abendverlauf &v)
{
    const Abendtexte t = AbendtexteBilden(AbendAuswerten(v));
    const Modellkonstanten &m = s.Modell;
    std::string text = "Szenario: " + s.Name + "\n";
    text += "Person: " + std::string(s.Maennlich ? "männlich" : "weiblich") + ", " + KurzeZahl(s.Gewicht) + " kg\n";
    text += "Getränke:\n";
    for (std::size_t i = 0; i < s.Getraenke.size(); ++i) {
        const Getraenk &g = s.Getraenke[i];
        // Drinks are numbered from 1; an unnamed one drops its comma along with the name.
        text += "  " + std::to_string(i + 1) + ". " + Uhrzeit(g.Beginn) + ", " + std::to_string(g.Dauer) + " Min., "
            + (g.Name.empty() ? "" : g.Name + ", ") + Menge(g) + "\n";
    }
    // The reference weight appears only when the elimination depends on weight, as it has no
    // bearing on the rate otherwise.
    text += "Modell: Magenentleerung " + KurzeZahl(m.Resorbtionsrate) + " 1/min (Halbwertszeit "
        + Zweistellig(HalbwertszeitAusRate(m.Resorbtionsrate)) + " Min.), Abbau " + KurzeZahl(m.AbbauGrammProStunde)
        + " g/h" + (m.MyGewichtsabhaengig ? " je " + KurzeZahl(m.Bezugsgewicht) + " kg" : std::string()) + ", K_m "
        + KurzeZahl(m.Michaeliskonstante) + " ‰, r " + KurzeZahl(m.Fluessigkeitsfaktor) + ", Resorptionsdefizit "
        + KurzeZahl(m.Resorbtionsdefizit) + " %\n\n";

    constexpr std::size_t beschriftung = 36; // characters
    // Only the maximum has two values, so its time is padded to 12 to set the concentration apart;
    // the last item of a line needs no padding.
    text += Spalte(Werkstatttexte::Maximum, beschriftung) + Spalte(t.Maximum, 12) + t.MaximumPromille + "\n";
    text += Spalte(Werkstatttexte::Unter05, beschriftung) + t.Unter05 + "\n";
    text += Spalte(Werkstatttexte::Fahrtuechtigkeit, beschriftung) + t.Fahrtuechtigkeit + "\n";
    text += Spalte(Werkstatttexte::Ernuechterung, beschriftung) + t.Ernuechterung + "\n\n";

    text += Spalte(Werkstatttexte::TabelleUhrzeit, 12) + Spalte(Werkstatttexte::TabelleMagen, 12)
        + Spalte(Werkstatttexte::TabelleBlut, 12) + std::string(Werkstatttexte::TabellePromille) + "\n";
    for (const Abendzeile &z : AbendtabelleBilden(v))
        text += Spalte(z.Uhrzeit, 12) + Spalte(z.Magen, 12) + Spalte(z.Blut, 12) + z.Promille + "\n";
    return text;
}

std::string AbendJson(const Szenario &s, const Abendverlauf &v)
{
    const Abendwerte w = AbendAuswerten(v);
    const Abendtexte t = AbendtexteBilden(w);
    Json j;
    j["szenario"] = SzenarioJson(s);
    j["beginn"] = Zeitpunkt(v.Beginn);
    j["trinkende"] = Zeitpunkt(v.Beginn + v.Trinkende / 10);
    // The last sample has the index size() - 1: 4801 samples end 4800 / 10 = 480 minutes after the
    // beginning.
    j["ende"] = Zeitpunkt(v.Beginn + static_cast<std::int32_t>(v.Promille.size() - 1) / 10);
    j["abgeschnitten"] = v.Abgeschnitten;
    j["aufgenommenGramm"] = v.Aufgenommen;
    j["myGrammProMinute"] = MyAusSzenario(s);
    // The peak's concentration joins the time in the same object, beside "uhrzeit" and "minute".
    Json maximum = Zeitpunkt(w.Tmax);
    maximum["promille"] = w.Pmax;
    j["maximum"] = std::move(maximum);
    // Each limit yields three keys, such as "unter05", "unter05Grund" and "unter05Darueber". The
    // pairs hold pointers, so the evaluated limits are not copied; w must outlive the loop.
    for (const auto &[name, g] : { std::pair { "unter05", &w.T05 }, std::pair { "fahrtuechtigkeit", &w.T029 },
             std::pair { "ernuechterung", &w.T000 } }) {
        j[name] = Zeitpunkt(g->Ab);
        j[std::string(name) + "Grund"] = Grund(*g);
        j[std::string(name) + "Darueber"] = Strecken(*g);
    }
    j["texte"] = { { "maximum", t.Maximum }, { "maximumPromille", t.MaximumPromille }, { "unter05", t.Unter05 },
        { "fahrtuechtigkeit", t.Fahrtuechtigkeit }, { "ernuechterung", t.Ernuechterung } };
    Json tabelle = Json::array();
    for (const Abendzeile &z : AbendtabelleBilden(v)) {
        // The row's sample number indexes all three series, which must therefore be equally long.
        const auto i = static_cast<std::size_t>(z.Probe);
        Json zeile;
        zeile["uhrzeit"] = z.Uhrzeit;
        // Whole-number division drops tenths of a minute: with a beginning at 1200, sample 605
        // gives minute 1260.
        zeile["minute"] = v.Beginn + z.Probe / 10;
        zeile["magenGramm"] = v.Magen[i];
        zeile["blutGramm"] = v.Blut[i];
        zeile["promille"] = v.Promille[i];
        // Three plain strings form an array, so their order, stomach, blood, concentration, is
        // part of the format.
        zeile["texte"] = { z.Magen, z.Blut, z.Promille };
        tabelle.push_back(std::move(zeile));
    }
    j["tabelle"] = std::move(tabelle);
    return JsonText(j) + "\n";
}

std::string AbendCsv(const Abendverlauf &v, CsvForm form)
{
    Zahlentabelle tabelle { { "Uhrzeit", "Minute", "Magen in g", "Blut in g", "Promille" }, {} };
    for (const Abendzeile &z : AbendtabelleBilden(v)) {
        const auto i = static_cast<std::size_t>(z.Probe);
        // The clock text is the row's own, while the amounts are read from the course and written
        // by ZahltextWieJson, so they are not limited to the table's rounding.
        tabelle.Zeilen.push_back({ z.Uhrzeit, std::to_string(v.Beginn + z.Probe / 10), ZahltextWieJson(v.Magen[i]),
            ZahltextWieJson(v.Blut[i]), ZahltextWieJson(v.Promille[i]) });
    }
    return CsvText(tabelle, form);
}

} // namespace pegel
