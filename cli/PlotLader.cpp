#include "cli/PlotLader.h"

#include <array>
#include <dlfcn.h>
#include <filesystem>
#include <system_error>
#include <vector>

namespace pegel {

namespace {

constexpr const char *ModulName = "pegelrechner-plot.so";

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

} // namespace

std::string PlotZeichnen(const PegelPlotAuftrag &auftrag)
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
    std::array<char, 1024> meldung {};
    const int ergebnis = zeichnen(&auftrag, meldung.data(), meldung.size());
    // The module stays loaded: Qt's cleanup at exit still needs its code.
    return ergebnis == 0 ? std::string() : std::string(meldung.data());
}

} // namespace pegel
