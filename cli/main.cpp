#include "cli/Ausgabe.h"
#include "cli/Befehlszeile.h"
#include "cli/Fensternachbildung.h"
#include "cli/PlotLader.h"
#include "model/Auswertung.h"
#include "model/Fehler.h"
#include "output/DatenDatei.h"

#include <cstdio>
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

std::string OhneRaender(std::string_view text)
{
    while (text.starts_with(' '))
        text.remove_prefix(1);
    while (text.ends_with(' '))
        text.remove_suffix(1);
    return std::string(text);
}

std::string Plotten(const Auftrag &auftrag, const Fensternachbildung &f)
{
    const Modellzustand &z = f.Modell();
    const Auswertung a = Auswerten(z);
    const std::string titel = "Blutalkoholverlauf: " + std::to_string(z.Gewicht) + " kg, "
        + (z.Maennlich ? "männlich" : "weiblich") + ", " + std::to_string(z.Alkoholmenge) + " g Alkohol in "
        + std::to_string(z.Trinkdauer) + " Min., Resorbtionsdefizit " + std::to_string(z.Resorbtionsdefizit) + " %";
    const std::string ende = "Trinkende " + OhneRaender(f.LTEnde()) + " h: " + OhneRaender(f.LPEnde()) + " ‰";
    const std::string maximum = "Maximum " + OhneRaender(f.LTmax()) + " h: " + OhneRaender(f.LPmax()) + " ‰";

    PegelPlotAuftrag p {};
    p.Version = PegelPlotVersion;
    p.Datei = auftrag.Plot->c_str();
    p.Svg = auftrag.PlotFormat == Bildformat::Svg;
    p.Breite = auftrag.PlotBreite;
    p.Hoehe = auftrag.PlotHoehe;
    p.Promille = z.PromilleVerlauf.data();
    p.AnzahlWerte = AnzahlWerte;
    p.Titel = titel.c_str();
    p.HatEnde = a.PEnde.has_value();
    p.EndeStunden = a.TEnde / 60.0;
    p.EndePromille = a.PEnde.value_or(0.0);
    p.EndeText = ende.c_str();
    p.MaxStunden = a.Tmax / 60.0;
    p.MaxPromille = a.Pmax;
    p.MaxText = maximum.c_str();
    return PlotZeichnen(p);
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
    Fensternachbildung fenster;
    if (auftrag.Voreinstellung)
        fenster.AufgabeDruecken(*auftrag.Voreinstellung);
    const std::string gesperrt
        = auftrag.Voreinstellung ? " ist nach „" + Beschriftung(*auftrag.Voreinstellung) + "“ gesperrt." : "";
    if (auftrag.GeschlechtWahl && !fenster.GeschlechtWaehlen(*auftrag.GeschlechtWahl)) {
        Melden("Die Auswahl „" + Beschriftung(*auftrag.GeschlechtWahl) + "“" + gesperrt);
        return 2;
    }
    if (auftrag.MagenWahl && !fenster.MagenWaehlen(*auftrag.MagenWahl)) {
        Melden("Die Auswahl „" + Beschriftung(*auftrag.MagenWahl) + "“" + gesperrt);
        return 2;
    }
    fenster.Edit1Setzen(auftrag.Trinkdauer);
    fenster.Edit2Setzen(auftrag.Alkoholmenge);
    fenster.Edit3Setzen(auftrag.Gewicht);

    try {
        fenster.BerechnenClick();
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
        Schreiben(stdout, TextAusgabe(fenster));
        break;
    case Ausgabeform::Json:
        Schreiben(stdout, JsonAusgabe(fenster));
        break;
    case Ausgabeform::Csv:
        Schreiben(stdout, CsvAusgabe(fenster.Modell()));
        break;
    }
    int ergebnis = AusgabeAbschliessen() ? 0 : 1;

    if (auftrag.Datei) {
        const Modellzustand &z = fenster.Modell();
        try {
            if (!DatenDateiSchreiben(z.DatenDateiName, z.MagenVerlauf, z.BlutVerlauf, z.PromilleVerlauf)) {
                Melden(Texte::DatenDateiNichtErzeugt);
                ergebnis = 1;
            }
        } catch (const Fehler &fehler) {
            Melden(MeldungsText(fehler.what()));
            ergebnis = 1;
        }
    }

    if (auftrag.Plot) {
        if (const std::string fehler = Plotten(auftrag, fenster); !fehler.empty()) {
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
    return pegel::Ausfuehren(argc, argv);
}
