#include "werkstatt/Abendausgabe.h"

#include "output/Textspalte.h"
#include "werkstatt/Abendtexte.h"
#include "werkstatt/Eingabe.h"
#include "werkstatt/SzenarioJson.h"

#include <optional>

namespace pegel {

namespace {

std::string Menge(const Getraenk &g)
{
    if (g.Gramm)
        return KurzeZahl(*g.Gramm) + " g Alkohol";
    return KurzeZahl(g.Milliliter) + " ml, " + KurzeZahl(g.Volumenprozent) + " % vol, " + KurzeZahl(g.Alkoholgramm())
        + " g Alkohol";
}

Json Zeitpunkt(const std::optional<std::int32_t> &minute)
{
    if (!minute)
        return nullptr;
    Json j;
    j["uhrzeit"] = Uhrzeit(*minute);
    j["minute"] = *minute;
    return j;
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
        text += "  " + std::to_string(i + 1) + ". " + Uhrzeit(g.Beginn) + ", " + std::to_string(g.Dauer) + " Min., "
            + (g.Name.empty() ? "" : g.Name + ", ") + Menge(g) + "\n";
    }
    text += "Modell: Magenentleerung " + KurzeZahl(m.Resorbtionsrate) + " 1/min (Halbwertszeit "
        + Zweistellig(HalbwertszeitAusRate(m.Resorbtionsrate)) + " Min.), Abbau " + KurzeZahl(m.AbbauGrammProStunde)
        + " g/h" + (m.MyGewichtsabhaengig ? " je " + KurzeZahl(m.Bezugsgewicht) + " kg" : std::string()) + ", K_m "
        + KurzeZahl(m.Michaeliskonstante) + " ‰, r " + KurzeZahl(m.Fluessigkeitsfaktor) + ", Resorptionsdefizit "
        + KurzeZahl(m.Resorbtionsdefizit) + " %\n\n";

    constexpr std::size_t beschriftung = 36; // characters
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
    j["ende"] = Zeitpunkt(v.Beginn + static_cast<std::int32_t>(v.Promille.size() - 1) / 10);
    j["abgeschnitten"] = v.Abgeschnitten;
    j["aufgenommenGramm"] = v.Aufgenommen;
    j["myGrammProMinute"] = MyAusSzenario(s);
    Json maximum = Zeitpunkt(w.Tmax);
    maximum["promille"] = w.Pmax;
    j["maximum"] = std::move(maximum);
    j["unter05"] = Zeitpunkt(w.T05);
    j["fahrtuechtigkeit"] = Zeitpunkt(w.T029);
    j["ernuechterung"] = Zeitpunkt(w.T000);
    j["texte"] = { { "maximum", t.Maximum }, { "maximumPromille", t.MaximumPromille }, { "unter05", t.Unter05 },
        { "fahrtuechtigkeit", t.Fahrtuechtigkeit }, { "ernuechterung", t.Ernuechterung } };
    Json tabelle = Json::array();
    for (const Abendzeile &z : AbendtabelleBilden(v)) {
        const auto i = static_cast<std::size_t>(z.Probe);
        Json zeile;
        zeile["uhrzeit"] = z.Uhrzeit;
        zeile["minute"] = v.Beginn + z.Probe / 10;
        zeile["magenGramm"] = v.Magen[i];
        zeile["blutGramm"] = v.Blut[i];
        zeile["promille"] = v.Promille[i];
        zeile["texte"] = { z.Magen, z.Blut, z.Promille };
        tabelle.push_back(std::move(zeile));
    }
    j["tabelle"] = std::move(tabelle);
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string AbendCsv(const Abendverlauf &v, CsvForm form)
{
    Zahlentabelle tabelle { { "Uhrzeit", "Minute", "Magen in g", "Blut in g", "Promille" }, {} };
    for (const Abendzeile &z : AbendtabelleBilden(v)) {
        const auto i = static_cast<std::size_t>(z.Probe);
        tabelle.Zeilen.push_back({ z.Uhrzeit, std::to_string(v.Beginn + z.Probe / 10), Json(v.Magen[i]).dump(),
            Json(v.Blut[i]).dump(), Json(v.Promille[i]).dump() });
    }
    return CsvText(tabelle, form);
}

} // namespace pegel
