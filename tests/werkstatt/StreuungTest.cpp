/*
 * Tests the spread calculation, in which seeded random factors vary the constants of an evening's
 * blood alcohol course run by run and percentiles are taken over the runs. FaktorenZiehen gives
 * the factors of a run, VariiertesSzenario applies them, and the course is then computed either
 * alone by AbendBerechnen or side by side in the lanes of Buendellauf. The single run is the
 * standard: lanes, thread counts and the percentiles of StreuungBerechnen must match it bit for
 * bit, the last by way of the slow Referenz. The text lines are tested separately with results
 * filled in by hand, so their wording does not depend on a calculation.
 */
#include "model/Auswertung.h"
#include "model/Fehler.h"
#include "tests/Modellrechnung.h"
#include "tests/werkstatt/Werkstatthilfen.h"
#include "werkstatt/Buendellauf.h"
#include "werkstatt/Streuung.h"
#include "werkstatt/Streuungslauf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace pegel {
namespace {

using test::GrammGetraenk;

struct Fall {
    const char *Name;
    Szenario S;
};

Szenario Frau()
{
    Szenario s = StartSzenario();
    GeschlechtSetzen(s, false);
    s.Gewicht = 58;
    return s;
}

Szenario FesterAbbauMitKm()
{
    Szenario s = StartSzenario();
    WieAufgabe(s, Aufgabe::Aufgabe1);
    // Added to the drinks the scenario already has: 20 g from minute 1380, which is 23:00.
    s.Getraenke.push_back(GrammGetraenk(23 * 60, 5, 20));
    return s;
}

// 500 g over a day: some runs are not sober within the 48 computed hours.
Szenario Tagelang()
{
    Szenario s;
    // The starts run from 10:00 in steps of 90 minutes to 23:30, with 50 g each.
    for (int i = 0; i < 10; ++i)
        s.Getraenke.push_back(GrammGetraenk(10 * 60 + 90 * i, 60, 50));
    return s;
}

// A sip that never reaches 0.005 promille: every sample is below every limit, so the first one found
// lies between the maximum's rounded minute and the maximum itself whenever that minute rounds down.
Szenario Schluck()
{
    Szenario s = StartSzenario();
    // The assignment replaces the start scenario's drinks; appending would leave larger ones in
    // place and lift the course above the limits.
    s.Getraenke = { GrammGetraenk(20 * 60, 1, 0.2) };
    return s;
}

// The order matters: BandUndNuechternZaehlenDieselbenLaeufe picks the first three entries by
// index, so a new case belongs at the end.
std::vector<Fall> Faelle()
{
    return { { "Startwerte", StartSzenario() }, { "Zehnerabend", test::Zehnerabend() }, { "Frau", Frau() },
        { "FesterAbbauMitKm", FesterAbbauMitKm() }, { "Tagelang", Tagelang() }, { "Schluck", Schluck() } };
}

// Tests that call FaktorenZiehen themselves pass 0 runs, because there the run's index is an
// argument of its own and their loop sets how many are drawn.
Streuungseinstellung Einstellung(std::int32_t laeufe, std::uint64_t saat)
{
    Streuungseinstellung e;
    e.Laeufe = laeufe;
    e.Saat = saat;
    e.Streuung[3] = 0.6; // Km freed, so that every constant varies
    return e;
}

// Comparing bit patterns is stricter than comparing doubles: 0.0 and -0.0 differ, and a NaN equals
// a NaN with the same bits instead of failing every comparison.
std::uint64_t Bits(double x)
{
    return std::bit_cast<std::uint64_t>(x);
}

TEST(Streuzahlen, LnUndExpAusGrundrechenartenFolgenDerCBibliothekAufWenigeBits)
{
    // The list runs from the smallest subnormal double, 4.9e-324, to nearly the largest. The
    // tolerance is absolute while the logarithm is below 1 in size and relative beyond: for
    // 1e-300, with a logarithm of about -690.8, it is about 2.8e-13.
    for (double x : { 1e-300, 4.9e-324, 1e-10, 0.005, 0.3, 0.70710678, 1.0, 1.4142, 2.0, 3.5, 1e10, 1.7e308 }) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(Streuzahlen::Ln(x), std::log(x), 4e-16 * std::max(1.0, std::fabs(std::log(x))));
    }
    // No tolerance here: the logarithm of 1 must be exactly zero.
    EXPECT_EQ(Streuzahlen::Ln(1.0), 0.0);
    // The results span roughly 1e-304 to 1e304, so one absolute tolerance could not fit them all.
    // The quotient is held against 1 instead, within less than two steps of the double at 1.
    for (double x : { -700.0, -20.0, -1.0, -0.3466, 0.0, 1e-12, 0.5, 1.0, 3.0, 50.0, 700.0 }) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(Streuzahlen::Exp(x) / std::exp(x), 1.0, 4e-16);
    }
}

// The seed is fixed, so the outcome is repeatable. The tolerances leave room for chance: with
// 200000 draws the mean has a standard error of about 0.0022 and the share beyond 1.96 one of
// about 0.0005, against allowed deviations of 0.01 and 0.003.
TEST(Streuzahlen, NormalverteilungHatMittelNullUndStreuungEins)
{
    Streuzahlen::Zufall z(42);
    double summe = 0, quadrate = 0;
    std::int32_t jenseits196 = 0;
    constexpr int n = 200000;
    for (int i = 0; i < n; ++i) {
        const double x = z.Normal();
        summe += x;
        quadrate += x * x;
        // The comparison adds 0 or 1. In a standard normal distribution 5 % of the values lie
        // beyond 1.959964 on the two sides together, which also tests the tails that mean and
        // variance say little about.
        jenseits196 += std::fabs(x) > 1.959964;
    }
    EXPECT_NEAR(summe / n, 0.0, 0.01);
    EXPECT_NEAR(quadrate / n, 1.0, 0.01);
    EXPECT_NEAR(jenseits196 / double(n), 0.05, 0.003);
}

// Stomach emptying and Km are collected as logarithms because their factors are lognormal: a
// median of 1 becomes 0, and the table's spread is the standard deviation of the logarithm. The
// fluid factor and the elimination are normal and are measured directly.
TEST(Streuung, FaktorenHabenMedianEinsUndDieStreuungDerTabelle)
{
    Streuungseinstellung e = Einstellung(0, 7);
    std::vector<double> r, abbau, magen, km;
    for (std::int32_t i = 0; i < 20000; ++i) {
        const Streufaktoren f = FaktorenZiehen(e, false, i);
        r.push_back(f.Fluessigkeitsfaktor);
        abbau.push_back(f.Abbau);
        magen.push_back(std::log(f.Magenentleerung));
        km.push_back(std::log(f.Michaeliskonstante));
    }
    // Takes its list by value because nth_element reorders it. With 20000 values it returns the
    // upper of the two middle ones, index 10000, which is close enough for these tolerances.
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    // Divides by the number of values, not by one less; at 20000 values the difference is far
    // below the tolerances.
    const auto sd = [](const std::vector<double> &v) {
        double m = 0, q = 0;
        for (double x : v)
            m += x;
        m /= double(v.size());
        for (double x : v)
            q += (x - m) * (x - m);
        return std::sqrt(q / double(v.size()));
    };
    EXPECT_NEAR(median(r), 1.0, 0.005);
    EXPECT_NEAR(sd(r), 0.12, 0.003); // women
    EXPECT_NEAR(median(abbau), 1.0, 0.01);
    EXPECT_NEAR(sd(abbau), 0.26, 0.006); // hardly truncated at 0
    EXPECT_GT(*std::min_element(abbau.begin(), abbau.end()), 0.0);
    EXPECT_NEAR(median(magen), 0.0, 0.02);
    EXPECT_NEAR(sd(magen), 0.6, 0.012);
    EXPECT_NEAR(sd(km), 0.6, 0.012);
}

// Keeps comparisons between settings fair: with the same seed and run number, changing the spread
// of one constant must not give the others new random values. If fixing a constant shifted the
// random sequence, the bit comparisons of the two untouched factors would fail.
TEST(Streuung, EineStreuungAendernLaesstDieAnderenFaktorenStehen)
{
    Streuungseinstellung a = Einstellung(0, 3);
    Streuungseinstellung b = a;
    b.Streuung[2] = 0.0; // stomach fixed
    b.Streuung[3] = std::nullopt; // Km back to fixed
    for (std::int32_t i = 0; i < 50; ++i) {
        const Streufaktoren fa = FaktorenZiehen(a, true, i);
        const Streufaktoren fb = FaktorenZiehen(b, true, i);
        EXPECT_EQ(Bits(fa.Fluessigkeitsfaktor), Bits(fb.Fluessigkeitsfaktor));
        EXPECT_EQ(Bits(fa.Abbau), Bits(fb.Abbau));
        // A spread of zero and an absent spread are different inputs, yet both must give a factor
        // of exactly 1, so that the constant stays unchanged to the last bit.
        EXPECT_EQ(fb.Magenentleerung, 1.0);
        EXPECT_EQ(fb.Michaeliskonstante, 1.0);
    }
}

// Every kernel this processor has, each lane against AbendBerechnen of the same constants: same
// length, same end, the same bits in every sample.
TEST(Buendellauf, JedeSpurRechnetDieBitsDesEinzellaufs)
{
    // Without this check an empty list of widths would skip the loops below and the test would
    // pass without having compared anything.
    ASSERT_FALSE(Buendellauf::Breiten().empty());
    for (const Fall &f : Faelle()) {
        SCOPED_TRACE(f.Name);
        // The inflow plan comes from the unvaried scenario and serves all its variants, in the
        // single runs as in the lanes. The runs therefore differ only in their constants.
        const Zuflussplan plan = ZuflussplanBilden(f.S);
        const Streuungseinstellung e = Einstellung(0, 11);
        std::vector<Szenario> varianten;
        std::vector<Laufkonstanten> k;
        // 21 is odd, so with an even width the last bundle is only partly filled: width 4 gives
        // five full bundles and one with a single run, width 8 two full ones and one with five.
        for (std::int32_t i = 0; i < 21; ++i) {
            varianten.push_back(VariiertesSzenario(f.S, FaktorenZiehen(e, f.S.Maennlich, i)));
            k.push_back(LaufkonstantenAus(varianten.back()));
        }
        std::vector<Abendverlauf> einzeln;
        for (const Szenario &v : varianten)
            einzeln.push_back(AbendBerechnen(v, plan));
        for (std::size_t breite : Buendellauf::Breiten()) {
            SCOPED_TRACE(breite);
            // One object computes all bundles of a width in turn, so this also shows that nothing
            // of the previous bundle remains. The results of a bundle must be read before the next
            // call of Rechnen.
            Buendellauf lauf(breite);
            for (std::size_t anfang = 0; anfang < k.size(); anfang += breite) {
                const std::size_t anzahl = std::min(breite, k.size() - anfang);
                lauf.Rechnen(f.S, plan, std::span(k).subspan(anfang, anzahl));
                for (std::size_t j = 0; j < anzahl; ++j) {
                    SCOPED_TRACE(anfang + j);
                    const Abendverlauf &v = einzeln[anfang + j];
                    // Fatal on a mismatch, because the loop below reads the lane's samples up to
                    // this length.
                    ASSERT_EQ(lauf.Laenge(j), v.Promille.size());
                    EXPECT_EQ(lauf.Ende(j) == Laufende::Abgeschnitten, v.Abgeschnitten);
                    EXPECT_EQ(lauf.Ende(j) == Laufende::Nuechtern, !v.Abgeschnitten);
                    // Deviating samples are counted and reported once, as a lane that drifts off
                    // would otherwise produce thousands of messages.
                    std::size_t abweichend = 0;
                    for (std::size_t n = 0; n < v.Promille.size(); ++n)
                        abweichend += Bits(lauf.Promille(j, n)) != Bits(v.Promille[n]);
                    EXPECT_EQ(abweichend, 0u);
                    // The maximum and, from it on, the first sample below each limit.
                    const auto hoechste = static_cast<std::size_t>(
                        std::max_element(v.Promille.begin(), v.Promille.end()) - v.Promille.begin());
                    // max_element returns the first of several equal maxima, so a lane must also
                    // name the earliest.
                    EXPECT_EQ(lauf.Hoechste(j), hoechste);
                    EXPECT_EQ(Bits(lauf.Hoechster(j)), Bits(v.Promille[hoechste]));
                    // There are ten samples per minute. The search begins one sample after the
                    // maximum's rounded minute, but never before the maximum: a maximum at sample
                    // 123 rounds to minute 12, whose next sample 121 is too early, so it begins at
                    // 123; one at 127 rounds to minute 13 and it begins at 131.
                    const auto ab = std::max<std::size_t>(
                        hoechste, 10 * static_cast<std::size_t>(ProbeInMinuten(static_cast<std::int32_t>(hoechste))) + 1);
                    for (std::size_t g = 0; g < BuendelGrenzen; ++g) {
                        // Stays at -1 if no sample reaches the threshold before the run ends; the
                        // loop stops at the first hit. A sample equal to the threshold already
                        // counts.
                        std::int32_t erwartet = -1;
                        for (std::size_t n = ab; n < v.Promille.size() && erwartet < 0; ++n)
                            if (v.Promille[n] <= BuendelSchwellen()[g])
                                erwartet = static_cast<std::int32_t>(n);
                        EXPECT_EQ(lauf.UnterAbMaximum(g, j), erwartet) << "Grenze " << g;
                    }
                }
            }
        }
    }
}

// A lane whose values become infinite or NaN is marked in that lane alone; the others run on.
TEST(Buendellauf, EineScheiterndeSpurStoertDieAnderenNicht)
{
    const Szenario s = StartSzenario();
    const Zuflussplan plan = ZuflussplanBilden(s);
    Laufkonstanten gut = LaufkonstantenAus(s);
    Laufkonstanten ohneFluessigkeit = gut;
    ohneFluessigkeit.Fluessigkeitsfaktor = 0; // 0 / 0 at the first step
    Laufkonstanten riesig = gut;
    riesig.My = -1e308; // overflows while the stomach still empties
    const Abendverlauf einzeln = AbendBerechnen(s, plan);
    for (std::size_t breite : Buendellauf::Breiten()) {
        SCOPED_TRACE(breite);
        Buendellauf lauf(breite);
        // The two failing runs take the first and the last lane, so the sound ones lie between
        // them. At width 2 no lane is left between, and only the failures are checked.
        std::vector<Laufkonstanten> k(breite, gut);
        k[0] = ohneFluessigkeit;
        k[breite - 1] = riesig;
        lauf.Rechnen(s, plan, k);
        EXPECT_EQ(lauf.Ende(0), Laufende::NichtEndlich);
        // The first step already fails, so only the starting sample counts. The other failing lane
        // has no expected length, since its overflow comes at some later step.
        EXPECT_EQ(lauf.Laenge(0), 1u);
        EXPECT_EQ(lauf.Ende(breite - 1), Laufende::NichtEndlich);
        for (std::size_t j = 1; j + 1 < breite; ++j) {
            ASSERT_EQ(lauf.Laenge(j), einzeln.Promille.size());
            EXPECT_EQ(Bits(lauf.Promille(j, einzeln.Promille.size() - 1)), Bits(einzeln.Promille.back()));
        }
    }
}

// The plain reference: every run one after another, every list sorted whole, nearest rank.
Streuungsergebnis Referenz(const Szenario &s, const Streuungseinstellung &e)
{
    std::vector<Abendverlauf> verlaeufe;
    std::vector<Abendwerte> werte;
    for (std::int32_t i = 0; i < e.Laeufe; ++i) {
        verlaeufe.push_back(AbendBerechnen(VariiertesSzenario(s, FaktorenZiehen(e, s.Maennlich, i))));
        werte.push_back(AbendAuswerten(verlaeufe.back()));
    }
    // Nearest rank, counted from zero. With 203 runs the 5th percentile is ceil(10.15) - 1 = 10,
    // the median ceil(101.5) - 1 = 101 and the 95th ceil(192.85) - 1 = 192. The product is a whole
    // number before the division. A percentile of 0 would wrap around below zero.
    const auto rang = [&](std::int32_t p) {
        return static_cast<std::size_t>(std::ceil(p * e.Laeufe / 100.0)) - 1;
    };
    // Runs that never go above a limit come first, then the values, then the runs not below it in 48
    // hours.
    struct Wert {
        bool NieDarueber = false;
        std::optional<double> Zahl;
    };
    // Only reached times are sorted; the two other groups are just counted and take the places
    // before and after them. With 203 runs, 20 never above the limit and 150 times, rank 10 falls
    // in the first group, rank 101 is erreicht[81], and rank 192 would be erreicht[172], past the
    // 150, so that percentile stays empty.
    const auto streuung = [&](auto holen) {
        Anzeigestreuung a;
        std::vector<double> erreicht;
        for (const Abendwerte &w : werte) {
            const Wert x = holen(w);
            if (x.NieDarueber)
                ++a.NieDarueber;
            else if (x.Zahl)
                erreicht.push_back(*x.Zahl);
            else
                ++a.NieErreicht;
        }
        std::sort(erreicht.begin(), erreicht.end());
        for (std::size_t i = 0; i < PerzentilStufen.size(); ++i) {
            const std::size_t r = rang(PerzentilStufen[i]);
            const auto nie = static_cast<std::size_t>(a.NieDarueber);
            a.PerzentilNieDarueber[i] = r < nie;
            // The first condition must come first: both numbers are unsigned, and r - nie would
            // wrap to a huge value if r were smaller.
            if (r >= nie && r - nie < erreicht.size())
                a.Perzentil[i] = erreicht[r - nie];
        }
        return a;
    };
    const auto zeit = [](const Grenzzeit &g) {
        return Wert { g.NieDarueber, g.Ab ? std::optional<double>(*g.Ab) : std::nullopt };
    };
    Streuungsergebnis r;
    // Gescheitert keeps its default here, so the comparison also demands that the tested
    // calculation reports no failed runs beyond that.
    r.Laeufe = e.Laeufe;
    // The first run's beginning stands for all of them, which needs at least one run and the same
    // starting minute in each.
    r.Beginn = verlaeufe[0].Beginn;
    r.Pmax = streuung([](const Abendwerte &w) { return Wert { false, w.Pmax }; });
    r.Tmax = streuung([](const Abendwerte &w) { return Wert { false, double(w.Tmax) }; });
    r.T05 = streuung([&](const Abendwerte &w) { return zeit(w.T05); });
    r.T029 = streuung([&](const Abendwerte &w) { return zeit(w.T029); });
    r.T000 = streuung([&](const Abendwerte &w) { return zeit(w.T000); });
    std::size_t laengste = 0;
    for (const Abendverlauf &v : verlaeufe)
        laengste = std::max(laengste, v.Promille.size());
    // The first sample after the last one at or above 0.005 promille: from its minute on the run counts
    // with its sample there or later, never one still above.
    std::vector<std::optional<std::size_t>> nuechtern;
    for (std::size_t i = 0; i < verlaeufe.size(); ++i) {
        const std::vector<double> &p = verlaeufe[i].Promille;
        // Walks back from the end over the samples below the limit. It stops at p.size() if the
        // last sample is still above and at 0 if none ever was; the first case is why the index is
        // clamped again where it is used.
        std::size_t k = p.size();
        while (k > 0 && Erweitert(p[k - 1]) < Nuechterngrenze)
            --k;
        nuechtern.push_back(werte[i].T000.Ab ? std::optional<std::size_t>(k) : std::nullopt);
    }
    // One row of the band per minute, up to the end of the longest run.
    for (std::size_t n = 0; n < laengste; n += 10) {
        std::vector<double> spalte;
        for (std::size_t i = 0; i < verlaeufe.size(); ++i) {
            const std::vector<double> &p = verlaeufe[i].Promille;
            // A run that has already ended keeps counting with its last sample, so that each
            // column holds one value per run and the ranks stay valid.
            std::size_t probe = std::min(n, p.size() - 1);
            // The readout is rounded to a minute, whose own sample can still lie above the limit.
            // If it is minute 123 and the last sample above is 1232, then row n = 1230 takes
            // sample 1233 instead of 1230, and band and readout agree about this run.
            if (nuechtern[i] && r.Beginn + static_cast<std::int32_t>(n / 10) >= *werte[i].T000.Ab)
                probe = std::min(std::max(n, *nuechtern[i]), p.size() - 1);
            spalte.push_back(p[probe]);
        }
        std::sort(spalte.begin(), spalte.end());
        std::array<double, PerzentilStufen.size()> band {};
        for (std::size_t i = 0; i < PerzentilStufen.size(); ++i)
            band[i] = spalte[rang(PerzentilStufen[i])];
        r.Band.push_back(band);
    }
    return r;
}

// A fatal failure in here ends only this helper; the calling function goes on with its next
// comparison. The trace names the readout concerned.
void ErwarteGleich(const Anzeigestreuung &a, const Anzeigestreuung &b, const char *name)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(a.NieErreicht, b.NieErreicht);
    EXPECT_EQ(a.NieDarueber, b.NieDarueber);
    EXPECT_EQ(a.PerzentilNieDarueber, b.PerzentilNieDarueber);
    for (std::size_t i = 0; i < PerzentilStufen.size(); ++i) {
        // Must be fatal, since the lines below read both values once the first is known to exist.
        ASSERT_EQ(a.Perzentil[i].has_value(), b.Perzentil[i].has_value()) << PerzentilStufen[i];
        if (a.Perzentil[i]) {
            EXPECT_EQ(Bits(*a.Perzentil[i]), Bits(*b.Perzentil[i])) << PerzentilStufen[i];
        }
    }
}

void ErwarteGleich(const Streuungsergebnis &a, const Streuungsergebnis &b)
{
    EXPECT_EQ(a.Laeufe, b.Laeufe);
    EXPECT_EQ(a.Gescheitert, b.Gescheitert);
    EXPECT_EQ(a.Beginn, b.Beginn);
    ErwarteGleich(a.Pmax, b.Pmax, "Pmax");
    ErwarteGleich(a.Tmax, b.Tmax, "Tmax");
    ErwarteGleich(a.T05, b.T05, "T05");
    ErwarteGleich(a.T029, b.T029, "T029");
    ErwarteGleich(a.T000, b.T000, "T000");
    ASSERT_EQ(a.Band.size(), b.Band.size());
    std::size_t abweichend = 0;
    // Compares the bytes of a whole row, hence all percentiles of that minute at once, with the
    // same strictness as Bits.
    for (std::size_t m = 0; m < a.Band.size(); ++m)
        abweichend += std::memcmp(a.Band[m].data(), b.Band[m].data(), sizeof a.Band[m]) != 0;
    EXPECT_EQ(abweichend, 0u);
}

// The band's percentiles against the plain reference, computed in lanes on both threads and one
// run after another: the same bits whichever way.
TEST(StreuungBerechnen, PerzentileWieDieEinfacheReferenz)
{
    for (const Fall &f : Faelle()) {
        SCOPED_TRACE(f.Name);
        const Streuungseinstellung e = Einstellung(203, 5);
        const Streuungsergebnis referenz = Referenz(f.S, e);
        for (Rechenweise weise : { Rechenweise { 0, 1 }, Rechenweise { 4, 2 }, Rechenweise { 4, 13 }, SchnellsteRechenweise() }) {
            SCOPED_TRACE(testing::Message() << weise.Breite << " Spuren, " << weise.Faeden << " Fäden");
            ErwarteGleich(StreuungBerechnen(f.S, e, weise), referenz);
        }
    }
}

// The band's tail and the sober readout count the same runs: from the latest maximum on, at every
// minute, a percentile of the band is below 0.005 promille exactly when more runs than its rank are
// sober by their readout, and so is the readout's own percentile. The runs are computed here one by
// one; their samples confirm the readouts to the minute.
TEST(StreuungBerechnen, BandUndNuechternZaehlenDieselbenLaeufe)
{
    // The braces copy each case into the list, so nothing refers to the temporary vectors once the
    // loop begins.
    for (const Fall &f : { Faelle()[0], Faelle()[1], Faelle()[2] }) {
        SCOPED_TRACE(f.Name);
        const Streuungseinstellung e = Einstellung(211, 12);
        std::vector<std::int32_t> nuechtern; // clock minutes
        std::int32_t spaetesterHoechster = 0;
        std::int32_t beginn = 0;
        for (std::int32_t i = 0; i < e.Laeufe; ++i) {
            const Abendverlauf v = AbendBerechnen(VariiertesSzenario(f.S, FaktorenZiehen(e, f.S.Maennlich, i)));
            const Abendwerte w = AbendAuswerten(v);
            beginn = v.Beginn;
            spaetesterHoechster = std::max(spaetesterHoechster, w.Tmax);
            // A run not sober within 48 hours is sober at no minute of the band.
            nuechtern.push_back(w.T000.Ab.value_or(std::numeric_limits<std::int32_t>::max()));
            if (!w.T000.Ab)
                continue;
            // A minute before the readout the run is still above the limit, a minute after it below
            // (or its course has ended below it).
            const auto probe = static_cast<std::size_t>(10 * (*w.T000.Ab - v.Beginn));
            // The index is unsigned, so this needs a readout at least one minute after the
            // beginning.
            EXPECT_FALSE(Erweitert(v.Promille[probe - 10]) < Nuechterngrenze);
            EXPECT_LT(Erweitert(v.Promille[std::min(probe + 10, v.Promille.size() - 1)]), Nuechterngrenze);
        }
        const auto laeufe = static_cast<std::size_t>(e.Laeufe);
        for (Rechenweise weise : { Rechenweise { 0, 1 }, Rechenweise { 4, 2 }, SchnellsteRechenweise() }) {
            SCOPED_TRACE(testing::Message() << weise.Breite << " Spuren, " << weise.Faeden << " Fäden");
            const Streuungsergebnis r = StreuungBerechnen(f.S, e, weise);
            ASSERT_EQ(r.Beginn, beginn);
            std::size_t geprueft = 0;
            // Starts at the latest maximum because before it a run can be below the limit while
            // still rising, which would push the band down without the run being sober.
            for (std::size_t m = static_cast<std::size_t>(spaetesterHoechster - beginn); m < r.Band.size(); ++m) {
                const std::int32_t uhr = beginn + static_cast<std::int32_t>(m);
                const auto sober = static_cast<std::size_t>(
                    std::count_if(nuechtern.begin(), nuechtern.end(), [&](std::int32_t t) { return t <= uhr; }));
                for (std::size_t p = 0; p < PerzentilStufen.size(); ++p) {
                    // The sober runs hold the lowest places of the sorted column. Of 211 runs the
                    // median has rank 105, counted from zero, so it is below the limit as soon as
                    // 106 runs are sober, and not with 105.
                    const bool darunter = PerzentilRang(PerzentilStufen[p], laeufe) < sober;
                    ASSERT_EQ(Erweitert(r.Band[m][p]) < Nuechterngrenze, darunter)
                        << "Minute " << m << ", " << PerzentilStufen[p] << ". Perzentil, " << sober << " nüchtern";
                    // The same count seen from the times: the sorted readout at that rank has
                    // passed exactly when more runs than the rank are sober. An empty percentile
                    // counts as not yet passed.
                    ASSERT_EQ(r.T000.Perzentil[p] && *r.T000.Perzentil[p] <= uhr, darunter);
                }
                ++geprueft;
            }
            // Guards against a loop that checks few or no minutes, for instance because the band
            // ends soon after the latest maximum.
            EXPECT_GT(geprueft, 100u);
        }
    }
}

// The main window's calculation: without spread every run is its course, so each percentile of every
// minute is that minute's sample, bit for bit, and the readouts are the main window's.
TEST(StreuungBerechnen, HauptrechnungOhneStreuungIstIhrVerlauf)
{
    using test::Eingaben;
    const struct {
        const char *Name;
        Eingaben E;
    } faelle[] = { { "Startwerte", {} }, { "kurz", { 1, 20, 70, true, 10, true } },
        { "Frau", { 45, 60, 58, false, 0, true } }, { "zehn Stunden", { 600, 300, 90, true, 10, false } },
        { "ganzer Tag", { 900, 500, 60, false, 30, true } } };
    Streuungseinstellung e = Einstellung(40, 3);
    // All four have to be set, since Einstellung frees Km with a spread of 0.6. The 40 runs are
    // then identical and every rank finds the same value.
    e.Streuung = { 0.0, 0.0, 0.0, 0.0 };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Name);
        const auto z = test::Berechnet(f.E);
        const Auswertung werte = Auswerten(*z);
        for (Rechenweise weise : { Rechenweise { 0, 1 }, Rechenweise { 4, 2 }, Rechenweise { 4, 13 }, SchnellsteRechenweise() }) {
            SCOPED_TRACE(weise.Breite);
            const Streuungsergebnis r = StreuungBerechnen(*z, e, weise);
            ASSERT_EQ(r.Band.size(), static_cast<std::size_t>(AnzahlSchritte / 10 + 1));
            EXPECT_EQ(r.Beginn, 0);
            std::size_t abweichend = 0;
            for (std::size_t m = 0; m < r.Band.size(); ++m)
                for (double p : r.Band[m])
                    abweichend += Bits(p) != Bits(z->PromilleVerlauf[10 * m]);
            EXPECT_EQ(abweichend, 0u);
            EXPECT_EQ(Bits(*r.Pmax.Perzentil[2]), Bits(werte.Pmax));
            EXPECT_EQ(*r.Tmax.Perzentil[2], werte.Tmax);
            // A limit not reached must be empty on both sides, and the whole minutes are converted
            // so that the two optionals can be compared.
            EXPECT_EQ(r.T029.Perzentil[2], werte.T029 ? std::optional<double>(*werte.T029) : std::nullopt);
            EXPECT_EQ(r.T000.Perzentil[2], werte.T000 ? std::optional<double>(*werte.T000) : std::nullopt);
        }
    }
}

// With spread, the lanes give what the runs one after another give, whichever way they are computed.
TEST(StreuungBerechnen, HauptrechnungInSpurenWieEinzeln)
{
    const auto z = test::Berechnet();
    const Streuungseinstellung e = Einstellung(150, 8);
    // Width 0 computes the runs one by one; the thread count is the same as in the lanes below, so
    // only the width differs.
    const Streuungsergebnis einzeln = StreuungBerechnen(*z, e, { 0, 2 });
    for (std::size_t breite : Buendellauf::Breiten()) {
        SCOPED_TRACE(breite);
        ErwarteGleich(StreuungBerechnen(*z, e, { breite, 2 }), einzeln);
    }
    // The spread is there: the 5th percentile of the time below the driving limit is before the median.
    // The late end lies beyond the 15 computed hours for some runs.
    ASSERT_TRUE(einzeln.T029.Perzentil[0] && einzeln.T029.Perzentil[2]);
    EXPECT_LT(*einzeln.T029.Perzentil[0], *einzeln.T029.Perzentil[2]);
    EXPECT_GT(einzeln.T029.NieErreicht, 0);
}

TEST(StreuungBerechnen, MancheLaeufeWerdenNichtNuechternUndDasWirdGezaehlt)
{
    const Streuungsergebnis r = StreuungBerechnen(Tagelang(), Einstellung(300, 9));
    EXPECT_GT(r.T000.NieErreicht, 0);
    EXPECT_LT(r.T000.NieErreicht, 300);
    // With 300 runs the 95th percentile has rank 284, so it is empty only if at least 16 runs do
    // not get sober. The 5th has rank 14 and needs at least 15 that do.
    EXPECT_FALSE(r.T000.Perzentil[4].has_value());
    EXPECT_TRUE(r.T000.Perzentil[0].has_value());
}

TEST(StreuungBerechnen, GleicheSaatGleicheBytesAndereSaatAndereLaeufe)
{
    const Szenario s = test::Zehnerabend();
    const Streuungsergebnis a = StreuungBerechnen(s, Einstellung(500, 77));
    const Streuungsergebnis b = StreuungBerechnen(s, Einstellung(500, 77));
    ErwarteGleich(a, b);
    const Streuungsergebnis c = StreuungBerechnen(s, Einstellung(500, 78));
    // The seed has to reach the factors: with a neighbouring seed even the median of 500 runs must
    // differ in its bits.
    EXPECT_NE(Bits(*a.Pmax.Perzentil[2]), Bits(*c.Pmax.Perzentil[2]));
}

TEST(StreuungBerechnen, ScheitertJederLaufDannMitDerMeldungDesSzenarios)
{
    Szenario s = StartSzenario();
    s.Gewicht = 0;
    std::string erwartet;
    // The expected message is taken from a single run of the unvaried scenario, so the test
    // follows a change of wording. If that run threw nothing, the check after it would stop the
    // test.
    try {
        AbendBerechnen(s);
    } catch (const Fehler &f) {
        erwartet = f.what();
    }
    ASSERT_FALSE(erwartet.empty());
    try {
        StreuungBerechnen(s, Einstellung(40, 1));
        FAIL() << "keine Ausnahme";
    } catch (const Fehler &f) {
        EXPECT_EQ(f.what(), erwartet);
    }
}

TEST(Streuungszeilen, TexteNennenMittelSpanneUndNieErreichte)
{
    Streuungsergebnis r;
    // The expected middle values come from the single run in mittel, not from the median: the
    // maximum reads 0,68 although the median here is 0.8. The ranges use only the first and last
    // percentile, so the zeros between them would show up as 00:00 if they were used.
    r.Laeufe = 1000;
    r.Pmax.Perzentil = { 0.571, 0.7, 0.8, 0.9, 1.114 };
    r.Tmax.Perzentil = { 21 * 60 + 10.0, 0.0, 0.0, 0.0, 22 * 60.0 };
    r.T05.Perzentil = { 24 * 60 + 55.0, 0.0, 0.0, 0.0, 27 * 60 + 10.0 };
    r.T029.Perzentil = { 25 * 60.0, 0.0, 0.0, 0.0, std::nullopt };
    // Set independently of the empty percentile above, as the text takes the number from the count
    // alone. In a calculated result of 1000 runs, an empty 95th percentile would need at least 51
    // such runs.
    r.T029.NieErreicht = 12;
    r.T000.Perzentil = { 26 * 60.0, 0.0, 0.0, 0.0, 29 * 60 + 5.0 };
    // T000 is left without a time, which tests the wording for a middle run that does not get
    // sober within the computed hours.
    Abendwerte mittel;
    mittel.Pmax = 0.684;
    mittel.Tmax = 21 * 60 + 48;
    mittel.T05.Ab = 25 * 60 + 40;
    mittel.T029.Ab = 26 * 60;
    const Streuungszeilen z = StreuungszeilenBilden(StartSzenario(), Streuungseinstellung {}, mittel, r);
    EXPECT_EQ(z.Kopf,
        "1000 Läufe, Saat 1: Flüssigkeitsfaktor r normal, VK 10,00 %, Abbau (höchste Rate) normal, VK 26,00 %, "
        "Magenentleerung lognormal, σ 0,60, Michaeliskonstante K_m fest");
    EXPECT_EQ(z.Maximum, "max. 0,68 ‰ um 21:48, 90 % zwischen 0,57 und 1,11 ‰, zwischen 21:10 und 22:00");
    EXPECT_EQ(z.Unter05, "unter 0,5 ‰ ab 01:40 (+1), 90 % zwischen 00:55 (+1) und 03:10 (+1)");
    EXPECT_EQ(z.Fahrtuechtigkeit,
        "unter 0,29 ‰ ab 02:00 (+1), 90 % zwischen 01:00 (+1) und nach 48 Stunden; 12 von 1000 Läufen nicht "
        "innerhalb von 48 Stunden");
    EXPECT_EQ(z.Ernuechterung,
        "nüchtern (unter 0,005 ‰) ab nicht innerhalb von 48 Stunden, 90 % zwischen 02:00 (+1) und 05:05 (+1)");
    // The unfavourable case takes the last percentile of each time, that is the late end of the
    // ranges above.
    EXPECT_EQ(z.Ungunstig,
        "Ungünstiger Fall: unter 0,5 ‰ ab 03:10 (+1), unter 0,29 ‰ nicht innerhalb von 48 Stunden, nüchtern ab "
        "05:05 (+1)");
    EXPECT_TRUE(z.Gescheitert.empty());
}

// Runs that never reach a limit are below it all the time: they count as earliest, and where the
// percentile falls among them the text says so with their number instead of a time.
TEST(Streuungszeilen, NieUeberDerGrenze)
{
    Streuungsergebnis r;
    r.Laeufe = 1000;
    r.Pmax.Perzentil = { 0.2, 0.3, 0.35, 0.4, 0.52 };
    r.Tmax.Perzentil = { 21 * 60 + 10.0, 0.0, 0.0, 0.0, 22 * 60.0 };
    r.T05.PerzentilNieDarueber = { true, true, true, true, true };
    // The five flags fit this number: the 95th percentile of 1000 runs has rank 949, which still
    // falls among the 970.
    r.T05.NieDarueber = 970;
    // Of 80 runs never above the limit only the 5th percentile, rank 49, falls among them. The
    // range then has no early time, so the text names only the late end and speaks of 95 % instead
    // of 90 %.
    r.T029.PerzentilNieDarueber = { true, false, false, false, false };
    r.T029.Perzentil = { std::nullopt, 23 * 60.0, 23 * 60.0, 23 * 60.0, 24 * 60 + 30.0 };
    r.T029.NieDarueber = 80;
    r.T000.Perzentil = { 26 * 60.0, 0.0, 0.0, 0.0, 29 * 60 + 5.0 };
    Abendwerte mittel;
    mittel.Pmax = 0.35;
    mittel.Tmax = 21 * 60 + 48;
    mittel.T05.NieDarueber = true;
    mittel.T029.Ab = 23 * 60;
    mittel.T000.Ab = 27 * 60;
    const Streuungszeilen z = StreuungszeilenBilden(StartSzenario(), Streuungseinstellung {}, mittel, r);
    EXPECT_EQ(z.Unter05, "nie über 0,5 ‰; 970 von 1000 Läufen nie über 0,5 ‰");
    EXPECT_EQ(
        z.Fahrtuechtigkeit, "unter 0,29 ‰ ab 23:00, 95 % spätestens ab 00:30 (+1); 80 von 1000 Läufen nie über 0,29 ‰");
    EXPECT_EQ(z.Ernuechterung, "nüchtern (unter 0,005 ‰) ab 03:00 (+1), 90 % zwischen 02:00 (+1) und 05:05 (+1)");
    EXPECT_EQ(z.Ungunstig,
        "Ungünstiger Fall: nie über 0,5 ‰ (970 von 1000 Läufen), unter 0,29 ‰ ab 00:30 (+1), nüchtern ab 05:05 (+1)");
}

} // namespace
} // namespace pegel
