#pragma once

#include "cli/Befehlszeile.h"
#include "werkstatt/Kennzahlen.h"
#include "werkstatt/Verteilungsfaktor.h"

#include <optional>
#include <string>
#include <vector>

namespace pegel {

// What --kennzahlen, --auc, --beta-ab, --beta-bis, --groesse, --alter and --faktor-formel ask for.
struct Laborangaben {
    std::optional<Faktorvergleich> Faktoren; // with --groesse and --alter
    std::optional<Faktorformel> Formel; // --faktor-formel
    Kennzahleinstellung Kennzahlen;
};

// Reads those options' texts by their fields' rules for the scenario put together so far, and sets its
// r where --faktor-formel asks for it. Every unusable text adds its message to `fehler`.
Laborangaben LaborLesen(const Szenarioauftrag &w, Szenario &s, std::vector<std::string> &fehler);

} // namespace pegel
