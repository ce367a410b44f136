#include "ui/Verlaufsmodul.h"

#include "model/Fehler.h"
#include "system/Modullader.h"
#include "system/Terminal.h"

#include <dlfcn.h>

namespace pegel {

void *ModulEinstieg(const char *modul, const char *einstieg, std::string_view wofuer)
{
    const std::string nichtGeladen
        = "Das Modul " + std::string(modul) + " " + std::string(wofuer) + " konnte nicht geladen werden:\n";
    // From beside the program or from the library folder of an installation, both found from the
    // program's own place. The module stays loaded to the end: its windows and Qt's cleanup need its
    // code.
    std::string grund;
    void *geladen = ModulLaden(modul, PEGEL_MODUL_VERZEICHNIS,
        FuerTerminal(nichtGeladen + "eine Bibliothek brach beim Laden ab, wohl aus Mangel an Arbeitsspeicher.") + "\n",
        grund);
    if (!geladen)
        throw Fehler(nichtGeladen + grund);
    void *funktion = ::dlsym(geladen, einstieg);
    if (!funktion)
        throw Fehler("Das Modul " + std::string(modul) + " " + std::string(wofuer) + " ist unvollständig");
    return funktion;
}

Verlaufsansicht *VerlaufsfensterErzeugen(const Verlaufsanbindung &anbindung)
{
    static VerlaufErzeugen erzeugen = nullptr;
    if (!erzeugen)
        erzeugen = reinterpret_cast<VerlaufErzeugen>(ModulEinstieg(VerlaufModul, VerlaufEinstieg, "für den Verlauf"));
    return erzeugen(anbindung);
}

Werkstattansicht *WerkstattfensterErzeugen(const Werkstattanbindung &anbindung)
{
    static WerkstattErzeugen erzeugen = nullptr;
    if (!erzeugen)
        erzeugen = reinterpret_cast<WerkstattErzeugen>(
            ModulEinstieg(WerkstattModul, WerkstattEinstieg, "für die Werkstatt"));
    return erzeugen(anbindung);
}

} // namespace pegel
