#include "cli/PlotLader.h"

#include "model/Fehler.h"
#include "output/Ausgabedatei.h"
#include "system/Modullader.h"
#include "system/Terminal.h"

#include <cstdlib>
#include <dlfcn.h>

namespace pegel {

namespace {

constexpr const char *ModulName = "pegelrechner-plot.so";

std::string NichtGeladen(const std::string &grund)
{
    return "Das Zeichenmodul " + std::string(ModulName) + " konnte nicht geladen werden:\n  " + grund + ".";
}

} // namespace

std::string PlotErzeugen(PegelPlotAuftrag auftrag, const std::string &datei, PlotEnde beenden)
{
    // Beside the program in the build tree, or in the library folder that the installation uses,
    // found from the program's own place so that an installed copy can be moved as a whole.
    std::string grund;
    void *modul = ModulLaden(ModulName, PEGEL_PLOT_VERZEICHNIS,
        FuerTerminal(NichtGeladen("eine Bibliothek brach beim Laden ab, wohl aus Mangel an Arbeitsspeicher")) + "\n",
        grund);
    if (!modul)
        return NichtGeladen(grund);
    const auto zeichnen = reinterpret_cast<PegelPlotFunktion>(dlsym(modul, PegelPlotEinstieg));
    if (!zeichnen)
        return "Das Zeichenmodul " + std::string(ModulName) + " ist unvollständig.";

    std::string bild;
    std::string meldung;
    struct Empfang {
        std::string *Bild;
        std::string *Grund;
        const std::string *Datei;
        PlotEnde Beenden;
    } empfang { &bild, &meldung, &datei, beenden };
    auftrag.Empfaenger = &empfang;
    auftrag.Bild = [](void *e, const char *bytes, unsigned long laenge) {
        static_cast<Empfang *>(e)->Bild->append(bytes, laenge);
    };
    auftrag.Meldung = [](void *e, const char *bytes, unsigned long laenge) {
        static_cast<Empfang *>(e)->Grund->append(bytes, laenge);
    };
    auftrag.Abbruch = [](void *e, const char *bytes, unsigned long laenge) {
        const Empfang &an = *static_cast<Empfang *>(e);
        an.Beenden(MeldungsText(
            "Das Bild „" + *an.Datei + "“ konnte nicht gezeichnet werden: " + std::string(bytes, laenge)));
        std::_Exit(1);
    };
    // The module stays loaded: Qt's cleanup at exit still needs its code.
    if (zeichnen(&auftrag) != 0) {
        if (meldung.empty())
            return "Das Zeichenmodul " + std::string(ModulName) + " passt nicht zu diesem Programm.";
        return MeldungsText("Das Bild „" + datei + "“ konnte nicht gezeichnet werden: " + meldung);
    }

    return AusgabedateiSchreibenMitMeldung("Das Bild", datei, bild);
}

} // namespace pegel
