#include "ui/Verlaufsmodul.h"

#include "model/Fehler.h"
#include "system/Modullader.h"
#include "system/Terminal.h"

#include <dlfcn.h>

namespace pegel {

Verlaufsansicht *VerlaufsfensterErzeugen(const Verlaufsanbindung &anbindung)
{
    static VerlaufErzeugen erzeugen = nullptr;
    if (!erzeugen) {
        const std::string nichtGeladen
            = "Das Modul " + std::string(VerlaufModul) + " für den Verlauf konnte nicht geladen werden:\n";
        // From beside the program or from the library folder of an installation, both found from
        // the program's own place. The module stays loaded to the end: its windows and Qt's
        // cleanup need its code.
        std::string grund;
        void *modul = ModulLaden(VerlaufModul, PEGEL_MODUL_VERZEICHNIS,
            FuerTerminal(nichtGeladen + "eine Bibliothek brach beim Laden ab, wohl aus Mangel an Arbeitsspeicher.")
                + "\n",
            grund);
        if (modul)
            erzeugen = reinterpret_cast<VerlaufErzeugen>(::dlsym(modul, VerlaufEinstieg));
        else
            throw Fehler(nichtGeladen + grund);
        if (!erzeugen)
            throw Fehler("Das Modul " + std::string(VerlaufModul) + " für den Verlauf ist unvollständig");
    }
    return erzeugen(anbindung);
}

} // namespace pegel
