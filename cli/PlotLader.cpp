#include "cli/PlotLader.h"

#include "model/Fehler.h"
#include "output/Ausgabedatei.h"

#include <filesystem>
#include <system_error>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace pegel {

namespace {

constexpr const char *ModulName = "pegelrechner-plot.so";

#ifndef __EMSCRIPTEN__

// Beside the program in the build tree, or in the library folder that the installation uses,
// found from the program's own place so that an installed copy can be moved as a whole.
std::vector<std::filesystem::path> Suchorte()
{
    std::error_code fehler;
    const std::filesystem::path programm = std::filesystem::read_symlink("/proc/self/exe", fehler);
    if (fehler)
        return { ModulName };
    const std::filesystem::path ordner = programm.parent_path();
    return { ordner / ModulName, ordner / PEGEL_PLOT_VERZEICHNIS / ModulName };
}

#endif

} // namespace

#ifdef __EMSCRIPTEN__

// WebAssembly loads no shared objects: this build of the program has no drawing module to find.
std::string PlotErzeugen(PegelPlotAuftrag, const std::string &)
{
    return "Das Zeichenmodul " + std::string(ModulName)
        + " konnte nicht geladen werden:\n  Die WebAssembly-Ausgabe des Programms kann keine Module laden.";
}

#else

std::string PlotErzeugen(PegelPlotAuftrag auftrag, const std::string &datei)
{
    std::string gruende;
    void *modul = nullptr;
    for (const std::filesystem::path &ort : Suchorte()) {
        modul = dlopen(ort.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (modul)
            break;
        const char *grund = dlerror();
        gruende += "\n  " + std::string(grund ? grund : ort.c_str());
    }
    if (!modul)
        return "Das Zeichenmodul " + std::string(ModulName) + " konnte nicht geladen werden:" + gruende;
    const auto zeichnen = reinterpret_cast<PegelPlotFunktion>(dlsym(modul, PegelPlotEinstieg));
    if (!zeichnen)
        return "Das Zeichenmodul " + std::string(ModulName) + " ist unvollständig.";

    std::string bild;
    std::string grund;
    struct Empfang {
        std::string *Bild;
        std::string *Grund;
    } empfang { &bild, &grund };
    auftrag.Empfaenger = &empfang;
    auftrag.Bild = [](void *e, const char *bytes, unsigned long laenge) {
        static_cast<Empfang *>(e)->Bild->append(bytes, laenge);
    };
    auftrag.Meldung = [](void *e, const char *bytes, unsigned long laenge) {
        static_cast<Empfang *>(e)->Grund->append(bytes, laenge);
    };
    // The module stays loaded: Qt's cleanup at exit still needs its code.
    if (zeichnen(&auftrag) != 0) {
        if (grund.empty())
            return "Das Zeichenmodul " + std::string(ModulName) + " passt nicht zu diesem Programm.";
        return MeldungsText("Das Bild „" + datei + "“ konnte nicht gezeichnet werden: " + grund);
    }

    return AusgabedateiSchreibenMitMeldung("Das Bild", datei, bild);
}

#endif

} // namespace pegel
