#include "model/Auswertung.h"
#include "model/Fehler.h"
#include "tests/Modellrechnung.h"
#include "tests/werkstatt/Werkstatthilfen.h"
#include "werkstatt/Abendlauf.h"
#include "werkstatt/Abendtexte.h"
#include "werkstatt/Eingabe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace pegel {
namespace {

using test::ErsteAbweichung;
using test::GrammGetraenk;

// How many steps of the main window's run receive inflow: step n does when Trinkdauer is at least
// the clock summed from 0.1 over the n − 1 steps before.
int ZuflussschritteDesHauptfensters(int trinkdauer)
{
    double t = 0;
    int n = 0;
    while (static_cast<double>(trinkdauer) >= t && n < AnzahlSchritte) {
        t += 0.1;
        ++n;
    }
    return n;
}

struct Hauptfall {
    int Trinkdauer; // min
    int Menge; // g
    int Gewicht; // kg
    bool Maennlich;
    Aufgabe Voreinstellung;
    bool Zusatzschritt; // the main window's inflow has 10 × Trinkdauer + 1 steps
};

std::string Beschreibung(const Hauptfall &f)
{
    return std::to_string(f.Trinkdauer) + " min, " + std::to_string(f.Menge) + " g, " + std::to_string(f.Gewicht)
        + " kg, " + (f.Maennlich ? "m" : "w") + ", " + std::string(Angaben(f.Voreinstellung).Beschriftung);
}

// Durations of both kinds: 2, 20, 25, 30 and 60 minutes receive exactly 10 × D steps, the others one more.
const Hauptfall Hauptfaelle[] = {
    { 2, 100, 70, true, Aufgabe::Aufgabe2c, false },
    { 20, 40, 80, false, Aufgabe::Aufgabe2c, false },
    { 25, 60, 55, true, Aufgabe::Aufgabe1, false },
    { 30, 100, 70, true, Aufgabe::Aufgabe2a, false },
    { 60, 250, 95, false, Aufgabe::Aufgabe2b, false },
    { 1, 100, 70, true, Aufgabe::Aufgabe2c, true },
    { 5, 30, 63, false, Aufgabe::Aufgabe2c, true },
    { 10, 100, 70, true, Aufgabe::Aufgabe1, true },
    { 12, 80, 90, true, Aufgabe::Aufgabe2b, true },
    { 90, 150, 70, true, Aufgabe::Aufgabe2c, true },
    { 120, 100, 70, true, Aufgabe::Aufgabe2c, true },
    { 180, 400, 110, false, Aufgabe::Aufgabe2c, true },
};

// The main window's state after "Berechnen" for the case, with the core alone.
std::unique_ptr<Modellzustand> Hauptlauf(const Hauptfall &f)
{
    test::Eingaben e;
    e.Trinkdauer = f.Trinkdauer;
    e.Alkoholmenge = f.Menge;
    e.Gewicht = f.Gewicht;
    e.Maennlich = f.Maennlich;
    e.Resorbtionsdefizit = Angaben(f.Voreinstellung).Resorbtionsdefizit;
    e.MyGewichtsabhaengig = Angaben(f.Voreinstellung).MyGewichtsabhaengig;
    return test::Berechnet(e);
}

Szenario Werkstattfall(const Hauptfall &f)
{
    Szenario s;
    WieAufgabe(s, f.Voreinstellung);
    GeschlechtSetzen(s, f.Maennlich);
    s.Gewicht = f.Gewicht;
    s.Getraenke = { GrammGetraenk(21 * 60 + 30, f.Trinkdauer, f.Menge) };
    return s;
}

// The three series of both runs over the samples that both computed.
struct Vergleich {
    std::size_t Anzahl;
    std::optional<std::size_t> Magen, Blut, Promille;
};

Vergleich Vergleichen(const Abendverlauf &v, const Modellzustand &z)
{
    const std::size_t n = std::min(v.Promille.size(), static_cast<std::size_t>(AnzahlWerte));
    return { n, ErsteAbweichung(v.Magen, z.MagenVerlauf.data(), n), ErsteAbweichung(v.Blut, z.BlutVerlauf.data(), n),
        ErsteAbweichung(v.Promille, z.PromilleVerlauf.data(), n) };
}

TEST(AbendlaufWieHauptfenster, GleichBisAufDenZusaetzlichenZuflussschritt)
{
    int mitZusatz = 0;
    for (const Hauptfall &f : Hauptfaelle) {
        SCOPED_TRACE(Beschreibung(f));
        // The table's second column is the main window's own clock, recounted here.
        ASSERT_EQ(ZuflussschritteDesHauptfensters(f.Trinkdauer), 10 * f.Trinkdauer + (f.Zusatzschritt ? 1 : 0));
        const auto z = Hauptlauf(f);
        const Szenario s = Werkstattfall(f);
        const Abendverlauf v = AbendBerechnen(s);
        ASSERT_GT(v.Promille.size(), static_cast<std::size_t>(10 * f.Trinkdauer + 100));

        const Vergleich eigen = Vergleichen(v, *z);
        if (!f.Zusatzschritt) {
            EXPECT_FALSE(eigen.Magen) << "Magen weicht ab bei Probe " << *eigen.Magen;
            EXPECT_FALSE(eigen.Blut) << "Blut weicht ab bei Probe " << *eigen.Blut;
            EXPECT_FALSE(eigen.Promille) << "Promille weicht ab bei Probe " << *eigen.Promille;
            // The readouts agree too, shifted by the clock time of the start.
            const Auswertung a = Auswerten(*z);
            const Abendwerte w = AbendAuswerten(v);
            EXPECT_EQ(w.Tmax, s.Getraenke[0].Beginn + a.Tmax);
            EXPECT_EQ(w.Pmax, a.Pmax);
            // Where the main window's 900 minutes end above a limit, the workshop's longer course
            // passes it later. One drink goes above a limit once: the time it stays below is the
            // main window's first below after the maximum, unless the peak stays below the limit.
            for (auto [haupt, werkstatt, grenze] :
                { std::tuple { a.T029, w.T029, 0.29 }, std::tuple { a.T000, w.T000, 0.005 } }) {
                EXPECT_LE(werkstatt.Strecken.size(), 1u);
                if (werkstatt.NieDarueber)
                    EXPECT_LT(a.Pmax, grenze);
                else if (haupt)
                    EXPECT_EQ(werkstatt.Ab, s.Getraenke[0].Beginn + *haupt);
                else
                    EXPECT_TRUE(!werkstatt.Ab || *werkstatt.Ab > s.Getraenke[0].Beginn + 900);
            }
            continue;
        }
        ++mitZusatz;
        // The stomach parts at the extra step and the blood one step later.
        const auto extra = static_cast<std::size_t>(10 * f.Trinkdauer + 1);
        EXPECT_EQ(eigen.Magen, extra);
        EXPECT_EQ(eigen.Blut, extra + 1);
        // Given the main window's extra step, the workshop's run is the main window's, bit for bit.
        Zuflussplan plan = ZuflussplanBilden(s);
        ASSERT_EQ(plan.Abschnitte.size(), 1u);
        ASSERT_EQ(plan.Abschnitte[0].Ende, 10 * f.Trinkdauer);
        plan.Abschnitte[0].Ende += 1;
        const Abendverlauf mitSchritt = AbendBerechnen(s, plan);
        const Vergleich gleich = Vergleichen(mitSchritt, *z);
        EXPECT_GT(gleich.Anzahl, extra + 100);
        EXPECT_FALSE(gleich.Magen) << "Magen weicht ab bei Probe " << *gleich.Magen;
        EXPECT_FALSE(gleich.Blut) << "Blut weicht ab bei Probe " << *gleich.Blut;
        EXPECT_FALSE(gleich.Promille) << "Promille weicht ab bei Probe " << *gleich.Promille;
    }
    EXPECT_EQ(mitZusatz, 7);
}

TEST(Abendlauf, DieReihenfolgeDerGetraenkeAendertKeinBit)
{
    Szenario s = test::Zehnerabend();
    const Abendverlauf vorlage = AbendBerechnen(s);
    ASSERT_FALSE(vorlage.Abgeschnitten);
    std::vector<std::size_t> ordnung(s.Getraenke.size());
    std::iota(ordnung.begin(), ordnung.end(), 0u);
    const std::vector<Getraenk> original = s.Getraenke;
    // Reversed, and a few rotations and swaps: the overlapping drinks' rates meet in every order.
    for (int variante = 0; variante < 6; ++variante) {
        SCOPED_TRACE("Variante " + std::to_string(variante));
        if (variante == 0)
            std::reverse(ordnung.begin(), ordnung.end());
        else if (variante % 2 == 1)
            std::rotate(ordnung.begin(), ordnung.begin() + variante, ordnung.end());
        else
            std::swap(ordnung[2], ordnung[3 + static_cast<std::size_t>(variante)]);
        for (std::size_t i = 0; i < ordnung.size(); ++i)
            s.Getraenke[i] = original[ordnung[i]];
        EXPECT_TRUE(test::GleicheBits(AbendBerechnen(s), vorlage));
    }
}

TEST(Abendlauf, AufgenommenIstDieSummeDerGetraenkeMalEinsMinusDefizit)
{
    for (double defizit : { 0.0, 10.0, 27.5 }) {
        SCOPED_TRACE("Defizit " + std::to_string(defizit));
        Szenario s = test::Zehnerabend();
        s.Modell.Resorbtionsdefizit = defizit;
        double summe = 0;
        for (const Getraenk &g : s.Getraenke)
            summe += g.Alkoholgramm();
        const double erwartet = summe * (1 - defizit / 100);
        const Zuflussplan plan = ZuflussplanBilden(s);
        EXPECT_NEAR(plan.Aufgenommen, erwartet, 1e-12 * erwartet);

        // In the course itself: with a body so large that the elimination takes almost nothing, the
        // stomach and the blood hold after 48 hours what was taken up, up to the Runge-Kutta step's
        // own error of the transfer (its stomach loses slightly less per step than the blood gains).
        s.Gewicht = 1000;
        s.Modell.AbbauGrammProStunde = 0;
        const Abendverlauf v = AbendBerechnen(s);
        EXPECT_TRUE(v.Abgeschnitten);
        const double imKoerper = v.Magen.back() + v.Blut.back();
        EXPECT_NEAR(imKoerper, erwartet, 2e-3 * erwartet);
        // Before the last drink ends, the stomach holds part of it: the balance is not trivially met.
        EXPECT_LT(v.Magen[static_cast<std::size_t>(v.Trinkende)], erwartet);
    }
}

TEST(Abendlauf, EndetNuechternNachDemLetztenGetraenkOderNach48Stunden)
{
    Szenario s = test::Zehnerabend();
    const Abendverlauf v = AbendBerechnen(s);
    const Abendwerte w = AbendAuswerten(v);
    ASSERT_FALSE(v.Abgeschnitten);
    ASSERT_TRUE(w.T000.Ab);
    // The last sample is the first at which the readout finds "sober".
    EXPECT_EQ(*w.T000.Ab, v.Beginn + ProbeInMinuten(static_cast<std::int32_t>(v.Promille.size() - 1)));
    EXPECT_GT(static_cast<std::int32_t>(v.Promille.size() - 1), v.Trinkende);
    EXPECT_LT(Erweitert(v.Promille.back()), Nuechterngrenze);
    EXPECT_FALSE(Erweitert(v.Promille[v.Promille.size() - 2]) < Nuechterngrenze);

    // 1 kg of alcohol is not gone in 48 hours: the course stops there, and the limits say so.
    s.Getraenke = { GrammGetraenk(20 * 60, 60, 1000) };
    const Abendverlauf lang = AbendBerechnen(s);
    EXPECT_TRUE(lang.Abgeschnitten);
    EXPECT_EQ(lang.Promille.size(), static_cast<std::size_t>(WerkstattHoechstSchritte + 1));
    const Abendtexte t = AbendtexteBilden(AbendAuswerten(lang));
    EXPECT_EQ(t.Unter05, Werkstatttexte::NichtErreicht);
    EXPECT_EQ(t.Ernuechterung, Werkstatttexte::NichtErreicht);
}

TEST(Abendlauf, ZeitenNachMitternachtTragenIhrenTag)
{
    Szenario s;
    s.Getraenke = { GrammGetraenk(23 * 60 + 30, 30, 60) };
    const Abendwerte w = AbendAuswerten(AbendBerechnen(s));
    const Abendtexte t = AbendtexteBilden(w);
    ASSERT_GE(w.Tmax, 24 * 60);
    EXPECT_EQ(t.Maximum, Uhrzeit(w.Tmax));
    EXPECT_TRUE(t.Maximum.ends_with(" (+1)")) << t.Maximum;
    EXPECT_EQ(t.MaximumPromille, Zweistellig(w.Pmax) + " ‰");
    ASSERT_TRUE(w.T05.Ab && w.T029.Ab && w.T000.Ab);
    EXPECT_LT(*w.T05.Ab, *w.T029.Ab);
    EXPECT_LT(*w.T029.Ab, *w.T000.Ab);
    EXPECT_TRUE(t.Ernuechterung.ends_with(" (+1)")) << t.Ernuechterung;
}

TEST(Abendlauf, EineFehlerhafteRechnungMeldetSichWieImHauptfenster)
{
    Szenario s;
    s.Getraenke = { GrammGetraenk(20 * 60, 10, 100) };
    s.Gewicht = 1e-307; // 100 g in it exceed the largest double in promille
    s.Modell.MyGewichtsabhaengig = false;
    std::string text;
    try {
        AbendBerechnen(s);
    } catch (const Fehler &f) {
        text = f.what();
    }
    EXPECT_EQ(text, Texte::Ueberlauf);
}

// At the edges of the fields' ranges the model computes: the lightest person with the smallest r and
// 200 of the largest drinks, the fastest stomach with and without elimination, the slowest one.
TEST(Abendlauf, AnDenGrenzenDerRegelnRechenbar)
{
    struct Randfall {
        const char *Name;
        void (*Setzen)(Szenario &s);
    };
    const Randfall faelle[] = {
        { "1 kg, r 0,1, 200 × 10000 g",
            [](Szenario &s) {
                s.Gewicht = Felder::Gewicht.Mindestens;
                s.Modell.Fluessigkeitsfaktor = Felder::Fluessigkeitsfaktor.Mindestens;
                s.Modell.Resorbtionsrate = Felder::ResorbtionsrateProMinute.Hoechstens;
                s.Getraenke.assign(Grenzen::Getraenke, GrammGetraenk(20 * 60, 1, Felder::Gramm.Hoechstens));
            } },
        { "schnellster Magen ohne Abbau",
            [](Szenario &s) {
                s.Modell.Resorbtionsrate = Felder::ResorbtionsrateProMinute.Hoechstens;
                s.Modell.AbbauGrammProStunde = 0;
            } },
        { "schnellster Magen, größter Abbau, kleinste r und Gewicht",
            [](Szenario &s) {
                s.Modell.Resorbtionsrate = Felder::ResorbtionsrateProMinute.Hoechstens;
                s.Modell.AbbauGrammProStunde = Felder::Abbau.Hoechstens;
                s.Modell.MyGewichtsabhaengig = false;
                s.Gewicht = Felder::Gewicht.Mindestens;
                s.Modell.Fluessigkeitsfaktor = Felder::Fluessigkeitsfaktor.Mindestens;
            } },
        { "langsamster Magen", [](Szenario &s) { s.Modell.Resorbtionsrate = RateAusHalbwertszeit(10000); } },
    };
    for (const Randfall &f : faelle) {
        SCOPED_TRACE(f.Name);
        Szenario s = StartSzenario();
        f.Setzen(s);
        ASSERT_EQ(SzenarioPruefen(s), "");
        EXPECT_NO_THROW(AbendBerechnen(s));
    }
}

// A failed course names its cause after the model's message, as far as the constants show it.
TEST(Abendlauf, RechenfehlerNenntDieUrsache)
{
    struct Ursachenfall {
        const char *Name;
        void (*Setzen)(Szenario &s);
        const char *Text;
    };
    const Ursachenfall faelle[] = {
        { "Magen zu schnell", [](Szenario &s) { s.Modell.Resorbtionsrate = 100; },
            "Gleitkommaüberlauf. Die Magenentleerung von 6000 1/h ist für Schritte von 0,1 Min. zu schnell: der "
            "Mageninhalt wächst von Schritt zu Schritt." },
        { "Gewicht winzig", [](Szenario &s) { s.Gewicht = 5e-324; },
            "Gleitkommaüberlauf. Gewicht × Flüssigkeitsfaktor r = 4,941e-324 kg ist zu klein: die Promille wachsen "
            "über jedes Maß." },
        { "r winzig", [](Szenario &s) { s.Modell.Fluessigkeitsfaktor = 1e-310; },
            "Gleitkommaüberlauf. Gewicht × Flüssigkeitsfaktor r = 7e-309 kg ist zu klein: die Promille wachsen über "
            "jedes Maß." },
    };
    for (const Ursachenfall &f : faelle) {
        SCOPED_TRACE(f.Name);
        Szenario s = StartSzenario();
        f.Setzen(s);
        std::string text;
        try {
            AbendBerechnen(s);
        } catch (const Fehler &fehler) {
            text = RechenfehlerText(s, fehler.what());
        }
        EXPECT_EQ(text, f.Text);
    }
    Szenario steil = StartSzenario();
    steil.Modell.AbbauGrammProStunde = 1000;
    steil.Modell.MyGewichtsabhaengig = false;
    steil.Modell.Michaeliskonstante = 1e-3;
    EXPECT_EQ(RechenfehlerText(steil, "Ungültige Gleitkommaoperation"),
        "Ungültige Gleitkommaoperation. Der Abbau von 1000 g/h ist bei einer Michaeliskonstante von 0,001 ‰ und "
        "Gewicht × r = 46,67 kg für Schritte von 0,1 Min. zu steil: bei kleinen Konzentrationen schwingt die Rechnung "
        "auf. Eine größere Michaeliskonstante oder ein kleinerer Abbau lässt sich rechnen.");
}

TEST(Abendtabelle, EineZeileAlleSechsMinutenInUhrzeit)
{
    Szenario s = StartSzenario();
    const Abendverlauf v = AbendBerechnen(s);
    const std::vector<Abendzeile> z = AbendtabelleBilden(v);
    ASSERT_EQ(z.size(), (v.Promille.size() - 1) / 60 + 1);
    EXPECT_EQ(z[0].Uhrzeit, "20:00");
    EXPECT_EQ(z[1].Uhrzeit, "20:06");
    EXPECT_EQ(z[1].Probe, 60);
    EXPECT_EQ(z[20].Promille, Zweistellig(v.Promille[1200]));
    EXPECT_NE(z[20].Promille.find(','), std::string::npos);
}

// The three limits' readouts against the crossings of the course itself: every pair of samples on
// either side of a limit, the later one up or down. The course stays below from the first sample after
// its last upward stretch; a limit the course never reaches has no crossing at all.
TEST(Abendlauf, GrenzenBleibendDarunterUndDazwischenWiederDarueber)
{
    Szenario zweiAbende = StartSzenario();
    zweiAbende.Getraenke = { GrammGetraenk(10 * 60, 60, 60), GrammGetraenk(20 * 60, 30, 40) };
    Szenario wenig = StartSzenario();
    wenig.Getraenke = { GrammGetraenk(20 * 60, 30, 20) };
    Szenario kilo = StartSzenario();
    kilo.Getraenke = { GrammGetraenk(20 * 60, 60, 1000) };
    const struct {
        const char *Name;
        Szenario S;
        std::array<const char *, 3> Texte; // unter 0,5 / 0,29 / 0,005; empty: not checked word for word
    } faelle[] = {
        { "zweiter Abend nach dem ersten", zweiAbende,
            { "13:56", "23:04 (zuvor ab 15:13 darunter, dazwischen wieder darüber: 20:43–23:04)",
                "02:25 (+1) (zuvor ab 18:27 darunter, dazwischen wieder darüber: 20:04–02:25 (+1))" } },
        { "unter 0,5 ‰ geblieben", wenig, { "nie über 0,5 ‰", "", "" } },
        { "nach 48 Stunden noch darüber", kilo,
            { "nicht innerhalb von 48 Stunden", "nicht innerhalb von 48 Stunden", "nicht innerhalb von 48 Stunden" } },
        { "zehn Getränke", test::Zehnerabend(), { "", "", "" } },
    };
    const std::array<Erweitert, 3> grenzen { Erweitert(5) / Erweitert(10), Fahrgrenze, Nuechterngrenze };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Name);
        const Abendverlauf v = AbendBerechnen(f.S);
        const Abendwerte w = AbendAuswerten(v);
        const Abendtexte t = AbendtexteBilden(w);
        const std::array<const Grenzzeit *, 3> zeiten { &w.T05, &w.T029, &w.T000 };
        const std::array<const std::string *, 3> texte { &t.Unter05, &t.Fahrtuechtigkeit, &t.Ernuechterung };
        for (std::size_t g = 0; g < 3; ++g) {
            SCOPED_TRACE(g);
            const auto minute
                = [&](std::size_t probe) { return v.Beginn + ProbeInMinuten(static_cast<std::int32_t>(probe)); };
            std::vector<std::int32_t> hoch, runter;
            for (std::size_t n = 1; n < v.Promille.size(); ++n) {
                const bool vorher = Erweitert(v.Promille[n - 1]) < grenzen[g];
                const bool jetzt = Erweitert(v.Promille[n]) < grenzen[g];
                if (vorher && !jetzt)
                    hoch.push_back(minute(n));
                if (!vorher && jetzt)
                    runter.push_back(minute(n));
            }
            const Grenzzeit &z = *zeiten[g];
            EXPECT_EQ(z.NieDarueber, hoch.empty());
            ASSERT_EQ(z.Strecken.size(), hoch.size());
            for (std::size_t i = 0; i < hoch.size(); ++i) {
                EXPECT_EQ(z.Strecken[i].Von, hoch[i]);
                EXPECT_EQ(z.Strecken[i].Bis, i < runter.size() ? std::optional(runter[i]) : std::nullopt);
            }
            EXPECT_EQ(
                z.Ab, runter.size() == hoch.size() && !hoch.empty() ? std::optional(runter.back()) : std::nullopt);
            if (*f.Texte[g]) {
                EXPECT_EQ(*texte[g], f.Texte[g]);
            }
        }
    }
}

} // namespace
} // namespace pegel
