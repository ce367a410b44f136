#include "cli/Ausgabe.h"
#include "cli/Befehlszeile.h"
#include "cli/PlotLader.h"
#include "form/Formular.h"
#include "model/Fehler.h"
#include "output/Ausgabedatei.h"
#include "output/DatenDatei.h"
#include "verlauf/SvgSchreiber.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace pegel {
namespace {

void Schreiben(std::FILE *ziel, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), ziel);
}

void Melden(std::string_view text)
{
    Schreiben(stderr, text);
    Schreiben(stderr, "\n");
}

// False, with a message, when standard output could not take everything (a full disk, a closed pipe).
bool AusgabeAbschliessen()
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    Melden("Die Ausgabe konnte nicht geschrieben werden.");
    return false;
}

// The chart window's picture of the last calculation, from the same scene: an SVG written here,
// without Qt; a PNG drawn by the module that the chart window's renderer is built into.
std::string Plotten(const Auftrag &auftrag, const Formular &f)
{
    Szenenauftrag s;
    s.Kurven.push_back({ f.LetzteRechnung(), 0, false });
    s.Breite = auftrag.PlotBreite;
    s.Hoehe = auftrag.PlotHoehe;
    const bool svg = auftrag.PlotFormat == Bildformat::Svg;
    s.Art = svg ? Aufloesung::Voll : Aufloesung::Bildpunkte;
    const Szene szene = SzeneAnordnen(s);
    if (svg)
        return AusgabedateiSchreibenMitMeldung("Das Bild", *auftrag.Plot, SzeneAlsSvg(szene));

    PegelPlotAuftrag p {};
    p.Version = PegelPlotVersion;
    p.Szene = &szene;
    p.Breite = auftrag.PlotBreite;
    p.Hoehe = auftrag.PlotHoehe;
    return PlotErzeugen(p, *auftrag.Plot);
}

int Ausfuehren(int argc, const char *const *argv)
{
    Auftrag auftrag;
    try {
        auftrag = BefehlszeileLesen(argc, argv);
    } catch (const Aufruffehler &fehler) {
        Melden(fehler.what());
        Melden("Hilfe: pegelrechner-cli --hilfe");
        return 2;
    }
    if (auftrag.Hilfe) {
        Schreiben(stdout, Hilfetext());
        return AusgabeAbschliessen() ? 0 : 1;
    }

    // The order in which a person would work through a freshly started window.
    Formular form;
    form.FormCreate();
    if (auftrag.Voreinstellung)
        form.AufgabeClick(*auftrag.Voreinstellung);
    const std::string gesperrt = auftrag.Voreinstellung
        ? " ist nach „" + std::string(Angaben(*auftrag.Voreinstellung).Beschriftung) + "“ gesperrt."
        : "";
    for (const std::optional<Option> &wahl : { auftrag.GeschlechtWahl, auftrag.MagenWahl }) {
        if (wahl && !form.OptionKlicken(*wahl)) {
            Melden("Die Auswahl „" + std::string(Angaben(*wahl).Beschriftung) + "“" + gesperrt);
            return 2;
        }
    }
    form.EingabeSetzen(Eingabe::Edit1, auftrag.Trinkdauer);
    form.EingabeSetzen(Eingabe::Edit2, auftrag.Alkoholmenge);
    try {
        form.EingabeSetzen(Eingabe::Edit3, auftrag.Gewicht);
    } catch (const Fehler &) {
        // The weight is set in one change, as a paste would; the window would show a failure of
        // its live update in a box of its own. "Berechnen" reads the same text again and reports
        // its own outcome.
    }

    try {
        form.BerechnenClick();
    } catch (const Fehler &fehler) {
        const std::string meldung = MeldungsText(fehler.what());
        Melden(meldung);
        if (auftrag.Form == Ausgabeform::Json)
            Schreiben(stdout, JsonFehler(meldung));
        std::fflush(stdout);
        return 1;
    }

    switch (auftrag.Form) {
    case Ausgabeform::Text:
        Schreiben(stdout, TextAusgabe(form));
        break;
    case Ausgabeform::Json:
        Schreiben(stdout, JsonAusgabe(form));
        break;
    case Ausgabeform::Csv:
        Schreiben(stdout, CsvAusgabe(form.Zustand()));
        break;
    }
    int ergebnis = AusgabeAbschliessen() ? 0 : 1;

    if (auftrag.Datei) {
        try {
            if (!form.DatenDateiClick()) {
                Melden(Texte::DatenDateiNichtErzeugt);
                ergebnis = 1;
            }
        } catch (const Fehler &fehler) {
            Melden(MeldungsText(fehler.what()));
            ergebnis = 1;
        }
    }

    if (auftrag.Plot) {
        if (const std::string fehler = Plotten(auftrag, form); !fehler.empty()) {
            Melden(fehler);
            ergebnis = 1;
        }
    }
    return ergebnis;
}

} // namespace
} // namespace pegel

int main(int argc, char **argv)
{
    pegel::SchreibsignaleIgnorieren();
    return pegel::Ausfuehren(argc, argv);
}
