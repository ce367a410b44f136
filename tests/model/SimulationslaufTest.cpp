/*
 * Runs the stomach and blood calculation on prepared records and checks the rates, the three
 * series and the reported rows, then what remains in a record when an operation fails.
 * Laufvorbereitung derives the inflow and elimination rates from the inputs; Simulationslauf then
 * advances in steps of 0.1 minutes and hands every sixtieth sample to a hook. The rates must be in
 * place before a run, so the one case that runs without Laufvorbereitung sets them by hand. Failed
 * runs are compared with a copy of the earlier record, since samples not reached keep their old
 * values.
 */
#include "model/Simulationslauf.h"
#include "model/Fehler.h"
#include "tests/Modellrechnung.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace pegel {
namespace {

// One row as the hook receives it. Rows count from 1, and row n holds sample 60 × n, so
// neighbouring rows lie 6 minutes apart.
struct Zeile {
    int nummer;
    double magen, blut, promille;
};

// Runs the calculation and keeps every row the hook receives.
std::vector<Zeile> Laufen(Modellzustand &z)
{
    std::vector<Zeile> zeilen;
    auto haken = [&zeilen](int n, double m, double b, double p) { zeilen.push_back({ n, m, b, p }); };
    Simulationslauf(z, haken);
    return zeilen;
}

// Modellzeit after k steps: the double sum of k times 0.1.
double ZeitNachSchritten(int k)
{
    // Repeated addition is needed to match the run bit for bit: ten additions of 0.1 give
    // 0.9999999999999999, whereas 10 * 0.1 gives 1.0.
    double t = 0;
    for (int i = 0; i < k; ++i)
        t += 0.1;
    return t;
}

// Turns the outcome into a text, so that success can be compared like a failure. Only Fehler is
// caught; another exception type passes through and fails the test.
std::string FehlertextVon(auto &&aufruf)
{
    try {
        aufruf();
    } catch (const Fehler &f) {
        return f.what();
    }
    return "(kein Fehler)";
}

// GoogleTest builds a new fixture for each test, so each one starts from its own completed run and
// may change the record freely.
class StartwerteLauf : public ::testing::Test {
protected:
    void SetUp() override
    {
        z = test::Vorbereitet();
        Laufvorbereitung(*z);
        zeilen = Laufen(*z);
    }
    std::unique_ptr<Modellzustand> z;
    std::vector<Zeile> zeilen;
};

TEST_F(StartwerteLauf, LeitetRatenAbUndEndetBeiDerSummiertenModellzeit)
{
    EXPECT_EQ(z->ResorbierteMenge, 90.0);
    // 100 g less the deficit of 10 percent leaves 90 g, and 90 g over 120 minutes is 0.75 g per
    // minute.
    EXPECT_EQ(z->Zuflussrate, 0.75);
    // At the reference weight the weight factor cancels out: 2 × MyBasis × 70 / (70 + 70) is
    // MyBasis itself.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(z->My), 0x3FC5555555555555u);
    // This pattern lies slightly above 900, because the rounding errors of 9000 additions of 0.1
    // stay in the sum.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(z->Modellzeit), 0x408C2000000004ADu);
}

TEST_F(StartwerteLauf, ProbenAufZweiDezimalen)
{
    struct Fall {
        int probe;
        double magen, blut, promille;
    };
    const Fall faelle[] = {
        { 1, 0.07, 0.00, 0.00 },
        { 60, 4.20, 0.27, 0.01 },
        { 600, 24.35, 16.06, 0.34 },
        { 1200, 30.43, 46.38, 0.99 },
        { 1201, 30.44, 46.43, 1.00 },
        { 1202, 30.37, 46.49, 1.00 },
        { 1260, 26.56, 49.42, 1.06 },
        { 1857, 6.69, 60.12, 1.29 },
        { 3000, 0.48, 48.77, 1.04 },
        { 6000, 0.00, 7.83, 0.17 },
        { 9000, 0.00, 0.00, 0.00 },
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE("sample " + std::to_string(f.probe));
        // The table is rounded to two decimals, so half a unit of the second decimal is the
        // permitted distance.
        EXPECT_NEAR(z->MagenVerlauf[f.probe], f.magen, 0.005);
        EXPECT_NEAR(z->BlutVerlauf[f.probe], f.blut, 0.005);
        EXPECT_NEAR(z->PromilleVerlauf[f.probe], f.promille, 0.005);
    }
}

TEST_F(StartwerteLauf, VolleGenauigkeitUndFormDesVerlaufs)
{
    EXPECT_EQ(z->PromilleVerlauf[1857], 1.2883078028614892);
    EXPECT_EQ(z->BlutVerlauf[1], 0.0); // the blood step of step 1 sees the empty stomach of its start
    for (const Verlauf *v : { &z->MagenVerlauf, &z->BlutVerlauf, &z->PromilleVerlauf })
        EXPECT_EQ((*v)[0], 0.0);
    // The stomach still rises in the last inflow step 1201 and falls from step 1202 on.
    EXPECT_GT(z->MagenVerlauf[1201], z->MagenVerlauf[1200]);
    EXPECT_LT(z->MagenVerlauf[1202], z->MagenVerlauf[1201]);
    // The concentration is the blood amount over the body fluid, sample by sample.
    for (int n = 0; n <= AnzahlSchritte; ++n)
        ASSERT_EQ(z->PromilleVerlauf[n], z->BlutVerlauf[n] / (70 * (2.0 / 3.0))) << "sample " << n;
}

TEST_F(StartwerteLauf, GibtJedeSechzigsteProbeAnDenZeilenhaken)
{
    // Has to stop the test on a mismatch, since the loop below indexes 150 rows. 9000 steps with a
    // row at every sixtieth make 150.
    ASSERT_EQ(zeilen.size(), 150u);
    for (int i = 0; i < 150; ++i) {
        const Zeile &r = zeilen[i];
        const int probe = 60 * (i + 1);
        ASSERT_EQ(r.nummer, i + 1);
        EXPECT_EQ(r.magen, z->MagenVerlauf[probe]);
        EXPECT_EQ(r.blut, z->BlutVerlauf[probe]);
        EXPECT_EQ(r.promille, z->PromilleVerlauf[probe]);
    }
}

TEST_F(StartwerteLauf, ZweiterLaufUeberschreibtJedeProbeMitDemselbenVerlauf)
{
    Modellzustand vorher = *z;
    // A sample the second run failed to write would keep -1.0. Sample 0 is put back by hand, so
    // the comparison does not depend on the run writing it.
    z->PromilleVerlauf.fill(-1.0);
    z->PromilleVerlauf[0] = 0;
    // A run that continued from the old time instead of starting at 0 would end at a different
    // Modellzeit.
    z->Modellzeit = 123;
    Laufen(*z);
    EXPECT_EQ(z->PromilleVerlauf, vorher.PromilleVerlauf);
    EXPECT_EQ(z->Modellzeit, vorher.Modellzeit);
}

TEST(Simulationslauf, OhneDefizitUndMitFesterEliminationIstDasMaximumHoeherUndSpaeter)
{
    auto z = test::Vorbereitet();
    z->Resorbtionsdefizit = 0;
    // At 70 kg the fixed rate equals the weight-dependent one, so the shift of the maximum comes
    // from the deficit: 100 g are absorbed instead of 90 g.
    z->MyGewichtsabhaengig = false;
    Laufvorbereitung(*z);
    Laufen(*z);
    // The strict comparison keeps the earliest sample if several share the maximum.
    int beste = 0;
    for (int n = 1; n <= AnzahlSchritte; ++n)
        if (z->PromilleVerlauf[n] > z->PromilleVerlauf[beste])
            beste = n;
    EXPECT_EQ(beste, 1899);
    EXPECT_NEAR(z->PromilleVerlauf[beste], 1.4778618, 5e-8);
}

TEST(Simulationslauf, OhneAlkoholOderMitNegativerTrinkdauerBleibtJedeProbeNull)
{
    // With 0 g the inflow rate is 0. With -5 minutes it is 90 / -5 = -18, yet it never takes
    // effect, because the first step starts at time 0, already past the end of drinking.
    for (auto [trinkdauer, menge] : { std::pair { 120, 0 }, std::pair { -5, 100 } }) {
        SCOPED_TRACE(std::to_string(trinkdauer) + " min, " + std::to_string(menge) + " g");
        auto z = test::Vorbereitet();
        z->Trinkdauer = trinkdauer;
        z->Alkoholmenge = menge;
        Laufvorbereitung(*z);
        Laufen(*z);
        for (int n = 0; n <= AnzahlSchritte; ++n) {
            ASSERT_EQ(z->MagenVerlauf[n], 0.0) << n;
            ASSERT_EQ(z->BlutVerlauf[n], 0.0) << n;
            ASSERT_EQ(z->PromilleVerlauf[n], 0.0) << n;
        }
    }
}

TEST(Simulationslauf, TrinkenUeberDieSpanneHinausHebtDieKonzentrationBisZumEnde)
{
    auto z = test::Vorbereitet();
    // The run covers about 900 minutes, so inflow never stops. Equal neighbours are allowed below,
    // since the course may flatten out.
    z->Trinkdauer = 1000;
    Laufvorbereitung(*z);
    Laufen(*z);
    for (int n = 1; n <= AnzahlSchritte; ++n)
        ASSERT_LE(z->PromilleVerlauf[n - 1], z->PromilleVerlauf[n]) << n;
}

// Without absorption the stomach grows by the same amount in every step with inflow and stays put
// afterwards, so the steps with inflow can be counted from the course.
TEST(Simulationslauf, ZuflussschritteFolgenDerSummiertenModellzeit)
{
    struct Fall {
        int minuten;
        int schritte;
    };
    // The counts match inflow in each step whose starting time is at most the drinking time. For 1
    // minute the eleventh step starts at 0.9999999999999999 and still counts; for 2 minutes the
    // twenty-first starts at 2.0000000000000004 and does not. A time of 0 admits just the first
    // step, and 1000 is capped by the length of the run.
    const Fall faelle[] = { { 1, 11 }, { 2, 20 }, { 60, 600 }, { 120, 1201 }, { 300, 3001 }, { 302, 3020 },
        { 900, 9000 }, { 1000, 9000 }, { -1, 0 }, { 0, 1 } };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(std::to_string(f.minuten) + " min");
        auto z = test::Vorbereitet();
        z->Trinkdauer = f.minuten;
        z->Resorbtionsrate = 0;
        z->Zuflussrate = 1; // set directly: Laufvorbereitung would divide by a drinking time of 0
        z->My = 0;
        Laufen(*z);
        int mitZufluss = 0;
        for (int n = 1; n <= AnzahlSchritte; ++n)
            if (z->MagenVerlauf[n] != z->MagenVerlauf[n - 1])
                ++mitZufluss;
        EXPECT_EQ(mitZufluss, f.schritte);
    }
}

TEST(MyBestimmen, RateInGrammProStundeNachGewicht)
{
    struct Fall {
        int gewicht;
        double grammProStunde;
    };
    // For 40 kg: 2 × 1/6 × 40 / (40 + 70) is 0.1212 g per minute, times 60 gives 7.27 g per hour.
    const Fall faelle[]
        = { { 40, 7.27 }, { 60, 9.23 }, { 70, 10.00 }, { 80, 10.67 }, { 90, 11.25 }, { 100, 11.76 }, { 150, 13.64 } };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(std::to_string(f.gewicht) + " kg");
        auto z = test::Vorbereitet();
        z->Gewicht = f.gewicht;
        MyBestimmen(*z);
        EXPECT_NEAR(z->My * 60, f.grammProStunde, 0.005);
    }
}

TEST(MyBestimmen, FesteEliminationUebernimmtDieGrundrate)
{
    auto z = test::Vorbereitet();
    z->MyGewichtsabhaengig = false;
    z->Gewicht = -70; // would divide by zero with weight-dependent elimination
    MyBestimmen(*z);
    EXPECT_EQ(z->My, Konstante::MyBasis);
}

TEST(MyBestimmen, GewichteAmOberenEndeGebenDieRichtigeRate)
{
    // Gewicht + Bezugsgewicht exceeds the 32-bit range here; the rate stays just below 2 × MyBasis.
    for (std::int32_t gewicht : { 2147483577, 2147483578, 2147483647 }) {
        // The first weight plus 70 is exactly 2147483647, the largest 32-bit value; the second is
        // the first to go beyond it.
        SCOPED_TRACE(gewicht);
        auto z = test::Vorbereitet();
        z->Gewicht = gewicht;
        MyBestimmen(*z);
        // Doubles hold every 32-bit integer exactly, so the sum here cannot wrap. The grouping
        // matters too: the check is for equality, and another order of operations could round
        // differently.
        const double erwartet = (2 * Konstante::MyBasis) * (double(gewicht) / (double(gewicht) + 70.0));
        EXPECT_EQ(z->My, erwartet);
        EXPECT_GT(z->My, 0.33);
        EXPECT_LT(z->My, 2 * Konstante::MyBasis);
    }
}

// The inputs that fail, and exactly what each leaves written.
TEST(Laufvorbereitung, FehlerLassenDieVorherGeschriebenenFelder)
{
    struct Fall {
        const char *name;
        int trinkdauer, menge, gewicht;
        std::string_view text;
        // Tells whether the failure came after the inflow rate was stored. The order is absorbed
        // amount, inflow rate, My, so a zero drinking time stops at the second and weight -70 at
        // the third.
        bool zuflussGeschrieben;
    };
    const Fall faelle[] = {
        { "drinking time 0", 0, 100, 70, Texte::DivisionDurchNull, false },
        { "drinking time 0 and no alcohol", 0, 0, 70, Texte::UngueltigeOperation, false },
        { "weight -70", 120, 100, -70, Texte::DivisionDurchNull, true },
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        auto z = test::Vorbereitet();
        z->Trinkdauer = f.trinkdauer;
        z->Alkoholmenge = f.menge;
        z->Gewicht = f.gewicht;
        // Markers that none of these cases computes, so a field still holding one was not written.
        z->Zuflussrate = -1.5;
        z->My = -2.5;
        EXPECT_EQ(FehlertextVon([&] { Laufvorbereitung(*z); }), f.text);
        EXPECT_EQ(z->ResorbierteMenge, f.menge * 0.9);
        EXPECT_EQ(z->Zuflussrate, f.zuflussGeschrieben ? f.menge * 0.9 / f.trinkdauer : -1.5);
        EXPECT_EQ(z->My, -2.5);
    }
}

TEST(Simulationslauf, GewichtNullScheitertImErstenSchrittUndBehaeltDenFrueherenVerlauf)
{
    for (bool gewichtsabhaengig : { true, false }) {
        SCOPED_TRACE(gewichtsabhaengig ? "weight-dependent" : "constant");
        auto z = test::Vorbereitet();
        Laufvorbereitung(*z);
        Laufen(*z);
        const Modellzustand vorher = *z;

        z->Gewicht = 0;
        z->MyGewichtsabhaengig = gewichtsabhaengig;
        // Weight 0 passes the preparation, as 0 / (0 + 70) is a valid 0. The failure comes only in
        // the run, where an empty blood amount is divided by zero body fluid.
        Laufvorbereitung(*z);
        EXPECT_EQ(z->My, gewichtsabhaengig ? 0.0 : Konstante::MyBasis);
        // The hook is built here because a throw inside Laufen would discard the rows collected so
        // far.
        std::vector<Zeile> zeilen;
        auto haken = [&zeilen](int n, double m, double b, double p) { zeilen.push_back({ n, m, b, p }); };
        EXPECT_EQ(FehlertextVon([&] { Simulationslauf(*z, haken); }), Texte::UngueltigeOperation);
        EXPECT_EQ(z->Modellzeit, 0.0);
        EXPECT_TRUE(zeilen.empty());
        EXPECT_EQ(z->MagenVerlauf, vorher.MagenVerlauf);
        EXPECT_EQ(z->BlutVerlauf, vorher.BlutVerlauf);
        EXPECT_EQ(z->PromilleVerlauf, vorher.PromilleVerlauf);
    }
}

// An overflow in the middle of a run that follows a complete one: the new course up to the step
// before the failing one, the earlier course from there on. The unchecked run of the same inputs
// shows where the course first becomes infinite.
TEST(Simulationslauf, UeberlaufMittenImLaufBehaeltDenFrueherenVerlaufAbDemFehlschritt)
{
    auto z = test::Vorbereitet();
    Laufvorbereitung(*z);
    Laufen(*z);
    const Modellzustand vorher = *z;

    z->Trinkdauer = 900;
    // Overrides the derived rate, so Laufvorbereitung must not be called again before the run.
    z->Zuflussrate = 5e306; // the stomach would settle above the largest double
    Modellzustand ohnePruefung = *z;
    intern::SimulationslaufUngeprueft(ohnePruefung);
    // After the loop n is the first step with a non-finite value in one of the three series, which
    // is the step where the checked run has to stop.
    int n = 1;
    while (n <= AnzahlSchritte && std::isfinite(ohnePruefung.MagenVerlauf[n])
        && std::isfinite(ohnePruefung.BlutVerlauf[n]) && std::isfinite(ohnePruefung.PromilleVerlauf[n]))
        ++n;
    // More than 120 guarantees at least two complete rows, so zeilen.back() below is valid. The
    // upper bound proves that the overflow happened and left later samples to compare.
    ASSERT_GT(n, 120);
    ASSERT_LT(n, AnzahlSchritte);

    std::vector<Zeile> zeilen;
    auto haken = [&zeilen](int nr, double m, double b, double p) { zeilen.push_back({ nr, m, b, p }); };
    EXPECT_EQ(FehlertextVon([&] { Simulationslauf(*z, haken); }), Texte::Ueberlauf);

    // The failing step does not advance the time, so the sum covers n - 1 steps.
    EXPECT_EQ(z->Modellzeit, ZeitNachSchritten(n - 1));
    for (int i = 1; i < n; ++i) {
        ASSERT_EQ(z->MagenVerlauf[i], ohnePruefung.MagenVerlauf[i]) << i;
        ASSERT_EQ(z->BlutVerlauf[i], ohnePruefung.BlutVerlauf[i]) << i;
        ASSERT_EQ(z->PromilleVerlauf[i], ohnePruefung.PromilleVerlauf[i]) << i;
    }
    for (int i = n; i <= AnzahlSchritte; ++i) {
        ASSERT_EQ(z->MagenVerlauf[i], vorher.MagenVerlauf[i]) << i;
        ASSERT_EQ(z->BlutVerlauf[i], vorher.BlutVerlauf[i]) << i;
        ASSERT_EQ(z->PromilleVerlauf[i], vorher.PromilleVerlauf[i]) << i;
    }
    // Integer division counts the completed rows: if n were 200, 199 / 60 would give 3 rows, the
    // last one holding sample 180.
    ASSERT_EQ(static_cast<int>(zeilen.size()), (n - 1) / 60);
    EXPECT_EQ(zeilen.back().nummer, (n - 1) / 60);
    EXPECT_EQ(zeilen.back().magen, ohnePruefung.MagenVerlauf[60 * ((n - 1) / 60)]);
}

// The first failing operation decides the text, also inside the rates and steps.
TEST(Raten, MeldenDieErsteScheiterndeOperation)
{
    auto z = test::Vorbereitet();
    Laufvorbereitung(*z);

    // Zero weight makes the body fluid zero, so the blood amount alone decides between the two
    // texts.
    z->Gewicht = 0;
    EXPECT_EQ(FehlertextVon([&] { Blutrate(*z, 1.0, 0.0); }), Texte::UngueltigeOperation); // 0 / 0
    EXPECT_EQ(FehlertextVon([&] { Blutrate(*z, 1.0, 2.0); }), Texte::DivisionDurchNull); // 2 / 0
    // With one kilogram of body fluid p is the blood amount, and p + Michaeliskonstante is exactly 0:
    // p / 0 with p ≠ 0.
    z->Gewicht = 1;
    z->Fluessigkeitsfaktor = 1.0;
    EXPECT_EQ(FehlertextVon([&] { Blutrate(*z, 0.0, -0.1); }), Texte::DivisionDurchNull);
    // One record serves all the cases, so the normal body fluid is restored for the BlutSchritt at
    // the end.
    z->Gewicht = 70;
    z->Fluessigkeitsfaktor = 2.0 / 3.0;
    EXPECT_EQ(FehlertextVon([&] { Magenrate(*z, 1.7e308); }), "(kein Fehler)");
    z->Zuflussrate = 1.7e308;
    // The rate itself stays finite, but a tenth of it added to 1.7e308 passes the largest double,
    // about 1.8e308.
    EXPECT_EQ(FehlertextVon([&] { MagenSchritt(*z, 1.7e308); }), Texte::Ueberlauf);
    // Underflow is no failure.
    EXPECT_EQ(FehlertextVon([&] { BlutSchritt(*z, 1e-320, 1e-320); }), "(kein Fehler)");
}

} // namespace
} // namespace pegel
