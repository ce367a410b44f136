#include "model/Auswertung.h"
#include "model/Fehler.h"
#include "model/Simulationslauf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace pegel {
namespace {

// Seeded random inputs over the whole 32-bit range and over the everyday range: every calculation
// either completes with a consistent course and readouts inside the span, or stops with one of the
// three arithmetic failures.
TEST(Zufall, JedeBerechnungGelingtOderScheitertMitEinemDerDreiTexte)
{
    std::mt19937 zufall(20261215);
    std::uniform_int_distribution<std::int32_t> ganz(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<std::int32_t> alltag(-20, 1200);
    std::uniform_int_distribution<int> wahl(0, 5);
    const std::int32_t defizite[] = { 0, 10, 15, 20, 25, 30 };

    auto z = std::make_unique<Modellzustand>();
    KonstantenSetzen(*z);
    int vollstaendig = 0;
    int fehlgeschlagen = 0;
    for (int fall = 0; fall < 3000; ++fall) {
        // Zero, -70 (the negative reference weight) and the ends of the range lead to the failures.
        const std::int32_t besondere[] = { 0, -70, 1, -1, INT32_MIN, INT32_MAX };
        auto eingabe = [&] {
            const int w = wahl(zufall);
            return w == 0 ? besondere[wahl(zufall)] : w < 3 ? ganz(zufall) : alltag(zufall);
        };
        z->Trinkdauer = eingabe();
        z->Alkoholmenge = eingabe();
        z->Gewicht = eingabe();
        z->Resorbtionsdefizit = defizite[wahl(zufall)];
        z->MyGewichtsabhaengig = wahl(zufall) % 2 == 0;
        z->Maennlich = wahl(zufall) % 2 == 0;
        z->Fluessigkeitsfaktor = z->Maennlich ? Konstante::FaktorMaennlich : Konstante::FaktorWeiblich;
        SCOPED_TRACE("case " + std::to_string(fall) + ": " + std::to_string(z->Trinkdauer) + " min, "
            + std::to_string(z->Alkoholmenge) + " g, " + std::to_string(z->Gewicht) + " kg");

        try {
            Laufvorbereitung(*z);
            Simulationslauf(*z);
        } catch (const Fehler &f) {
            const std::string text = f.what();
            EXPECT_TRUE(
                text == Texte::DivisionDurchNull || text == Texte::UngueltigeOperation || text == Texte::Ueberlauf)
                << text;
            ++fehlgeschlagen;
            continue;
        }
        ++vollstaendig;
        const double fluessigkeit = z->Gewicht * z->Fluessigkeitsfaktor;
        for (int n = 1; n <= AnzahlSchritte; n += 997)
            ASSERT_EQ(z->PromilleVerlauf[n], z->BlutVerlauf[n] / fluessigkeit);
        const Auswertung a = Auswerten(*z);
        EXPECT_GE(a.Tmax, 0);
        EXPECT_LE(a.Tmax, 900);
        EXPECT_EQ(a.PEnde.has_value(), z->Trinkdauer >= 0 && z->Trinkdauer <= 900);
        if (a.T029) {
            EXPECT_GE(*a.T029, a.Tmax);
        }
        if (a.T000) {
            ASSERT_TRUE(a.T029.has_value());
            EXPECT_GE(*a.T000, *a.T029);
            EXPECT_LE(*a.T000, 900);
        }
    }
    // Both outcomes must have been reached for the test to say anything.
    EXPECT_GT(vollstaendig, 500);
    EXPECT_GT(fehlgeschlagen, 50);
}

} // namespace
} // namespace pegel
