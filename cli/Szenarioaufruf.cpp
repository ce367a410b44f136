#include "cli/Szenarioaufruf.h"

#include "cli/Ausgabe.h"
#include "model/Fehler.h"
#include "werkstatt/Abendausgabe.h"
#include "werkstatt/Abendlauf.h"
#include "werkstatt/Eingabe.h"
#include "werkstatt/Streuungsausgabe.h"
#include "werkstatt/Szenariodatei.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace pegel {

namespace {

void Melden(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

// Every option's text is read by its field's rule; every unusable one is named, and nothing is
// computed from the others.
// The band's settings from their options, each text by its field's rule.
void StreuungLesen(const Streuungsauftrag &a, Streuungseinstellung &e, std::vector<std::string> &fehler)
{
    const auto zahl = [&](std::string_view option, const std::string &text, const Feldregel &regel, auto &&setzen) {
        const Gelesen<double> g = ZahlLesen(regel, text);
        if (g.Wert)
            setzen(*g.Wert);
        else
            fehler.push_back(Feldmeldung(option, g.Meldung));
    };
    if (a.Laeufe)
        zahl("--streuung", *a.Laeufe, Streufelder::Laeufe, [&](double v) { e.Laeufe = static_cast<std::int32_t>(v); });
    if (a.Saat)
        zahl("--saat", *a.Saat, Streufelder::Saat, [&](double v) { e.Saat = static_cast<std::uint64_t>(v); });
    for (const auto &[i, text] : a.Streuungen) {
        const std::string option = "--streuung-" + std::string(Streuungstabelle[i].Kurzname);
        zahl(option, text, StreufeldFuer(i), [&, i = i](double v) { e.Streuung[i] = StreuungAusFeld(i, v); });
    }
}

std::vector<std::string> Zusammensetzen(const Auftrag &auftrag, Szenario &s)
{
    const Szenarioauftrag &w = *auftrag.Werkstatt;
    std::vector<std::string> fehler;
    if (w.Datei) {
        Szenariolesung l = SzenarioOeffnen(*w.Datei);
        if (!l.Wert)
            return { l.Meldung };
        s = std::move(*l.Wert);
    } else {
        s = Szenario {};
    }
    if (auftrag.Voreinstellung)
        WieAufgabe(s, *auftrag.Voreinstellung);
    if (auftrag.GeschlechtWahl)
        GeschlechtSetzen(s, *auftrag.GeschlechtWahl == Option::TRBmaennlich);

    const auto zahl = [&](const std::optional<std::string> &text, const Feldregel &regel, auto &&setzen) {
        if (!text)
            return;
        const Gelesen<double> g = ZahlLesen(regel, *text);
        if (g.Wert)
            setzen(*g.Wert);
        else
            fehler.push_back(Feldmeldung(regel.Name, g.Meldung));
    };
    Modellkonstanten &m = s.Modell;
    zahl(w.Halbwertszeit, Felder::Halbwertszeit, [&](double v) { m.Resorbtionsrate = RateAusHalbwertszeit(v); });
    zahl(w.Resorbtionsrate, Felder::ResorbtionsrateProStunde, [&](double v) { m.Resorbtionsrate = v / 60; });
    zahl(w.Abbau, Felder::Abbau, [&](double v) { m.AbbauGrammProStunde = v; });
    if (w.AbbauGewichtsabhaengig)
        m.MyGewichtsabhaengig = *w.AbbauGewichtsabhaengig;
    zahl(w.Bezugsgewicht, Felder::Bezugsgewicht, [&](double v) { m.Bezugsgewicht = v; });
    zahl(w.Michaeliskonstante, Felder::Michaeliskonstante, [&](double v) { m.Michaeliskonstante = v; });
    zahl(w.Fluessigkeitsfaktor, Felder::Fluessigkeitsfaktor, [&](double v) { m.Fluessigkeitsfaktor = v; });
    zahl(w.Resorbtionsdefizit, Felder::Resorbtionsdefizit, [&](double v) { m.Resorbtionsdefizit = v; });
    if (auftrag.GewichtAngegeben)
        zahl(auftrag.Gewicht, Felder::Gewicht, [&](double v) { s.Gewicht = v; });
    if (w.Name)
        s.Name = *w.Name;
    for (std::size_t i = 0; i < w.Getraenke.size(); ++i) {
        const Gelesen<Getraenk> g = GetraenkLesen(w.Getraenke[i]);
        if (g.Wert)
            s.Getraenke.push_back(*g.Wert);
        else
            fehler.push_back("--getraenk " + w.Getraenke[i] + ": " + g.Meldung);
    }
    if (fehler.empty()) {
        if (s.Getraenke.empty())
            fehler.push_back("Das Szenario hat kein Getränk: mindestens ein --getraenk BEGINN/DAUER/MENGE.");
        else if (std::string grund = SzenarioPruefen(s); !grund.empty())
            fehler.push_back(grund);
    }
    return fehler;
}

} // namespace

int SzenarioAusfuehren(const Auftrag &auftrag)
{
    Szenario s;
    std::vector<std::string> fehler = Zusammensetzen(auftrag, s);
    Streuungseinstellung einstellung;
    if (auftrag.Streuung)
        StreuungLesen(*auftrag.Streuung, einstellung, fehler);
    if (!fehler.empty()) {
        for (const std::string &f : fehler)
            Melden(f);
        return 2;
    }

    Abendverlauf v;
    std::optional<Streuungsergebnis> band;
    try {
        v = AbendBerechnen(s);
        if (auftrag.Streuung)
            band = StreuungBerechnen(s, einstellung);
    } catch (const Fehler &f) {
        const std::string meldung = MeldungsText(f.what());
        Melden(meldung);
        if (auftrag.Form == Ausgabeform::Json)
            std::fputs(JsonFehler(meldung).c_str(), stdout);
        std::fflush(stdout);
        return 1;
    }

    std::string text;
    switch (auftrag.Form) {
    case Ausgabeform::Text:
        text = AbendText(s, v) + (band ? StreuungText(s, einstellung, v, *band) : std::string());
        break;
    case Ausgabeform::Json:
        text = band ? StreuungJson(s, einstellung, v, *band) : AbendJson(s, v);
        break;
    case Ausgabeform::Csv:
        text = band ? StreuungCsv(*band) : AbendCsv(v);
        break;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    int ergebnis = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Melden("Die Ausgabe konnte nicht geschrieben werden.");
        ergebnis = 1;
    }
    if (auftrag.Werkstatt->Speichern) {
        if (const std::string meldung = SzenarioSpeichern(s, *auftrag.Werkstatt->Speichern); !meldung.empty()) {
            Melden(meldung);
            ergebnis = 1;
        }
    }
    return ergebnis;
}

} // namespace pegel
