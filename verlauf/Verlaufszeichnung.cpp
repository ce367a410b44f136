/*
 * Builds the chart's table export: one pass over the courses collects the value columns and their
 * headings, a second writes a row per sample, and CsvText turns the table into the requested form.
 */
#include "verlauf/Verlaufszeichnung.h"

#include "model/Modellzustand.h"

#include <QLocale>

namespace pegel {

namespace {

// The legend lists the current course first, the comparison from the newest on.
std::vector<const Kurvenbild *> Legendenfolge(const Verlaufsbild &bild)
{
    // The pointers refer into bild.Kurven and hold only while that vector is unchanged.
    std::vector<const Kurvenbild *> folge;
    for (auto k = bild.Kurven.rbegin(); k != bild.Kurven.rend(); ++k)
        folge.push_back(&*k);
    return folge;
}

} // namespace

QByteArray VerlaufCsv(const Verlaufsbild &bild, CsvForm form)
{
    std::vector<const double *> spalten;
    Zahlentabelle tabelle;
    tabelle.Kopf.push_back("Minute");
    for (const Kurvenbild *k : Legendenfolge(bild)) {
        const std::string name = k->Name.toStdString();
        spalten.push_back(k->Promille);
        tabelle.Kopf.push_back("P in ‰: " + name);
        // Headings and columns must grow together, in the same order. A course lacking either
        // amount gets its concentration column alone.
        if (bild.Mengen && k->Magen && k->Blut) {
            spalten.insert(spalten.end(), { k->Magen, k->Blut });
            tabelle.Kopf.insert(tabelle.Kopf.end(), { "M in g: " + name, "B in g: " + name });
        }
    }
    tabelle.Zeilen.resize(AnzahlWerte);
    for (int i = 0; i < AnzahlWerte; ++i) {
        std::vector<std::string> &zeile = tabelle.Zeilen[static_cast<std::size_t>(i)];
        zeile.reserve(spalten.size() + 1);
        // Built from whole numbers, so the minute is exact: sample 1210 gives "121.0".
        zeile.push_back(std::to_string(i / 10) + '.' + static_cast<char>('0' + i % 10));
        for (const double *werte : spalten)
            zeile.push_back(KuerzesterZahltext(werte[i]));
    }
    return QByteArray::fromStdString(CsvText(tabelle, form));
}

} // namespace pegel
