#pragma once

#include "verlauf/Exportformate.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace pegel {

// The courses the chart shows, as its table export takes them.

// One course: 9001 samples each, sample i at minute i / 10.
struct Kurvenbild {
    const double *Promille = nullptr;
    const double *Magen = nullptr; // g
    const double *Blut = nullptr; // g
    QString Name;
    int Farbe = 0;
    bool Aktuell = false; // the last calculation
};

struct Verlaufsbild {
    std::vector<Kurvenbild> Kurven; // the oldest first, the last calculation at the end
    bool Mengen = false; // the amounts M and B too
};

// The shown courses as CSV in the given form, one line per sample: the minute, then each course's
// concentration and, when the amounts are shown, its M and B; every number in the shortest text
// that reads back to the same double. The header names each column after its course.
QByteArray VerlaufCsv(const Verlaufsbild &bild, CsvForm form);

} // namespace pegel
