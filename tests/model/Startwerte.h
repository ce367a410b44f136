#pragma once

#include "model/Modellzustand.h"

#include <memory>

namespace pegel::test {

// A record as the window leaves it after start-up, with the start-up entries taken over:
// 120 minutes, 100 g, 70 kg, male, empty stomach, weight-dependent elimination.
inline std::unique_ptr<Modellzustand> Startwerte()
{
    auto z = std::make_unique<Modellzustand>();
    KonstantenSetzen(*z);
    z->Trinkdauer = 120;
    z->Alkoholmenge = 100;
    z->Gewicht = 70;
    return z;
}

} // namespace pegel::test
