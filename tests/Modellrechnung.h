#pragma once

#include "model/Modellzustand.h"
#include "model/Simulationslauf.h"
#include "output/DatenDatei.h"

#include <cstdint>
#include <memory>

namespace pegel::test {

// The inputs of one calculation; the defaults are the window's start values.
struct Eingaben {
    std::int32_t Trinkdauer = 120; // min
    std::int32_t Alkoholmenge = 100; // g
    std::int32_t Gewicht = 70; // kg
    bool Maennlich = true;
    std::int32_t Resorbtionsdefizit = 10; // percent
    bool MyGewichtsabhaengig = true;
};

// A record as the start-up leaves it, with these inputs and selections taken over: ready for
// Laufvorbereitung.
inline std::unique_ptr<Modellzustand> Vorbereitet(const Eingaben &e = {})
{
    auto z = std::make_unique<Modellzustand>();
    KonstantenSetzen(*z);
    z->Trinkdauer = e.Trinkdauer;
    z->Alkoholmenge = e.Alkoholmenge;
    z->Gewicht = e.Gewicht;
    z->Maennlich = e.Maennlich;
    z->Fluessigkeitsfaktor = e.Maennlich ? Konstante::FaktorMaennlich : Konstante::FaktorWeiblich;
    z->Resorbtionsdefizit = e.Resorbtionsdefizit;
    z->MyGewichtsabhaengig = e.MyGewichtsabhaengig;
    return z;
}

// The same record after a complete calculation with the core alone: the run, then the data file's
// name. Throws Fehler where the calculation fails.
inline std::unique_ptr<Modellzustand> Berechnet(const Eingaben &e = {})
{
    auto z = Vorbereitet(e);
    Laufvorbereitung(*z);
    Simulationslauf(*z);
    z->DatenDateiName = DatenDateiNameBilden(*z);
    return z;
}

} // namespace pegel::test
