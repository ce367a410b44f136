/*
 * Writes the outcome of the varied runs as text, JSON or CSV, and maps a typed spread to the unit
 * the draws use. Text and JSON also need the scenario's own course: they evaluate it and let
 * StreuungszeilenBilden form the sentences, so both give the same wording. The CSV is built from
 * the runs' result alone. Percentiles are walked in the order of PerzentilStufen throughout, and
 * their names come from one function, so keys and column heads agree.
 */
#include "werkstatt/Streuungsausgabe.h"

#include "output/KuerzesteZahl.h"
#include "werkstatt/Abendausgabe.h"
#include "werkstatt/Abendtexte.h"
#include "werkstatt/SzenarioJson.h"

#include <algorithm>

namespace pegel {

namespace {

std::string Stufe(std::size_t p)
{
    return "p" + std::to_string(PerzentilStufen[p]);
}

// An empty percentile becomes null. With `zeit` the number is taken as a minute and written as
// clock text and whole minute; without it the number stands alone.
Json Wert(const std::optional<double> &w, bool zeit)
{
    if (!w)
        return nullptr;
    if (!zeit)
        return *w;
    Json j;
    j["uhrzeit"] = Uhrzeit(static_cast<std::int32_t>(*w));
    j["minute"] = static_cast<std::int32_t>(*w);
    return j;
}

// Why a limit's percentile is null, as the scenario's own readouts say it (AbendJson): "nieDarueber"
// or "nichtInnerhalb48Stunden"; null when it has a time.
Json Grund(const Anzeigestreuung &a, std::size_t p)
{
    // The flag is asked first: a percentile that falls on runs never above the limit has no time
    // either, and would otherwise be reported as not reached within 48 hours.
    if (a.PerzentilNieDarueber[p])
        return "nieDarueber";
    if (!a.Perzentil[p])
        return "nichtInnerhalb48Stunden";
    return nullptr;
}

// `grenze`: a limit's time, whose percentiles have a reason beside them when they are null.
Json AnzeigeJson(const Anzeigestreuung &a, bool zeit, bool grenze = false)
{
    Json j;
    for (std::size_t p = 0; p < PerzentilStufen.size(); ++p) {
        j[Stufe(p)] = Wert(a.Perzentil[p], zeit);
        if (grenze)
            j[Stufe(p) + "Grund"] = Grund(a, p);
    }
    j["nieErreicht"] = a.NieErreicht;
    if (grenze)
        j["nieDarueber"] = a.NieDarueber;
    return j;
}

// Minutes are whole numbers and are written without a decimal point.
std::string CsvWert(const std::optional<double> &w)
{
    // A missing percentile leaves the cell empty, because a 0 would read as minute 0 or as 0 ‰.
    return w ? JsonZahlText(*w) : std::string();
}

} // namespace

// Chooses the field by the same test as StreuungAusFeld. The two must stay in step, or a value
// would be checked in one unit and converted from another.
const Feldregel &StreufeldFuer(std::size_t i)
{
    return Streuungstabelle[i].Art == Verteilung::Normal ? Streufelder::Variationskoeffizient
                                                          : Streufelder::LogStreuung;
}

// A coefficient of variation is typed in percent, so 26 becomes 0.26; a σ is taken as typed, so
// 0.6 stays 0.6.
double StreuungAusFeld(std::size_t i, double wert)
{
    return Streuungstabelle[i].Art == Verteilung::Normal ? wert / 100 : wert;
}

std::string StreuungText(const Szenario &s, const Streuungseinstellung &e, const Abendverlauf &v,
    const Streuungsergebnis &r)
{
    const Streuungszeilen z = StreuungszeilenBilden(s, e, AbendAuswerten(v), r);
    std::string t = "\nStreuung: " + z.Kopf + "\n";
    // Pointers keep the five sentences from being copied; their order here is the order of the
    // printed lines.
    for (const std::string *zeile : { &z.Maximum, &z.Unter05, &z.Fahrtuechtigkeit, &z.Ernuechterung, &z.Ungunstig })
        t += "  " + *zeile + "\n";
    if (!z.Gescheitert.empty())
        t += "  " + z.Gescheitert + "\n";
    t += std::string(Streuungstexte::Legende) + "\n" + std::string(Streuungstexte::Grenzen) + "\n";
    return t;
}

std::string StreuungJson(const Szenario &s, const Streuungseinstellung &e, const Abendverlauf &v,
    const Streuungsergebnis &r)
{
    // The evening's finished JSON is read back and extended, so its own fields stay as they are
    // and the spread is added under a single key at the end.
    Json j = Json::parse(AbendJson(s, v));
    const Streuungszeilen z = StreuungszeilenBilden(s, e, AbendAuswerten(v), r);
    Json st;
    st["laeufe"] = r.Laeufe;
    st["saat"] = e.Saat;
    st["gescheitert"] = r.Gescheitert;
    // The first message is given only when the count of failed runs is not zero; otherwise the key
    // holds null.
    st["meldung"] = r.Gescheitert ? Json(r.ErsteMeldung) : Json(nullptr);
    Json streuungen = Json::array();
    for (std::size_t i = 0; i < Streuungstabelle.size(); ++i) {
        const Streuungsangabe &a = Streuungstabelle[i];
        Json g;
        g["name"] = a.Name;
        g["option"] = "--streuung-" + std::string(a.Kurzname);
        g["verteilung"] = a.Art == Verteilung::Normal ? "normal" : "lognormal";
        // The key changes with the distribution, so a reader cannot take a σ for a coefficient of
        // variation. The value is the one in effect: the user's, or the table's for the scenario's
        // sex.
        g[a.Art == Verteilung::Normal ? "variationskoeffizient" : "sigma"] = e.Wert(i, s.Maennlich);
        // A spread of 0 makes the factor exactly 1 in both distributions, so the constant does not
        // vary.
        g["fest"] = e.Wert(i, s.Maennlich) == 0;
        g["quelle"] = a.Quelle;
        streuungen.push_back(std::move(g));
    }
    st["streuungen"] = std::move(streuungen);
    st["maximumPromille"] = AnzeigeJson(r.Pmax, false);
    // The maximum's time is a time but not a limit, so it gets no reasons and no count of runs
    // that were never above.
    st["maximum"] = AnzeigeJson(r.Tmax, true);
    st["unter05"] = AnzeigeJson(r.T05, true, true);
    st["fahrtuechtigkeit"] = AnzeigeJson(r.T029, true, true);
    st["ernuechterung"] = AnzeigeJson(r.T000, true, true);
    Json ungunstig;
    // The same percentile index is used for all three limits, and each carries its reason, so a
    // null here can be explained without looking up the full list above.
    for (const auto &[name, a] : { std::pair { "unter05", &r.T05 }, std::pair { "fahrtuechtigkeit", &r.T029 },
             std::pair { "ernuechterung", &r.T000 } }) {
        ungunstig[name] = Wert(a->Perzentil[Ungunstig], true);
        ungunstig[std::string(name) + "Grund"] = Grund(*a, Ungunstig);
    }
    ungunstig["legende"] = Streuungstexte::Legende;
    st["ungunstigerFall"] = std::move(ungunstig);
    st["texte"] = { { "kopf", z.Kopf }, { "maximum", z.Maximum }, { "unter05", z.Unter05 },
        { "fahrtuechtigkeit", z.Fahrtuechtigkeit }, { "ernuechterung", z.Ernuechterung },
        { "ungunstigerFall", z.Ungunstig }, { "gescheitert", z.Gescheitert }, { "grenzen", Streuungstexte::Grenzen } };
    Json band = Json::array();
    for (std::size_t m = 0; m < r.Band.size(); ++m) {
        Json zeile;
        // The band has one entry per minute from r.Beginn: with a start of 1080, entry 90 is
        // minute 1170.
        const auto minute = r.Beginn + static_cast<std::int32_t>(m);
        zeile["uhrzeit"] = Uhrzeit(minute);
        zeile["minute"] = minute;
        for (std::size_t p = 0; p < PerzentilStufen.size(); ++p)
            zeile[Stufe(p)] = r.Band[m][p];
        band.push_back(std::move(zeile));
    }
    st["band"] = std::move(band);
    j["streuung"] = std::move(st);
    return JsonText(j) + "\n";
}

std::string StreuungCsv(const Streuungsergebnis &r, CsvForm form)
{
    // One table for both parts: the band's header is a row after an empty one.
    Zahlentabelle tabelle;
    tabelle.Kopf.push_back("Anzeige");
    for (std::size_t p = 0; p < PerzentilStufen.size(); ++p)
        tabelle.Kopf.push_back(Stufe(p));
    // An empty percentile of a limit's time: "nie darüber" counts the runs that never go above it
    // (earliest), "nie erreicht" those not below it within 48 hours (latest).
    tabelle.Kopf.push_back("nie erreicht");
    tabelle.Kopf.push_back("nie darüber");
    const bool komma = form == CsvForm::Tabellenkalkulation;
    const auto zeile = [&](std::string name, const Anzeigestreuung &a, bool grenze) {
        // Only the row names are changed here, "0.5" to "0,5" for the spreadsheet form. The name
        // is taken by value, so the change stays in this row; the form for the rest of the table
        // is handed to CsvText.
        if (komma)
            std::replace(name.begin(), name.end(), '.', ',');
        std::vector<std::string> z { std::move(name) };
        for (const auto &w : a.Perzentil)
            z.push_back(CsvWert(w));
        z.push_back(std::to_string(a.NieErreicht));
        // Rows that are no limit get an empty cell instead of 0, which keeps the row as wide as
        // the header and does not claim a count.
        z.push_back(grenze ? std::to_string(a.NieDarueber) : std::string());
        tabelle.Zeilen.push_back(std::move(z));
    };
    zeile("Maximum in Promille", r.Pmax, false);
    zeile("Maximum in Minuten", r.Tmax, false);
    zeile("unter 0.5 Promille in Minuten", r.T05, true);
    zeile("unter 0.29 Promille in Minuten", r.T029, true);
    zeile("unter 0.005 Promille in Minuten", r.T000, true);
    // The empty row separates the two parts. The band's header must follow it as an ordinary row,
    // since the table holds a single Kopf.
    tabelle.Zeilen.emplace_back();
    std::vector<std::string> kopf { "Uhrzeit", "Minute" };
    for (std::size_t p = 0; p < PerzentilStufen.size(); ++p)
        kopf.push_back(Stufe(p));
    tabelle.Zeilen.push_back(std::move(kopf));
    for (std::size_t m = 0; m < r.Band.size(); ++m) {
        const auto minute = r.Beginn + static_cast<std::int32_t>(m);
        std::vector<std::string> z { Uhrzeit(minute), std::to_string(minute) };
        // The band's values are plain numbers with no empty case, unlike the percentiles above.
        for (double w : r.Band[m])
            z.push_back(ZahltextWieJson(w));
        tabelle.Zeilen.push_back(std::move(z));
    }
    return CsvText(tabelle, form);
}

} // namespace pegel
