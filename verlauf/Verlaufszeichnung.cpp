#include "verlauf/Verlaufszeichnung.h"

#include "model/Modellzustand.h"

#include <QLocale>

namespace pegel {

namespace {

// The legend lists the current course first, the comparison from the newest on.
std::vector<const Kurvenbild *> Legendenfolge(const Verlaufsbild &bild)
{
    std::vector<const Kurvenbild *> folge;
    for (auto k = bild.Kurven.rbegin(); k != bild.Kurven.rend(); ++k)
        folge.push_back(&*k);
    return folge;
}

} // namespace

QByteArray VerlaufCsv(const Verlaufsbild &bild)
{
    const std::vector<const Kurvenbild *> folge = Legendenfolge(bild);
    struct Spalte {
        const double *Werte;
        QString Kopf;
    };
    std::vector<Spalte> spalten;
    for (const Kurvenbild *k : folge) {
        spalten.push_back({ k->Promille, QStringLiteral("P in ‰: ") + k->Name });
        if (bild.Mengen && k->Magen && k->Blut) {
            spalten.push_back({ k->Magen, QStringLiteral("M in g: ") + k->Name });
            spalten.push_back({ k->Blut, QStringLiteral("B in g: ") + k->Name });
        }
    }
    const auto feld = [](QString text) {
        text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + text + QLatin1Char('"');
    };
    QString kopf = QStringLiteral("Minute");
    for (const Spalte &s : spalten)
        kopf += QLatin1Char(',') + feld(s.Kopf);
    QByteArray csv = kopf.toUtf8() + '\n';
    csv.reserve(static_cast<qsizetype>(AnzahlWerte) * static_cast<qsizetype>(8 + 20 * spalten.size()));
    for (int i = 0; i < AnzahlWerte; ++i) {
        csv += QByteArray::number(i / 10) + '.' + static_cast<char>('0' + i % 10);
        for (const Spalte &s : spalten) {
            csv += ',';
            csv += QString::number(s.Werte[i], 'g', QLocale::FloatingPointShortest).toLatin1();
        }
        csv += '\n';
    }
    return csv;
}

} // namespace pegel
