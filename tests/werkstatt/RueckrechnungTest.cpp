#include "werkstatt/Rueckrechnung.h"

#include <gtest/gtest.h>

namespace pegel {
namespace {

constexpr std::int32_t Uhr(int stunde, int minute, int tag = 0)
{
    return (tag * 24 + stunde) * 60 + minute;
}

// The rules' values to the thousandth, as shown, and back to which time each reaches.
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
        // to 01:45, so the minimum reaches back only a quarter of an hour.
        { "Lehrbuch", { Uhr(2, 0, 1), 0.90, Probenart::Vollblut, Uhr(0, 30, 1), Uhr(23, 45) }, "0,925", "0,938", "1,40",
            Uhr(1, 45, 1), true },
        // Offence long after the window: all three reach back to the offence.
        { "nach dem Fenster", { Uhr(4, 0, 1), 1.00, Probenart::Vollblut, Uhr(1, 0, 1), Uhr(22, 0) }, "1,30", "1,45",
            "1,80", Uhr(1, 0, 1), false },
        // A sample taken inside the window: the minimum is the measured value.
        { "Probe im Fenster", { Uhr(1, 30, 1), 0.90, Probenart::Vollblut, Uhr(0, 30, 1), Uhr(23, 45) }, "0,90", "0,90",
            "1,30", Uhr(1, 30, 1), true },
        // Serum: 1.08 g/L is 0.90 ‰ whole blood.
        { "Serum", { Uhr(2, 0, 1), 1.08, Probenart::Serum, Uhr(0, 30, 1), Uhr(23, 45) }, "0,925", "0,938", "1,40",
            Uhr(1, 45, 1), true },
        // Sample at the offence and the end of drinking at the same moment.
        { "alles zugleich", { Uhr(23, 0), 0.50, Probenart::Vollblut, Uhr(23, 0), Uhr(23, 0) }, "0,50", "0,50", "0,70",
            Uhr(23, 0), true },
    };
    for (const auto &z : tabelle) {
        SCOPED_TRACE(z.Fall);
        const Rueckrechnungsergebnis e = Rueckrechnen(z.Eingabe);
        ASSERT_TRUE(e.Wert) << e.Meldung;
        EXPECT_EQ(Promilletext(e.Wert->Mindestwert.Promille), z.Mindest);
        EXPECT_EQ(Promilletext(e.Wert->Wahrscheinlich.Promille), z.Wahrscheinlich);
        EXPECT_EQ(Promilletext(e.Wert->Hoechstwert.Promille), z.Hoechst);
        EXPECT_EQ(e.Wert->Mindestwert.Bis, z.MindestBis);
        EXPECT_EQ(e.Wert->Hoechstwert.Bis, z.Eingabe.Tat);
        EXPECT_EQ(e.Wert->TatImFenster, z.TatImFenster);
        EXPECT_EQ(e.Wert->FensterEnde, z.Eingabe.Trinkende + 120);
        EXPECT_EQ(e.Wert->Umrechnung.empty(), z.Eingabe.Art == Probenart::Vollblut);
    }
}

TEST(Rueckrechnung, SaetzeNennenRegelUndQuelle)
{
    const Rueckrechnungsergebnis e = Rueckrechnen({ Uhr(2, 0, 1), 1.08, Probenart::Serum, Uhr(0, 30, 1), Uhr(23, 45) });
    ASSERT_TRUE(e.Wert);
    EXPECT_EQ(e.Wert->Mindestwert.Satz,
        "Mindestwert 0,925 ‰: 0,1 ‰ je Stunde von der Probe (02:00 (+1)) zurück bis 01:45 (+1); die ersten zwei "
        "Stunden nach Trinkende (23:45 bis 01:45 (+1)) bleiben ausgespart, weil dort noch Alkohol aufgenommen werden "
        "kann (BGH, 4 StR 130/73).");
    EXPECT_EQ(e.Wert->Hoechstwert.Satz,
        "Höchstwert 1,40 ‰: 0,2 ‰ je Stunde von der Probe (02:00 (+1)) zurück bis zur Tat (00:30 (+1)) und einmalig "
        "0,2 ‰ dazu; die ersten zwei Stunden zählen hier mit (BGH, NStZ 1995, 539).");
    EXPECT_EQ(e.Wert->Umrechnung,
        "Serumwert 1,08 g/L ÷ 1,2 = 0,90 ‰ im Vollblut (Richtlinien zur Bestimmung der Blutalkoholkonzentration, "
        "Blutalkohol 2011).");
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
