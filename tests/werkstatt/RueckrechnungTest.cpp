#include "werkstatt/Rueckrechnung.h"

#include "werkstatt/Rueckrechnungsausgabe.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace pegel {
namespace {

constexpr std::int32_t Uhr(int stunde, int minute, int tag = 0)
{
    return (tag * 24 + stunde) * 60 + minute;
}

// The rules' values as shown, two decimals each (the minimum rounded down, the maximum up, the
// probable value to the nearest), and back to which time each reaches.
TEST(Rueckrechnung, Faelle)
{
    const struct {
        const char *Fall;
        Rueckrechnungsfall Eingabe;
        const char *Mindest, *Wahrscheinlich, *Hoechst;
        std::int32_t MindestBis;
        bool TatImFenster;
    } tabelle[] = {
        // The textbook case: 0.90 ‰ at 02:00, offence 00:30, drinking ended 23:45; the window runs
        // to 01:45, so the minimum reaches back only a quarter of an hour: 0.925 and 0.9375 ‰.
        { "Lehrbuch", { Uhr(2, 0, 1), 0.90, Probenart::Vollblut, Uhr(0, 30, 1), Uhr(23, 45) }, "0,92", "0,94", "1,40",
            Uhr(1, 45, 1), true },
        // Offence long after the window: all three reach back to the offence.
        { "nach dem Fenster", { Uhr(4, 0, 1), 1.00, Probenart::Vollblut, Uhr(1, 0, 1), Uhr(22, 0) }, "1,30", "1,45",
            "1,80", Uhr(1, 0, 1), false },
        // A sample taken inside the window: the minimum is the measured value.
        { "Probe im Fenster", { Uhr(1, 30, 1), 0.90, Probenart::Vollblut, Uhr(0, 30, 1), Uhr(23, 45) }, "0,90", "0,90",
            "1,30", Uhr(1, 30, 1), true },
        // Serum: 1.08 g/L is 0.90 ‰ whole blood.
        { "Serum", { Uhr(2, 0, 1), 1.08, Probenart::Serum, Uhr(0, 30, 1), Uhr(23, 45) }, "0,92", "0,94", "1,40",
            Uhr(1, 45, 1), true },
        // Sample at the offence and the end of drinking at the same moment.
        { "alles zugleich", { Uhr(23, 0), 0.50, Probenart::Vollblut, Uhr(23, 0), Uhr(23, 0) }, "0,50", "0,50", "0,70",
            Uhr(23, 0), true },
        // One minute back from 1.098 ‰ is 1.09967 ‰: below the limit of 1.1 ‰, and shown so; the
        // maximum 1.30133 ‰ is shown as 1.31.
        { "eine Minute unter 1,1", { Uhr(2, 1, 1), 1.098, Probenart::Vollblut, Uhr(2, 0, 1), Uhr(21, 0) }, "1,09",
            "1,10", "1,31", Uhr(2, 0, 1), false },
        // Values that the double holds a little below (0.57, 0.29) or above (1.1) the typed decimal:
        // the rounding works on the typed decimal and keeps them.
        { "0,57 als Double darunter", { Uhr(3, 0), 0.57, Probenart::Vollblut, Uhr(3, 0), Uhr(0, 0) }, "0,57", "0,57",
            "0,77", Uhr(3, 0), false },
        { "0,29 als Double darunter", { Uhr(3, 0), 0.29, Probenart::Vollblut, Uhr(3, 0), Uhr(0, 0) }, "0,29", "0,29",
            "0,49", Uhr(3, 0), false },
        { "1,1 als Double darüber", { Uhr(3, 0), 1.1, Probenart::Vollblut, Uhr(3, 0), Uhr(0, 0) }, "1,10", "1,10",
            "1,30", Uhr(3, 0), false },
        // Sums that the doubles miss on the wrong side: 1.095 + 0.1 · 3/60 is 1.0999999999999999 in
        // doubles and 1.1 in decimal; 0.9 + 0.2 is the double nearest 1.1, which lies above it, so that
        // rounding that double up would give 1.11.
        { "1,1 aus einer Summe", { Uhr(3, 0, 1), 1.095, Probenart::Vollblut, Uhr(2, 57, 1), Uhr(22, 0) }, "1,10",
            "1,10", "1,31", Uhr(2, 57, 1), false },
        { "Höchstwert 1,1", { Uhr(3, 0), 0.9, Probenart::Vollblut, Uhr(3, 0), Uhr(0, 0) }, "0,90", "0,90", "1,10",
            Uhr(3, 0), false },
        // The probable value's half goes up: 0.505 ‰ is shown as 0.51.
        { "halb aufgerundet", { Uhr(3, 0), 0.505, Probenart::Vollblut, Uhr(3, 0), Uhr(0, 0) }, "0,50", "0,51", "0,71",
            Uhr(3, 0), false },
    };
    for (const auto &z : tabelle) {
        SCOPED_TRACE(z.Fall);
        const Rueckrechnungsergebnis e = Rueckrechnen(z.Eingabe);
        ASSERT_TRUE(e.Wert) << e.Meldung;
        EXPECT_EQ(e.Wert->Mindestwert.Text, z.Mindest);
        EXPECT_EQ(e.Wert->Wahrscheinlich.Text, z.Wahrscheinlich);
        EXPECT_EQ(e.Wert->Hoechstwert.Text, z.Hoechst);
        EXPECT_EQ(e.Wert->Mindestwert.Bis, z.MindestBis);
        EXPECT_EQ(e.Wert->Hoechstwert.Bis, z.Eingabe.Tat);
        EXPECT_EQ(e.Wert->TatImFenster, z.TatImFenster);
        EXPECT_EQ(e.Wert->FensterEnde, z.Eingabe.Trinkende + 120);
        EXPECT_EQ(e.Wert->Umrechnung.empty(), z.Eingabe.Art == Probenart::Vollblut);
    }
}

TEST(Rueckrechnung, SaetzeNennenRegelRundungUndQuelle)
{
    const Rueckrechnungsergebnis e = Rueckrechnen({ Uhr(2, 0, 1), 1.08, Probenart::Serum, Uhr(0, 30, 1), Uhr(23, 45) });
    ASSERT_TRUE(e.Wert);
    EXPECT_EQ(e.Wert->Mindestwert.Satz,
        "Mindestwert 0,92 ‰, auf zwei Stellen abgerundet zugunsten des Beschuldigten: 0,1 ‰ je Stunde von der Probe "
        "(02:00 (+1)) zurück bis 01:45 (+1); die ersten zwei Stunden nach Trinkende (23:45 bis 01:45 (+1)) bleiben "
        "ausgespart, weil dort noch Alkohol aufgenommen werden kann (BGH, 4 StR 130/73).");
    EXPECT_EQ(e.Wert->Wahrscheinlich.Satz,
        "Wahrscheinlicher Wert 0,94 ‰, auf zwei Stellen gerundet: 0,15 ‰ je Stunde, der mittlere Abbau, mit dem "
        "Sachverständige rechnen, über dieselbe Zeit wie der Mindestwert; diese Zeitspanne ist eine Festlegung dieses "
        "Programms, keine veröffentlichte Regel.");
    EXPECT_EQ(e.Wert->Hoechstwert.Satz,
        "Höchstwert 1,40 ‰, auf zwei Stellen aufgerundet zugunsten des Beschuldigten: 0,2 ‰ je Stunde von der Probe "
        "(02:00 (+1)) zurück bis zur Tat (00:30 (+1)) und einmalig 0,2 ‰ dazu; die ersten zwei Stunden zählen hier "
        "mit (BGH, NStZ 1995, 539).");
    EXPECT_EQ(e.Wert->Umrechnung,
        "Serumwert 1,08 g/L ÷ 1,2 = 0,90 ‰ im Vollblut; Mindestwert und wahrscheinlicher Wert rechnen mit 0,90 ‰, auf "
        "zwei Stellen abgerundet, der Höchstwert mit dem ungerundeten Wert, so dass beide Grenzen zugunsten des "
        "Beschuldigten liegen (Richtlinien zur Bestimmung der Blutalkoholkonzentration, Blutalkohol 2011).");
}

// A serum value as typed, its whole blood ÷ 1.2 (exact, or cut after four decimals and marked), and
// that whole blood rounded down for the minimum and the probable value while the maximum keeps it
// unrounded. Each case reaches back one hour for all three values.
TEST(Rueckrechnung, Serum)
{
    const struct {
        const char *Getippt;
        const char *Probentext, *Vollblut, *Abgerundet, *Mindest, *Wahrscheinlich, *Hoechst;
    } tabelle[] = {
        // 0.8333… ‰: the minimum 0.83 + 0.1, the maximum 0.8333… + 0.2 + 0.2 = 1.2333… up.
        { "1,00", "1,00", "0,8333…", "0,83", "0,93", "0,98", "1,24" },
        { "1,3195", "1,3195", "1,0995…", "1,09", "1,19", "1,24", "1,50" },
        { "1,319", "1,319", "1,0991…", "1,09", "1,19", "1,24", "1,50" },
        { "1,08", "1,08", "0,90", "0,90", "1,00", "1,05", "1,30" },
        { "1,2", "1,20", "1,00", "1,00", "1,10", "1,15", "1,40" },
        // 0.005 ‰ whole blood, exact, but rounded down to nothing.
        { "0,006", "0,006", "0,005", "0,00", "0,10", "0,15", "0,41" },
    };
    for (const auto &z : tabelle) {
        SCOPED_TRACE(z.Getippt);
        const Gelesen<double> wert = ZahlLesen(Rueckfelder::Serum, z.Getippt);
        ASSERT_TRUE(wert.Wert) << wert.Meldung;
        const Rueckrechnungsergebnis e
            = Rueckrechnen({ Uhr(3, 0, 1), *wert.Wert, Probenart::Serum, Uhr(2, 0, 1), Uhr(22, 0) });
        ASSERT_TRUE(e.Wert) << e.Meldung;
        const Rueckrechnung &r = *e.Wert;
        EXPECT_EQ(r.Probentext, z.Probentext);
        EXPECT_EQ(r.Rechentext, z.Abgerundet);
        EXPECT_TRUE(r.Umrechnung.starts_with(std::string("Serumwert ") + z.Probentext + " g/L ÷ 1,2 = " + z.Vollblut
            + " ‰ im Vollblut; Mindestwert und wahrscheinlicher Wert rechnen mit " + z.Abgerundet + " ‰"))
            << r.Umrechnung;
        EXPECT_EQ(r.Mindestwert.Text, z.Mindest);
        EXPECT_EQ(r.Wahrscheinlich.Text, z.Wahrscheinlich);
        EXPECT_EQ(r.Hoechstwert.Text, z.Hoechst);
    }
}

// The shown value in hundredths of ‰: "1,09" is 109. Anything but two decimals fails.
std::int64_t Hundertstel(const std::string &text)
{
    const std::size_t komma = text.find(',');
    EXPECT_TRUE(komma != std::string::npos && komma + 3 == text.size()) << text;
    return std::stoll(text.substr(0, komma)) * 100 + std::stoll(text.substr(komma + 1));
}

// Every shown minimum is at most the rule's exact value and less than a hundredth below it, every
// shown maximum at least the exact value and less than a hundredth above it, the probable value the
// nearest hundredth (a half up); the unrounded value is the double nearest the exact one. Over
// three-decimal samples (whole blood in ‰, serum in g/L) on both sides of each limit and every whole
// minute up to three hours, with the window of the first two hours before the offence and across it.
// The exact values are whole numbers of 1/6000 ‰, worked out here from the sample's thousandths:
//   whole blood m: minimum 6m + 10t, probable 6m + 15t, maximum 6m + 20T + 1200;
//   serum s: its whole blood ⌊s/12⌋ hundredths w, minimum 60w + 10t, probable 60w + 15t, maximum
//   5s + 20T + 1200 (s/1200 ‰ unrounded);
// with t the minutes the minimum reaches back and T those of the maximum.
TEST(Rueckrechnung, RundungZugunstenDesBeschuldigtenAnDenGrenzen)
{
    constexpr std::array<std::int64_t, 4> grenzen { 300, 500, 1100, 1600 }; // thousandths of ‰
    // For each limit and value, cases whose exact value lies within 1/600 ‰ below the limit and at or
    // within 1/600 ‰ above it: the grid must reach both sides.
    std::array<std::array<std::array<int, 2>, 3>, 4> seiten {};
    int faelle = 0;
    for (const Probenart art : { Probenart::Vollblut, Probenart::Serum }) {
        const bool serum = art == Probenart::Serum;
        for (std::size_t g = 0; g < grenzen.size(); ++g) {
            const std::int64_t grenze = grenzen[g] * 6; // in 1/6000 ‰
            const std::int64_t von = (grenzen[g] - 250) * (serum ? 6 : 5) / 5;
            const std::int64_t bis = (grenzen[g] + 10) * (serum ? 6 : 5) / 5;
            for (std::int64_t tausendstel = von; tausendstel <= bis; ++tausendstel) {
                const std::string getippt
                    = std::to_string(tausendstel / 1000) + "," + std::to_string(1000 + tausendstel % 1000).substr(1);
                const Gelesen<double> wert = ZahlLesen(serum ? Rueckfelder::Serum : Rueckfelder::Vollblut, getippt);
                ASSERT_TRUE(wert.Wert) << getippt;
                for (std::int32_t minuten = 0; minuten <= 150; ++minuten) {
                    for (const bool fensterDazwischen : { false, true }) {
                        const std::int32_t probe = Uhr(2, 0, 1);
                        const std::int32_t tat = probe - minuten;
                        const std::int32_t mindestMinuten = fensterDazwischen ? minuten / 2 : minuten;
                        const std::int32_t trinkende = probe - mindestMinuten - 120 - (fensterDazwischen ? 0 : 30);
                        const Rueckrechnungsergebnis e = Rueckrechnen({ probe, *wert.Wert, art, tat, trinkende });
                        ASSERT_TRUE(e.Wert) << getippt << " " << minuten;
                        const Rueckrechnung &r = *e.Wert;
                        const std::int64_t ganz = serum ? 60 * (tausendstel / 12) : 6 * tausendstel;
                        const std::array<std::int64_t, 3> genau { ganz + 10 * mindestMinuten,
                            ganz + 15 * mindestMinuten,
                            (serum ? 5 * tausendstel : 6 * tausendstel) + 20 * minuten + 1200 };
                        const std::array<const Rueckrechnungswert *, 3> werte { &r.Mindestwert, &r.Wahrscheinlich,
                            &r.Hoechstwert };
                        const std::array<std::int64_t, 3> gezeigt { 60 * Hundertstel(r.Mindestwert.Text),
                            60 * Hundertstel(r.Wahrscheinlich.Text), 60 * Hundertstel(r.Hoechstwert.Text) };
                        const bool richtig = gezeigt[0] <= genau[0] && genau[0] < gezeigt[0] + 60
                            && gezeigt[1] - 30 <= genau[1] && genau[1] < gezeigt[1] + 30 && gezeigt[2] - 60 < genau[2]
                            && genau[2] <= gezeigt[2];
                        bool unrundGenau = true;
                        for (std::size_t i = 0; i < 3; ++i) {
                            unrundGenau = unrundGenau && werte[i]->Promille == static_cast<double>(genau[i]) / 6000.0;
                            if (genau[i] < grenze && genau[i] >= grenze - 10)
                                ++seiten[g][i][0];
                            if (genau[i] >= grenze && genau[i] <= grenze + 10)
                                ++seiten[g][i][1];
                        }
                        ++faelle;
                        if (!richtig || !unrundGenau) {
                            ADD_FAILURE() << (serum ? "Serum " : "Vollblut ") << getippt << ", " << minuten
                                          << " Minuten" << (fensterDazwischen ? ", Fenster dazwischen" : "")
                                          << ": gezeigt " << r.Mindestwert.Text << " / " << r.Wahrscheinlich.Text
                                          << " / " << r.Hoechstwert.Text << ", genau " << genau[0] << " / " << genau[1]
                                          << " / " << genau[2] << " (1/6000 ‰), ungerundet " << r.Mindestwert.Promille
                                          << " / " << r.Wahrscheinlich.Promille << " / " << r.Hoechstwert.Promille;
                            return;
                        }
                    }
                }
            }
        }
    }
    for (std::size_t g = 0; g < grenzen.size(); ++g)
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE("Grenze " + std::to_string(grenzen[g]) + " ‰/1000, Wert " + std::to_string(i));
            EXPECT_GT(seiten[g][i][0], 0);
            EXPECT_GT(seiten[g][i][1], 0);
        }
    EXPECT_GT(faelle, 100000);
}

TEST(Rueckrechnung, Abgelehnt)
{
    const struct {
        const char *Fall;
        Rueckrechnungsfall Eingabe;
        const char *Meldung;
    } tabelle[] = {
        { "Probe vor der Tat", { Uhr(0, 10, 1), 0.9, Probenart::Vollblut, Uhr(0, 30, 1), Uhr(23, 45) },
            "Die Blutprobe (00:10 (+1)) liegt vor der Tat (00:30 (+1)): Zurückgerechnet wird nur von einer Probe, die "
            "nach der Tat entnommen wurde." },
        { "Trinkende nach der Probe", { Uhr(2, 0), 0.9, Probenart::Vollblut, Uhr(1, 0), Uhr(2, 30) },
            "Das Trinkende (02:30) liegt nach der Blutprobe (02:00): Die Probe sagt dann nichts über die Tatzeit." },
        { "Nachtrunk", { Uhr(3, 0), 0.9, Probenart::Vollblut, Uhr(1, 0), Uhr(2, 0) },
            "Das Trinkende (02:00) liegt nach der Tat (01:00): Für einen Nachtrunk gelten eigene Regeln, die das "
            "Programm nicht rechnet." },
        { "kein Alkohol", { Uhr(3, 0), 0, Probenart::Vollblut, Uhr(1, 0), Uhr(0, 0) },
            "Der Messwert muss größer als 0 und höchstens 10 ‰ sein." },
        { "Serum zu hoch", { Uhr(3, 0), 12, Probenart::Serum, Uhr(1, 0), Uhr(0, 0) },
            "Der Serumwert muss größer als 0 und höchstens 10 g/L sein." },
    };
    for (const auto &z : tabelle) {
        SCOPED_TRACE(z.Fall);
        const Rueckrechnungsergebnis e = Rueckrechnen(z.Eingabe);
        EXPECT_FALSE(e.Wert);
        EXPECT_EQ(e.Meldung, z.Meldung);
    }
}

} // namespace
} // namespace pegel
