#include "ui/Verlaufsmodul.h"

#include "model/Fehler.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

namespace pegel {

Verlaufsansicht *VerlaufsfensterErzeugen(const Verlaufsanbindung &anbindung)
{
    static VerlaufErzeugen erzeugen = nullptr;
    if (!erzeugen) {
        const QString programm = QCoreApplication::applicationDirPath();
        const QString modul = QString::fromLatin1(VerlaufModul);
        QStringList gruende;
        for (const QString &ort : { programm + QLatin1Char('/') + modul,
                 programm + QStringLiteral("/" PEGEL_MODUL_VERZEICHNIS "/") + modul }) {
            // The module stays loaded to the end: its windows and Qt's cleanup need its code.
            QLibrary bibliothek(ort);
            erzeugen = reinterpret_cast<VerlaufErzeugen>(bibliothek.resolve(VerlaufEinstieg));
            if (erzeugen)
                break;
            gruende.append(bibliothek.errorString());
        }
        if (!erzeugen)
            throw Fehler("Das Modul " + std::string(VerlaufModul) + " für den Verlauf konnte nicht geladen werden:\n"
                + gruende.join(QLatin1Char('\n')).toStdString());
    }
    return erzeugen(anbindung);
}

} // namespace pegel
