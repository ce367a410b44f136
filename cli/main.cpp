#include "cli/Ausgabe.h"
#include "cli/Befehlszeile.h"
#include "cli/PlotLader.h"
#include "cli/Rueckrechnungsaufruf.h"
#include "cli/Szenarioaufruf.h"
#include "form/Formular.h"
#include "model/Fehler.h"
#include "output/Ausgabedatei.h"
#include "output/DatenDatei.h"
#include "system/Faeden.h"
#include "system/Terminal.h"
#include "verlauf/Szene.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace pegel {
namespace {

void Schreiben(std::FILE *ziel, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), ziel);
}

// Messages go to a terminal: in its character set. Standard output keeps UTF-8 for JSON and CSV.
void Melden(std::string_view text)
{
    TerminalZeile(stderr, text);
}

// Whether the command line asks for JSON, also when it cannot be followed: a value never begins
// with "--", so every "--json" is the option.
bool JsonVerlangt(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--json")
            return true;
    return false;
}

// With --json the result is printed after the files, so that it can name their failures; a
// failure that ends the program while it draws still prints it.
struct JsonAbschluss {
    const Formular *Form = nullptr;
    std::vector<std::string> Fehler;
};
JsonAbschluss *OffenesJson = nullptr;

std::string Zusammen(const std::vector<std::string> &meldungen)
{
    std::string s;
    for (const std::string &m : meldungen)
        s += (s.empty() ? "" : "\n") + m;
    return s;
}

[[noreturn]] void ZeichnenAbgebrochen(const std::string &meldung)
{
    Melden(meldung);
    if (OffenesJson) {
        OffenesJson->Fehler.push_back(meldung);
        Schreiben(stdout, JsonAusgabe(*OffenesJson->Form, Zusammen(OffenesJson->Fehler)));
    }
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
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
    return SzeneSchreiben(SzeneAnordnen(s), svg, *auftrag.Plot, ZeichnenAbgebrochen);
}

// The files the command line asks for; the messages of those that failed are added to `fehler`.
void DateienSchreiben(const Auftrag &auftrag, Formular &form, std::vector<std::string> &fehler)
{
    if (auftrag.Datei) {
        try {
            if (!form.DatenDateiClick()) {
                Melden(Texte::DatenDateiNichtErzeugt);
                fehler.emplace_back(Texte::DatenDateiNichtErzeugt);
            }
        } catch (const Fehler &f) {
            Melden(MeldungsText(f.what()));
            fehler.push_back(MeldungsText(f.what()));
        }
    }

    if (auftrag.Plot) {
        if (const std::string meldung = Plotten(auftrag, form); !meldung.empty()) {
            Melden(meldung);
            fehler.push_back(meldung);
        }
    }
}

int Ausfuehren(int argc, const char *const *argv)
{
    const bool json = JsonVerlangt(argc, argv);
    if (const std::string fehler = FadenzahlPruefen(); !fehler.empty())
        return Scheitern({ fehler }, json, 2);
    Auftrag auftrag;
    try {
        auftrag = BefehlszeileLesen(argc, argv);
    } catch (const Aufruffehler &fehler) {
        return Scheitern({ fehler.what() }, json, 2, "Hilfe: pegelrechner-cli --hilfe");
    }
    if (auftrag.Hilfe) {
        Schreiben(stdout, FuerTerminal(Hilfetext()));
        return AusgabeAbschliessen() ? 0 : 1;
    }
    if (auftrag.Rueckrechnung)
        return RueckrechnungAusfuehren(auftrag);
    if (auftrag.Werkstatt)
        return SzenarioAusfuehren(auftrag);

    // The order in which a person would work through a freshly started window. The form holds
    // three whole courses: on the heap, so that a small stack (ulimit -s) suffices.
    const auto formular = std::make_unique<Formular>();
    Formular &form = *formular;
    form.FormCreate();
    if (auftrag.Voreinstellung)
        form.AufgabeClick(*auftrag.Voreinstellung);
    const std::string gesperrt = auftrag.Voreinstellung
        ? " ist nach „" + std::string(Angaben(*auftrag.Voreinstellung).Beschriftung) + "“ gesperrt."
        : "";
    for (const std::optional<Option> &wahl : { auftrag.GeschlechtWahl, auftrag.MagenWahl }) {
        if (wahl && !form.OptionKlicken(*wahl))
            return Scheitern({ "Die Auswahl „" + std::string(Angaben(*wahl).Beschriftung) + "“" + gesperrt }, json, 2);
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
        return Scheitern({ MeldungsText(fehler.what()) }, auftrag.Form == Ausgabeform::Json, 1);
    }

    if (auftrag.Form == Ausgabeform::Json) {
        JsonAbschluss abschluss { &form, {} };
        OffenesJson = &abschluss;
        DateienSchreiben(auftrag, form, abschluss.Fehler);
        OffenesJson = nullptr;
        Schreiben(stdout, JsonAusgabe(form, Zusammen(abschluss.Fehler)));
        return AusgabeAbschliessen() && abschluss.Fehler.empty() ? 0 : 1;
    }

    switch (auftrag.Form) {
    case Ausgabeform::Text:
        Schreiben(stdout, FuerTerminal(TextAusgabe(form)));
        break;
    case Ausgabeform::Json:
        break;
    case Ausgabeform::Csv:
        Schreiben(stdout, CsvAusgabe(form.Zustand(), auftrag.Csv));
        break;
    }
    const bool ausgabeGeschrieben = AusgabeAbschliessen();
    std::vector<std::string> fehler;
    DateienSchreiben(auftrag, form, fehler);
    return ausgabeGeschrieben && fehler.empty() ? 0 : 1;
}

// Memory that runs out anywhere ends the run with one German line and exit code 1, never with the C++
// runtime's English text and a signal. On the program's own thread the failure unwinds first, which
// frees what the run held; on a helper thread it reaches std::terminate, where the texts made at the
// start are written without asking for memory.
const std::string ZuWenigSpeicherZeile = std::string(Texte::ZuWenigSpeicher) + ": die Rechnung bricht ab.";
std::string ZuWenigSpeicherFuerTerminal;
std::string ZuWenigSpeicherJson;
std::terminate_handler VorigerAbbruch = nullptr;

void Roh(int fd, const std::string &text)
{
    std::size_t geschrieben = 0;
    while (geschrieben < text.size()) {
        const ssize_t n = ::write(fd, text.data() + geschrieben, text.size() - geschrieben);
        if (n <= 0)
            return;
        geschrieben += static_cast<std::size_t>(n);
    }
}

[[noreturn]] void Abbruch()
{
    bool speicher = false;
    if (const std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::bad_alloc &) {
            speicher = true;
        } catch (...) { }
    }
    if (!speicher) {
        if (VorigerAbbruch)
            VorigerAbbruch();
        std::abort();
    }
    std::fflush(stdout);
    Roh(STDERR_FILENO, ZuWenigSpeicherFuerTerminal);
    Roh(STDOUT_FILENO, ZuWenigSpeicherJson);
    std::_Exit(1);
}

} // namespace
} // namespace pegel

int main(int argc, char **argv)
{
    using namespace pegel;
    SpeicherArenenBegrenzen();
    SchreibsignaleIgnorieren();
    const bool json = JsonVerlangt(argc, argv);
    ZuWenigSpeicherFuerTerminal = FuerTerminal(ZuWenigSpeicherZeile) + "\n";
    if (json)
        ZuWenigSpeicherJson = JsonFehler(ZuWenigSpeicherZeile);
    VorigerAbbruch = std::set_terminate(Abbruch);
    try {
        return Ausfuehren(argc, argv);
    } catch (const std::bad_alloc &) {
        return Scheitern({ ZuWenigSpeicherZeile }, json, 1);
    }
}
