// Writes the data file of one calculation with the core alone, into the working directory, and
// prints its name: the reference for the data file that the window writes for the same inputs.
//   datei_referenz <Trinkdauer> <Alkoholmenge> <Gewicht> <m|w> <Resorbtionsdefizit>
#include "model/Fehler.h"
#include "model/GanzzahlAusText.h"
#include "output/DatenDatei.h"
#include "tests/Modellrechnung.h"

#include <cstdio>
#include <string_view>

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "Aufruf: %s Trinkdauer Alkoholmenge Gewicht m|w Resorbtionsdefizit\n", argv[0]);
        return 2;
    }
    try {
        const std::string_view geschlecht = argv[4];
        const auto zustand = pegel::test::Berechnet({ .Trinkdauer = pegel::GanzzahlAusText(argv[1]),
            .Alkoholmenge = pegel::GanzzahlAusText(argv[2]),
            .Gewicht = pegel::GanzzahlAusText(argv[3]),
            .Maennlich = geschlecht == "m",
            .Resorbtionsdefizit = pegel::GanzzahlAusText(argv[5]) });
        const pegel::Modellzustand &z = *zustand;
        if (!pegel::DatenDateiSchreiben(z.DatenDateiName, z.MagenVerlauf, z.BlutVerlauf, z.PromilleVerlauf)) {
            std::fprintf(stderr, "%s\n", pegel::Texte::DatenDateiNichtErzeugt.data());
            return 1;
        }
        std::printf("%s\n", z.DatenDateiName.c_str());
    } catch (const pegel::Fehler &f) {
        std::fprintf(stderr, "%s\n", pegel::MeldungsText(f.what()).c_str());
        return 1;
    }
    return 0;
}
