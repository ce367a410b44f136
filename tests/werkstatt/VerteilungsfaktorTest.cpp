#include "werkstatt/Verteilungsfaktor.h"

#include <gtest/gtest.h>

#include <string>

namespace pegel {
namespace {

// Watson's body water by hand, with the paper's age coefficient 0.09516 (not the 0.09156 that many
// calculators print), and r = 1.055 · TBW / (0.8 · G).
TEST(Verteilungsfaktor, WatsonWieVonHand)
{
    const struct {
        Koerpermasse Person;
        double Koerperwasser; // L
    } tabelle[] = {
        { { true, 70, 175, 30 }, 2.447 - 0.09516 * 30 + 0.1074 * 175 + 0.3362 * 70 },
        { { true, 100, 180, 60 }, 2.447 - 0.09516 * 60 + 0.1074 * 180 + 0.3362 * 100 },
        { { true, 60, 190, 20 }, 2.447 - 0.09516 * 20 + 0.1074 * 190 + 0.3362 * 60 },
        { { false, 60, 165, 25 }, -2.097 + 0.1069 * 165 + 0.2466 * 60 },
        { { false, 100, 160, 60 }, -2.097 + 0.1069 * 160 + 0.2466 * 100 },
    };
    for (const auto &f : tabelle) {
        const Koerpermasse &p = f.Person;
        SCOPED_TRACE(std::string(p.Maennlich ? "m " : "w ") + std::to_string(p.Gewicht) + " kg "
            + std::to_string(p.Groesse) + " cm " + std::to_string(p.Alter) + " J.");
        EXPECT_NEAR(WatsonKoerperwasser(p), f.Koerperwasser, 1e-12);
        EXPECT_NEAR(*Verteilungsfaktor(Faktorformel::Watson, p), 1.055 * f.Koerperwasser / (0.8 * p.Gewicht), 1e-14);
    }
    // The worked example: a man of 30 years, 175 cm, 70 kg has 41.9212 L and r 0.78977.
    EXPECT_NEAR(*Verteilungsfaktor(Faktorformel::Watson, { true, 70, 175, 30 }), 0.7897654643, 1e-10);
    // Women's body water has no age term.
    EXPECT_EQ(WatsonKoerperwasser({ false, 60, 165, 25 }), WatsonKoerperwasser({ false, 60, 165, 70 }));
}

// Every formula for four persons, computed by hand from the published coefficients; the mean over
// those that have a value (Ulrich's none for women).
TEST(Verteilungsfaktor, FormelnWieVonHand)
{
    const struct {
        Koerpermasse Person;
        double Widmark, Watson, Seidl, Forrest;
        std::optional<double> Ulrich;
        double Mittel;
    } tabelle[] = {
        { { true, 70, 175, 30 }, 0.68, 0.7897654643, 0.78921, 0.7406114286, 0.7766, 0.7552373786 },
        { { true, 100, 180, 60 }, 0.68, 0.6552789625, 0.66774, 0.6435098765, 0.649, 0.6591057678 },
        { { false, 60, 165, 25 }, 0.55, 0.6667929687, 0.66236, 0.6003217631, {}, 0.6198686830 },
        { { false, 100, 160, 60 }, 0.55, 0.5231085625, 0.38219, 0.389225, {}, 0.4611308906 },
    };
    for (const auto &f : tabelle) {
        const Koerpermasse &p = f.Person;
        SCOPED_TRACE(std::string(p.Maennlich ? "m " : "w ") + std::to_string(p.Gewicht) + " kg "
            + std::to_string(p.Groesse) + " cm");
        EXPECT_NEAR(*Verteilungsfaktor(Faktorformel::Widmark, p), f.Widmark, 1e-10);
        EXPECT_NEAR(*Verteilungsfaktor(Faktorformel::Watson, p), f.Watson, 1e-10);
        EXPECT_NEAR(*Verteilungsfaktor(Faktorformel::Seidl, p), f.Seidl, 1e-10);
        EXPECT_NEAR(*Verteilungsfaktor(Faktorformel::Forrest, p), f.Forrest, 1e-10);
        const std::optional<double> ulrich = Verteilungsfaktor(Faktorformel::Ulrich, p);
        ASSERT_EQ(ulrich.has_value(), f.Ulrich.has_value());
        if (ulrich) {
            EXPECT_NEAR(*ulrich, *f.Ulrich, 1e-10);
        }
        EXPECT_NEAR(*Verteilungsfaktor(Faktorformel::Mittel, p), f.Mittel, 1e-10);
    }
}

// Seidl and Forrest fall to about 0.38 for a short, heavy woman: both are warned about, the others
// and the mean are not; for an average man nothing is, and the spread runs from Widmark's 0.68 to Watson's.
TEST(Verteilungsfaktor, WarnungAusserhalbDesPlausiblenBereichs)
{
    const Faktorvergleich schwer = FaktorenVergleichen({ false, 100, 160, 40 });
    ASSERT_EQ(schwer.Warnungen.size(), 2u);
    EXPECT_EQ(schwer.Warnungen[0].rfind("Seidl ergibt r = 0,3822", 0), 0u) << schwer.Warnungen[0];
    EXPECT_EQ(schwer.Warnungen[1].rfind("Forrest ergibt r = 0,3892", 0), 0u) << schwer.Warnungen[1];
    EXPECT_NEAR(schwer.Kleinster, 0.38219, 1e-12);
    EXPECT_NEAR(schwer.Groesster, 0.55, 1e-12);
    EXPECT_EQ(schwer.Werte.size(), Faktorformeln.size());
    EXPECT_FALSE(schwer.Werte[static_cast<std::size_t>(Faktorformel::Ulrich)].Wert);

    const Faktorvergleich mittel = FaktorenVergleichen({ true, 70, 175, 30 });
    EXPECT_TRUE(mittel.Warnungen.empty());
    EXPECT_EQ(mittel.Kleinster, 0.68);
    EXPECT_NEAR(mittel.Groesster, 0.7897654643, 1e-10);
    EXPECT_EQ(FaktorWarnung("Watson", PlausibelAb), "");
    EXPECT_EQ(FaktorWarnung("Watson", PlausibelBis), "");
    EXPECT_NE(FaktorWarnung("Watson", 0.86), "");
}

TEST(Verteilungsfaktor, NamenDerKommandozeile)
{
    for (const Faktorformelangabe &a : Faktorformeln) {
        SCOPED_TRACE(a.Name);
        EXPECT_EQ(FaktorformelLesen(a.Name), a.Art);
        EXPECT_EQ(&Angabe(a.Art), &a);
    }
    EXPECT_FALSE(FaktorformelLesen("Watson"));
}

} // namespace
} // namespace pegel
