#include "cli/PlotLader.h"

#include "model/Fehler.h"
#include "output/Ausgabedatei.h"
#include "system/Modullader.h"
#include "system/Terminal.h"
#include "verlauf/SvgSchreiber.h"

#include <cstdlib>
#include <dlfcn.h>

#ifndef __EMSCRIPTEN__
#include <sys/mman.h>
#include <ucontext.h>
#endif

namespace pegel {

namespace {

constexpr const char *ModulName = "pegelrechner-plot.so";

std::string NichtGeladen(const std::string &grund)
{
    return "Das Zeichenmodul " + std::string(ModulName) + " konnte nicht geladen werden:\n  " + grund + ".";
}

#if !defined(__EMSCRIPTEN__) && !defined(__SANITIZE_ADDRESS__)

// The drawing on its own stack: the module's function, its order and its result.
struct Zeichenlauf {
    PegelPlotFunktion Zeichnen;
    PegelPlotAuftrag *Auftrag;
    int Ergebnis;
    ucontext_t Zurueck;
    ucontext_t Stapellauf;
};
Zeichenlauf *LaufenderLauf = nullptr;

void AufEigenemStapel()
{
    LaufenderLauf->Ergebnis = LaufenderLauf->Zeichnen(LaufenderLauf->Auftrag);
}

#endif

// Draws on a stack of its own, the usual 8 MB, in this same thread (Qt's thread): Qt and fontconfig,
// which reads its configuration recursively, need more stack than a small limit (ulimit -s 64)
// leaves the program, which itself needs little. Where no such stack can be had, on this one.
int Zeichnen(PegelPlotFunktion zeichnen, PegelPlotAuftrag &auftrag)
{
    // AddressSanitizer does not follow a switch of stacks and warns about it on standard error.
#if !defined(__EMSCRIPTEN__) && !defined(__SANITIZE_ADDRESS__)
    constexpr std::size_t Groesse = 8u << 20;
    constexpr std::size_t Schutz = 64u << 10; // unmapped below, so that an overflow faults
    void *stapel = ::mmap(
        nullptr, Groesse, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (stapel != MAP_FAILED) {
        ::mprotect(stapel, Schutz, PROT_NONE);
        Zeichenlauf lauf { zeichnen, &auftrag, 1, {}, {} };
        if (::getcontext(&lauf.Stapellauf) == 0) {
            lauf.Stapellauf.uc_stack.ss_sp = stapel;
            lauf.Stapellauf.uc_stack.ss_size = Groesse;
            lauf.Stapellauf.uc_link = &lauf.Zurueck;
            ::makecontext(&lauf.Stapellauf, AufEigenemStapel, 0);
            LaufenderLauf = &lauf;
            const bool gelaufen = ::swapcontext(&lauf.Zurueck, &lauf.Stapellauf) == 0;
            LaufenderLauf = nullptr;
            ::munmap(stapel, Groesse);
            if (gelaufen)
                return lauf.Ergebnis;
            return zeichnen(&auftrag);
        }
        ::munmap(stapel, Groesse);
    }
#endif
    return zeichnen(&auftrag);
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
        an.Beenden(
            MeldungsText("Das Bild „" + *an.Datei + "“ konnte nicht gezeichnet werden: " + std::string(bytes, laenge)));
        std::_Exit(1);
    };
    // The module stays loaded: Qt's cleanup at exit still needs its code.
    if (Zeichnen(zeichnen, auftrag) != 0) {
        if (meldung.empty())
            return "Das Zeichenmodul " + std::string(ModulName) + " passt nicht zu diesem Programm.";
        return MeldungsText("Das Bild „" + datei + "“ konnte nicht gezeichnet werden: " + meldung);
    }

    return AusgabedateiSchreibenMitMeldung("Das Bild", datei, bild);
}

std::string SzeneSchreiben(const Szene &szene, bool svg, const std::string &datei, PlotEnde beenden)
{
    if (svg)
        return AusgabedateiSchreibenMitMeldung("Das Bild", datei, SzeneAlsSvg(szene));
    PegelPlotAuftrag p {};
    p.Version = PegelPlotVersion;
    p.Szene = &szene;
    p.Breite = static_cast<int>(szene.Breite);
    p.Hoehe = static_cast<int>(szene.Hoehe);
    return PlotErzeugen(p, datei, beenden);
}

} // namespace pegel
