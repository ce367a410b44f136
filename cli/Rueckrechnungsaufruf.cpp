/*
 * Runs a back-calculation from command-line texts to printed result. FallLesen turns the option
 * texts into a case, and a scenario, if given, is composed by SzenarioZusammensetzen and can
 * supply the end of drinking. Unusable input stops the run before anything is computed; after that
 * come the questions about the times, the calculation by the rules and, with a scenario, the
 * model's course. MitDateienAusgeben then prints the text and calls back to draw the chart, so a
 * failed picture does not cost the user the figures.
 */
#include "cli/Rueckrechnungsaufruf.h"

#include "cli/Ausgabe.h"
#include "cli/Szenarioaufruf.h"
#include "model/Fehler.h"
#include "system/Terminal.h"
#include "werkstatt/Abendlauf.h"
#include "werkstatt/Eingabe.h"
#include "werkstatt/Rueckrechnungsausgabe.h"
#include "werkstatt/Werkstatt.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace pegel {

namespace {

// The case from its texts; every text that cannot be used is named, and then nothing is computed.
std::vector<std::string> FallLesen(const Rueckrechnungsauftrag &a, Rueckrechnungsfall &fall)
{
    std::vector<std::string> fehler;
    const auto uhrzeit = [&](std::string_view option, const std::string &text, std::int32_t &ziel) {
        const Gelesen<std::int32_t> g = UhrzeitLesen(text);
        if (g.Wert)
            ziel = *g.Wert;
        else
            fehler.push_back(Feldmeldung(option, g.Meldung));
    };
    fall.Art = a.Art;
    // The first slash separates time and value: "02:00+1/0,90" gives the time "02:00+1" and the
    // value "0,90". Without a slash neither part is read, and one message covers both.
    const std::size_t strich = a.Probe.find('/');
    if (strich == std::string::npos) {
        fehler.push_back(
            "--rueckrechnung " + a.Probe + ": die Blutprobe wird als UHRZEIT/WERT angegeben, etwa 02:00+1/0,90.");
    } else {
        uhrzeit("--rueckrechnung, Uhrzeit der Probe", a.Probe.substr(0, strich), fall.Probe);
        const Feldregel &regel = a.Art == Probenart::Serum ? Rueckfelder::Serum : Rueckfelder::Vollblut;
        const Gelesen<double> g = ZahlLesen(regel, std::string_view(a.Probe).substr(strich + 1));
        if (g.Wert)
            fall.Messwert = *g.Wert;
        else
            fehler.push_back(Feldmeldung(regel.Name, g.Meldung));
    }
    uhrzeit("--tat", a.Tat, fall.Tat);
    // Left out, the end of drinking is no error here: RueckrechnungAusfuehren fills it in from the
    // scenario, if there is one.
    if (!a.Trinkende.empty())
        uhrzeit("--trinkende", a.Trinkende, fall.Trinkende);
    return fehler;
}

// The questions about the times, each after the option it is about; a time more than 12 hours too
// early is mostly refused by the rules anyway, and the question says why.
void RueckfragenMelden(const Rueckrechnungsauftrag &a, const Rueckrechnungsfall &fall, const Szenario &s)
{
    // Stays empty when there are no drinks; value_or lets the first drink be compared with itself.
    std::optional<std::int32_t> ersterBeginn;
    for (const Getraenk &g : s.Getraenke)
        ersterBeginn = std::min(ersterBeginn.value_or(g.Beginn), g.Beginn);
    const auto fragen = RueckFragen(fall.Probe, fall.Tat, fall.Trinkende, !a.Trinkende.empty(), ersterBeginn);
    // Indexed like the questions from RueckFragen, so both must keep the same order; position 1
    // has no option text.
    constexpr std::array<const char *, AnzahlRueckfelder> Optionen { "--rueckrechnung, Uhrzeit der Probe", "", "--tat",
        "--trinkende" };
    for (std::size_t i = 0; i < fragen.size(); ++i)
        if (fragen[i])
            TerminalZeile(stderr,
                std::string(Optionen[i]) + " "
                    + Uhrzeit(i == 0 ? fall.Probe
                            : i == 2 ? fall.Tat
                                     : fall.Trinkende)
                    + ": " + fragen[i]->Text + std::string(TagesfrageNachsatz));
}

} // namespace

int RueckrechnungAusfuehren(const Auftrag &auftrag)
{
    const bool json = auftrag.Form == Ausgabeform::Json;
    Rueckrechnungsfall fall;
    std::vector<std::string> fehler = FallLesen(*auftrag.Rueckrechnung, fall);
    Szenario s;
    if (auftrag.Werkstatt) {
        const std::vector<std::string> f = SzenarioZusammensetzen(auftrag, s);
        fehler.insert(fehler.end(), f.begin(), f.end());
        // An end given with --trinkende wins over the scenario's last one, and a scenario with
        // errors is not asked for it.
        if (f.empty() && auftrag.Rueckrechnung->Trinkende.empty())
            fall.Trinkende = LetztesTrinkende(s);
    }
    if (!fehler.empty())
        return Scheitern(fehler, json, 2);
    if (auftrag.Werkstatt)
        SzenarioHinweiseMelden(auftrag, s);
    RueckfragenMelden(*auftrag.Rueckrechnung, fall, s);
    const Rueckrechnungsergebnis e = Rueckrechnen(fall);
    // A refusal by the rules ends the run before the scenario is simulated.
    if (!e.Wert)
        return Scheitern({ e.Meldung }, json, 1);
    std::optional<Rueckrechnungsmodell> modell;
    if (auftrag.Werkstatt) {
        try {
            modell = RueckrechnungsmodellBerechnen(s, fall);
        } catch (const Fehler &f) {
            return Scheitern({ MeldungsText(f.what()) }, json, 1);
        }
    }

    const std::string text
        = json ? RueckrechnungJson(fall, *e.Wert, modell) : FuerTerminal(RueckrechnungText(fall, *e.Wert, modell));
    // The scenario's evening with the rules' bracket at the offence beside its course.
    return MitDateienAusgeben(auftrag, text, [&](std::vector<std::string> &dateifehler) {
        if (!auftrag.Plot)
            return;
        Abendszenenauftrag a;
        // Bracket and offence are set here because AbendPlotten fills in the curves, measured
        // values, size and resolution but leaves these two alone.
        a.Klammer = *e.Wert;
        a.Tat = fall.Tat;
        std::string meldung;
        try {
            meldung = AbendPlotten(auftrag, s, AbendBerechnen(s), std::move(a));
        } catch (const Fehler &f) {
            // With text output the result is already printed by now, so a failed calculation for
            // the picture is reported as a file error and turns the exit code to 1.
            meldung = MeldungsText(f.what());
        }
        if (!meldung.empty())
            dateifehler.push_back(std::move(meldung));
    });
}

} // namespace pegel
