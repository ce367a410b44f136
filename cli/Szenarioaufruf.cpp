/*
 * Composes a scenario from file and options, computes what is asked for and delivers the result as
 * text, JSON or CSV, with the saved scenario and chart as extras. Zusammensetzen gathers the input
 * errors, so that one run can name several of them; the calculations begin once there are none.
 * SzenarioAusfuehren then takes one of three ways, key figures, fit or evening course with
 * optional band, and each ends in Ausgeben. MitDateienAusgeben fixes the order of result, files
 * and failures, and keeps it reachable through Offen, because the drawing module may end the
 * program in the middle of a picture.
 */
#include "cli/Szenarioaufruf.h"

#include "cli/Ausgabe.h"
#include "cli/Laboraufruf.h"
#include "cli/PlotLader.h"
#include "model/Fehler.h"
#include "system/Terminal.h"
#include "werkstatt/Abendausgabe.h"
#include "werkstatt/Abendlauf.h"
#include "werkstatt/Anpassung.h"
#include "werkstatt/Anpassungsausgabe.h"
#include "werkstatt/Eingabe.h"
#include "werkstatt/Laborausgabe.h"
#include "werkstatt/Messwerte.h"
#include "werkstatt/Streuungsausgabe.h"
#include "werkstatt/Szenariodatei.h"
#include "werkstatt/Werkstatt.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace pegel {

namespace {

void Melden(std::string_view text)
{
    TerminalZeile(stderr, text);
}

std::string Konstantenliste()
{
    std::string s;
    // Builds "name (symbol), name (symbol)" from the table, so the error text follows when a
    // constant is added there.
    for (const Konstantenangabe &a : Konstantenangaben)
        s += (s.empty() ? "" : ", ") + std::string(a.Name) + " (" + std::string(a.Kurzname) + ")";
    return s;
}

// "--anpassen ka,abbau=6:14": each constant by its name or symbol, with bounds in the unit of its option
// (the stomach's rate in 1/h), either side of the colon may be empty.
void FreieLesen(const std::string &liste, std::vector<FreieKonstante> &frei, std::vector<std::string> &fehler)
{
    std::string_view rest = liste;
    // The body runs at least once and again after each comma, so an empty list or a trailing comma
    // also yields an entry, with an empty name that is looked up like the others.
    while (true) {
        const std::size_t komma = rest.find(',');
        const std::string_view eintrag = rest.substr(0, komma);
        const std::size_t gleich = eintrag.find('=');
        // Without "=", gleich is npos and substr takes the whole entry as the name.
        const std::string_view name = eintrag.substr(0, gleich);
        const std::optional<Konstantenart> art = KonstantenartLesen(name);
        if (!art) {
            fehler.push_back("--anpassen: „" + std::string(name)
                + "“ ist keine Konstante, die sich anpassen lässt; "
                  "erlaubt: "
                + Konstantenliste() + ".");
        } else {
            // Both bounds start out unset; a bare name such as "ka" stays that way.
            FreieKonstante f { *art, {}, {} };
            if (gleich != std::string_view::npos) {
                const std::string_view grenzen = eintrag.substr(gleich + 1);
                const std::size_t doppelpunkt = grenzen.find(':');
                const bool ka = *art == Konstantenart::Magenentleerung;
                // The stomach's rate is entered in 1/h but kept per minute, so it needs the hourly
                // field rule and the division below: a bound of 1.2 is stored as 0.02. Other
                // constants keep the unit of their field.
                const Feldregel &regel = ka ? Felder::ResorbtionsrateProStunde : *Angabe(*art).Regel;
                const auto grenze = [&](std::string_view text, std::optional<double> &ziel) {
                    // An empty side is no error and leaves its bound unset: "abbau=:14" sets the
                    // upper one alone.
                    if (text.empty())
                        return;
                    // The commas separate the constants: the dot is the decimal point.
                    const Gelesen<double> g = ZahlLesen(regel, text, true);
                    if (g.Wert)
                        ziel = ka ? *g.Wert / 60 : *g.Wert;
                    else
                        fehler.push_back(
                            "--anpassen " + std::string(eintrag) + ": " + Feldmeldung(regel.Name, g.Meldung));
                };
                if (doppelpunkt == std::string_view::npos) {
                    fehler.push_back("--anpassen " + std::string(eintrag)
                        + ": Grenzen werden als NAME=UNTEN:OBEN angegeben, etwa abbau=6:14.");
                } else {
                    grenze(grenzen.substr(0, doppelpunkt), f.Untergrenze);
                    grenze(grenzen.substr(doppelpunkt + 1), f.Obergrenze);
                }
            }
            // Added even if a bound was refused; the message in fehler keeps the caller from
            // computing with it.
            frei.push_back(f);
        }
        if (komma == std::string_view::npos)
            return;
        rest.remove_prefix(komma + 1);
    }
}

// The band's settings from their options, each text by its field's rule.
void StreuungLesen(const Streuungsauftrag &a, Streuungseinstellung &e, std::vector<std::string> &fehler)
{
    // The setter runs on a readable value alone, so after an error, as with an absent option, e
    // keeps what the file or the default put there.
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
        // The option's name for the message is built from the same table index that selects the
        // field rule and the target. The capture i = i makes a plain copy, since a structured
        // binding could not be captured directly before C++20.
        const std::string option = "--streuung-" + std::string(Streuungstabelle[i].Kurzname);
        zahl(option, text, StreufeldFuer(i), [&, i = i](double v) { e.Streuung[i] = StreuungAusFeld(i, v); });
    }
}

// Every option's text is read by its field's rule; every unusable one is named, and nothing is
// computed from the others.
std::vector<std::string> Zusammensetzen(
    const Auftrag &auftrag, Szenario &s, std::vector<FreieKonstante> &frei, Werkstattzusatz &zusatz)
{
    const Szenarioauftrag &w = *auftrag.Werkstatt;
    std::vector<std::string> fehler;
    if (w.Datei) {
        Szenariolesung l = SzenarioOeffnen(*w.Datei);
        // Without the file there is nothing for the options to modify, so its message is returned
        // alone.
        if (!l.Wert)
            return { l.Meldung };
        s = std::move(*l.Wert);
        zusatz = l.Zusatz;
    } else {
        s = Szenario {};
    }
    // The order decides who wins: file or defaults first, then the preset, the sex and last the
    // single values. Moving the preset further down would let it overwrite what the user set
    // explicitly.
    if (auftrag.Voreinstellung)
        WieAufgabe(s, *auftrag.Voreinstellung);
    if (auftrag.GeschlechtWahl)
        GeschlechtSetzen(s, *auftrag.GeschlechtWahl == Option::TRBmaennlich);

    // Absent options leave the scenario's value untouched; unreadable ones add a message under the
    // field's name and change nothing either.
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
    // Half-life and hourly rate write the same constant, the rate last. The model holds it per
    // minute: 1.2 per hour becomes 0.02.
    zahl(w.Halbwertszeit, Felder::Halbwertszeit, [&](double v) { m.Resorbtionsrate = RateAusHalbwertszeit(v); });
    zahl(w.Resorbtionsrate, Felder::ResorbtionsrateProStunde, [&](double v) { m.Resorbtionsrate = v / 60; });
    zahl(w.Abbau, Felder::Abbau, [&](double v) { m.AbbauGrammProStunde = v; });
    if (w.AbbauGewichtsabhaengig)
        m.MyGewichtsabhaengig = *w.AbbauGewichtsabhaengig;
    zahl(w.Bezugsgewicht, Felder::Bezugsgewicht, [&](double v) { m.Bezugsgewicht = v; });
    zahl(w.Michaeliskonstante, Felder::Michaeliskonstante, [&](double v) { m.Michaeliskonstante = v; });
    zahl(w.Fluessigkeitsfaktor, Felder::Fluessigkeitsfaktor, [&](double v) { m.Fluessigkeitsfaktor = v; });
    zahl(w.Resorbtionsdefizit, Felder::Resorbtionsdefizit, [&](double v) { m.Resorbtionsdefizit = v; });
    // Read only when the user gave a weight; otherwise the one from the file or preset stays.
    if (auftrag.GewichtAngegeben)
        zahl(auftrag.Gewicht, Felder::Gewicht, [&](double v) { s.Gewicht = v; });
    if (w.Name) {
        s.Name = *w.Name;
        std::size_t zeichen = 0;
        // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
        // skipped, so "Jörg" has five bytes but counts as four.
        for (char c : s.Name)
            zeichen += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        if (std::string grund = ZuViele(zeichen, Grenzen::NameZeichen, "Zeichen"); !grund.empty())
            fehler.push_back("--name " + grund);
    }
    // Drinks from the options are added to those of the file, they do not replace them.
    for (std::size_t i = 0; i < w.Getraenke.size(); ++i) {
        const Gelesen<Getraenk> g = GetraenkLesen(w.Getraenke[i]);
        if (g.Wert)
            s.Getraenke.push_back(*g.Wert);
        else
            fehler.push_back("--getraenk " + MitteGekuerzt(w.Getraenke[i], 30) + ": " + g.Meldung);
    }
    // Checked on the sum of both sources, since a file within the limit can exceed it together
    // with --getraenk.
    if (std::string grund = ZuViele(s.Getraenke.size(), Grenzen::Getraenke, "Getränke"); !grund.empty())
        fehler.push_back(
            "Das Szenario (" + std::string(w.Datei ? "die Datei und --getraenk" : "--getraenk") + ") " + grund);
    if (w.Messwerte) {
        // Blood is the default. An unknown word clears the choice, and the file of measured values
        // is then not opened, as its numbers could not be interpreted.
        std::optional<Messart> art = Messart::Blut;
        if (w.Messart) {
            art.reset();
            for (Messart a : { Messart::Blut, Messart::Serum, Messart::Atem })
                if (*w.Messart == MessartName(a))
                    art = a;
            if (!art)
                fehler.push_back("Unbekannter Wert „" + *w.Messart + "“ für --messart (erlaubt: blut, serum, atem).");
        }
        if (art) {
            const Messwertlesung l = MesswerteOeffnen(*w.Messwerte, *art);
            fehler.insert(fehler.end(), l.Fehler.begin(), l.Fehler.end());
            // An empty file gets its own message only if reading reported nothing, so the same
            // cause is not named twice.
            if (l.Fehler.empty() && l.Werte.empty())
                fehler.push_back("Die Datei „" + *w.Messwerte + "“ enthält keine Messwerte.");
            // Unlike the drinks, the measured values replace those from the scenario file.
            s.Messwerte = l.Werte;
        }
    }
    if (w.Anpassen)
        FreieLesen(*w.Anpassen, frei, fehler);
    // The scenario is checked as a whole only when its parts were readable; otherwise a mistyped
    // drink would also be reported as a missing one.
    if (fehler.empty()) {
        if (s.Getraenke.empty())
            fehler.push_back("Das Szenario hat kein Getränk: mindestens ein --getraenk BEGINN/DAUER/MENGE.");
        else if (std::string grund = SzenarioPruefen(s); !grund.empty())
            fehler.push_back(grund);
    }
    return fehler;
}

// What the file holds besides the scenario and this run does not compute: said in a line each, so
// that nobody takes the output for the file's band or back-calculation.
void ZusatzHinweise(const Auftrag &auftrag, const Werkstattzusatz &zusatz)
{
    if (zusatz.Band && !auftrag.Streuung)
        Melden("Hinweis: Die Datei enthält Einstellungen für das Band der Streuung; gerechnet wird es nur mit "
               "--streuung, dann mit diesen Einstellungen.");
    if (const std::optional<Rueckrechnungsfall> &f = zusatz.Rueckrechnung)
        Melden("Hinweis: Die Rückrechnung der Datei (Blutprobe " + Uhrzeit(f->Probe) + ", Tat " + Uhrzeit(f->Tat)
            + ") rechnet pegelrechner-cli nicht; "
            + (auftrag.Rueckrechnung ? "es gelten --rueckrechnung und --tat."
                                     : "dafür --rueckrechnung UHRZEIT/WERT --tat UHRZEIT angeben."));
}

// While the files are written: their failures so far, and with --json the result that is printed
// after them.
struct OffeneAusgabe {
    bool Json;
    // Text and Fehler are borrowed from MitDateienAusgeben and its caller, so the object must not
    // outlive that call.
    const std::string *Text;
    std::vector<std::string> *Fehler;
    std::size_t Gemeldet = 0; // the failures already on standard error

    void Melden()
    {
        // Continues after the last failure reported, so a second call does not repeat lines.
        for (; Gemeldet < Fehler->size(); ++Gemeldet)
            pegel::Melden((*Fehler)[Gemeldet]);
    }
};
// Set while the files are written. The callback for an aborted drawing is a plain function pointer
// without room for context, so ZeichnenAbgebrochen finds the pending output here.
OffeneAusgabe *Offen = nullptr;

void Schreiben(const std::string &text, int &ergebnis)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Flushing now brings a full disk or closed pipe to light while the exit code can still
    // change. On success ergebnis is left as it was.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Melden("Die Ausgabe konnte nicht geschrieben werden.");
        ergebnis = 1;
    }
}

// Serves as PlotEnde: Qt has given up inside the drawing module and control must not go back
// there. It therefore finishes what MitDateienAusgeben would have done after the files, then ends
// the program with 1.
[[noreturn]] void ZeichnenAbgebrochen(const std::string &meldung)
{
    if (!Offen) {
        Melden(meldung);
    } else {
        // Joins the failures collected so far, so that an earlier one from --speichern is printed
        // too and also reaches the JSON.
        Offen->Fehler->push_back(meldung);
        Offen->Melden();
        // JSON is held back until the files are done and would be lost here; plain text was
        // already printed before the drawing began.
        if (Offen->Json) {
            const std::string text = JsonMitFehlern(*Offen->Text, *Offen->Fehler);
            std::fwrite(text.data(), 1, text.size(), stdout);
        }
    }
    // _Exit runs no destructors or exit handlers and need not flush the streams, so both are
    // flushed by hand.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

// Prints the text, writes the scenario where --speichern asks for it and draws the chart where --plot
// does.
int Ausgeben(const Auftrag &auftrag, const Szenario &s, const Werkstattzusatz &zusatz, const std::string &text,
    const Abendverlauf *v = nullptr, const Streuungsergebnis *band = nullptr)
{
    return MitDateienAusgeben(auftrag, text, [&](std::vector<std::string> &fehler) {
        // Saving comes before drawing, because an aborted drawing ends the program and the
        // scenario would then not be written.
        if (auftrag.Werkstatt->Speichern) {
            if (std::string meldung = SzenarioSpeichern(s, *auftrag.Werkstatt->Speichern, zusatz); !meldung.empty())
                fehler.push_back(std::move(meldung));
        }
        if (auftrag.Plot) {
            std::string meldung;
            try {
                Abendverlauf eigener;
                // Key figures and fit pass no course, so it is computed here if a picture is
                // wanted; after a fit, s already holds the fitted constants. The local object must
                // live until AbendPlotten returns, as v points to it.
                if (!v) {
                    eigener = AbendBerechnen(s);
                    v = &eigener;
                }
                Abendszenenauftrag a;
                // The unfavourable case is part of the band's output, so it is drawn with it.
                if (band) {
                    a.Band = std::make_shared<const Streuungsergebnis>(*band);
                    a.Ungunstig = true;
                }
                meldung = AbendPlotten(auftrag, s, *v, std::move(a));
            } catch (const Fehler &f) {
                // The result itself stands; the failed calculation counts as a failure of the
                // picture.
                meldung = RechenfehlerText(s, f.what());
            }
            if (!meldung.empty())
                fehler.push_back(std::move(meldung));
        }
    });
}

} // namespace

// Fills in curves, measured values, size and resolution, overwriting what the caller put there.
// Band, bracket and offence pass through as given. Returns an empty text on success, otherwise the
// message.
std::string AbendPlotten(const Auftrag &auftrag, const Szenario &s, const Abendverlauf &v, Abendszenenauftrag a)
{
    a.Kurven = { AbendkurveBilden(s, std::make_shared<const Abendverlauf>(v)) };
    a.Messwerte = s.Messwerte;
    a.Modellwerte.clear();
    // Gives the model's value at the measured points, in the order MesspunkteBerechnen returns
    // them.
    if (!s.Messwerte.empty())
        for (const Messpunkt &p : MesspunkteBerechnen(s))
            a.Modellwerte.push_back(p.Modell);
    a.Breite = auftrag.PlotBreite;
    a.Hoehe = auftrag.PlotHoehe;
    const bool svg = auftrag.PlotFormat == Bildformat::Svg;
    a.Art = svg ? Aufloesung::Voll : Aufloesung::Bildpunkte;
    return SzeneSchreiben(AbendszeneAnordnen(a), svg, *auftrag.Plot, ZeichnenAbgebrochen);
}

void SzenarioHinweiseMelden(const Auftrag &auftrag, const Szenario &s)
{
    // The hint concerns a woman under a preset that does not let the sex be chosen.
    if (auftrag.Voreinstellung && !s.Maennlich && !Angaben(*auftrag.Voreinstellung).GeschlechtWaehlbar)
        Melden(VoreinstellungHinweis(*auftrag.Voreinstellung, s.Maennlich));
    for (const std::string &frage : SzenarioFragen(s))
        Melden(frage + std::string(TagesfrageNachsatz));
}

// Text and CSV go out before the files, so they are there even if drawing ends the program. JSON
// waits, because the files' failures become part of it. The callback appends its failures to the
// vector; one is enough for exit code 1, even when the output itself succeeded.
int MitDateienAusgeben(
    const Auftrag &auftrag, const std::string &text, const std::function<void(std::vector<std::string> &)> &dateien)
{
    const bool json = auftrag.Form == Ausgabeform::Json;
    int ergebnis = 0;
    if (!json)
        Schreiben(text, ergebnis);
    std::vector<std::string> fehler;
    OffeneAusgabe offen { json, &text, &fehler };
    // Open for exactly the time of the callback: offen is a local object, and the pointer must not
    // remain after it.
    Offen = &offen;
    dateien(fehler);
    Offen = nullptr;
    offen.Melden();
    if (json)
        Schreiben(JsonMitFehlern(text, fehler), ergebnis);
    return fehler.empty() ? ergebnis : 1;
}

// For callers that need the scenario alone: constants to fit and the file's extras are read but
// not handed on. The hints appear only if composing succeeded.
std::vector<std::string> SzenarioZusammensetzen(const Auftrag &auftrag, Szenario &s)
{
    std::vector<FreieKonstante> frei;
    Werkstattzusatz zusatz;
    std::vector<std::string> fehler = Zusammensetzen(auftrag, s, frei, zusatz);
    if (fehler.empty())
        ZusatzHinweise(auftrag, zusatz);
    return fehler;
}

int SzenarioAusfuehren(const Auftrag &auftrag)
{
    Szenario s;
    std::vector<FreieKonstante> frei;
    // What the file had besides the scenario is kept when it is saved again; its band's settings are
    // where --streuung starts from, and the band then saved is the one computed.
    Werkstattzusatz zusatz;
    std::vector<std::string> fehler = Zusammensetzen(auftrag, s, frei, zusatz);
    // The fluid factor from body measures replaces the sex's, and the figures read the measured values.
    const Laborangaben labor = LaborLesen(*auftrag.Werkstatt, s, fehler);
    // Asked only when nothing else failed, since measured values may be missing just because their
    // file could not be read.
    if (auftrag.Werkstatt->Kennzahlen && fehler.empty() && s.Messwerte.empty())
        fehler.push_back("--kennzahlen verlangt Messwerte: --messwerte DATEI oder ein Szenario mit Messwerten.");
    Streuungseinstellung einstellung = zusatz.Band.value_or(Streuungseinstellung {});
    if (auftrag.Streuung) {
        StreuungLesen(*auftrag.Streuung, einstellung, fehler);
        zusatz.Band = einstellung;
    }
    if (auftrag.Streuung && auftrag.Werkstatt->Anpassen)
        fehler.push_back("--streuung und --anpassen schließen einander aus.");
    const bool json = auftrag.Form == Ausgabeform::Json;
    // Exit code 2 stands for unusable input; from here on, failed calculations return 1 through
    // scheitern.
    if (!fehler.empty())
        return Scheitern(fehler, json, 2);
    ZusatzHinweise(auftrag, zusatz);
    SzenarioHinweiseMelden(auftrag, s);
    const auto scheitern = [&](const std::string &meldung) { return Scheitern({ meldung }, json, 1); };

    std::string text;
    // Key figures are asked for first and return on their own, so neither the fit nor the evening
    // course below runs with them.
    if (auftrag.Werkstatt->Kennzahlen) {
        Kennzahlvergleich k;
        try {
            k = KennzahlenVergleichen(s, labor.Kennzahlen);
        } catch (const Fehler &f) {
            return scheitern(MeldungsText(f.what()));
        }
        const Flaechenregel regel = labor.Kennzahlen.Regel;
        switch (auftrag.Form) {
        case Ausgabeform::Text:
            text = KennzahlenText(s, k, regel);
            if (labor.Faktoren)
                text += "\n" + FaktorenText(s, *labor.Faktoren, labor.Formel);
            break;
        case Ausgabeform::Json:
            text = KennzahlenJson(s, k, regel, labor.Faktoren, labor.Formel);
            break;
        case Ausgabeform::Csv:
            text = KennzahlenCsv(k, auftrag.Csv);
            break;
        }
        return Ausgeben(auftrag, s, zusatz, text);
    }
    if (auftrag.Werkstatt->Anpassen) {
        // A refused fit leaves the scenario as it was, and nothing is written.
        const Anpassungsergebnis e = Anpassen(s, frei);
        if (!e.Wert)
            return scheitern(e.Meldung);
        // Must come before the output: text, saved scenario and chart are all to show the fitted
        // constants.
        Uebernehmen(s, *e.Wert);
        text = auftrag.Form == Ausgabeform::Json ? AnpassungJson(s, *e.Wert) : AnpassungText(*e.Wert);
        return Ausgeben(auftrag, s, zusatz, text);
    }

    Abendverlauf v;
    std::vector<Messpunkt> punkte;
    std::optional<Streuungsergebnis> band;
    // All calculations for the printed result happen before the first output, so a failure here
    // leaves no half result on standard output.
    try {
        v = AbendBerechnen(s);
        // Needed for the text's table alone; the chart computes its own points in AbendPlotten.
        if (auftrag.Form == Ausgabeform::Text && !s.Messwerte.empty())
            punkte = MesspunkteBerechnen(s);
        if (auftrag.Streuung)
            band = StreuungBerechnen(s, einstellung);
    } catch (const Fehler &f) {
        return scheitern(RechenfehlerText(s, f.what()));
    }

    switch (auftrag.Form) {
    case Ausgabeform::Text:
        text = AbendText(s, v);
        if (!punkte.empty())
            text += "\nMesswerte\n" + MesspunkteText(punkte);
        if (band)
            text += StreuungText(s, einstellung, v, *band);
        if (labor.Faktoren)
            text += "\n" + FaktorenText(s, *labor.Faktoren, labor.Formel);
        break;
    case Ausgabeform::Json:
        if (band)
            text = StreuungJson(s, einstellung, v, *band);
        else
            text = labor.Faktoren ? AbendJsonMitFaktoren(s, v, *labor.Faktoren, labor.Formel) : AbendJson(s, v);
        break;
    case Ausgabeform::Csv:
        // A CSV output is one table, either the band's or the course's.
        text = band ? StreuungCsv(*band, auftrag.Csv) : AbendCsv(v, auftrag.Csv);
        break;
    }
    // The course is handed on so that the picture shows the one in the text without a second
    // calculation; a null band means a chart without it.
    return Ausgeben(auftrag, s, zusatz, text, &v, band ? &*band : nullptr);
}

} // namespace pegel
