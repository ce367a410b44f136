#include "verlauf/Verlaufstexte.h"
#include "form/Formular.h"
#include "tests/Modellrechnung.h"
#include "tests/verlauf/Rechnen.h"
#include "verlauf/Vergleich.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace pegel {
namespace {

TEST(Verlaufstexte, NameUndTitel)
{
    Formular form;
    form.FormCreate();
    form.AufgabeClick(Aufgabe::Aufgabe2b);
    ASSERT_TRUE(form.OptionKlicken(Option::TRBweiblich));
    form.EingabeSetzen(Eingabe::Edit3, "60");
    form.BerechnenClick();
    EXPECT_EQ(Kurvenname(*form.LetzteRechnung()), "GWTR-60-100-120-0-w · my gewichtsabhängig");
    EXPECT_EQ(Bildtitel(*form.LetzteRechnung()),
        "Blutalkoholverlauf: 60 kg, weiblich, 100 g Alkohol in 120 Min., Resorbtionsdefizit 0 %");
    form.AufgabeClick(Aufgabe::Aufgabe1);
    form.BerechnenClick();
    EXPECT_EQ(Kurvenname(*form.LetzteRechnung()), "GWTR-60-100-120-0-m · my konstant");
}

// The marks of the readouts sit on the course, with the window's texts in decimal commas; a
// readout without a sample, or a limit the course never reaches, has none and says why.
TEST(Verlaufstexte, Marken)
{
    struct Fall {
        int Trinkdauer;
        int Menge;
        std::array<const char *, 4> Texte; // of the mark, or of the reason without one
        std::array<bool, 4> Vorhanden;
    };
    const Fall faelle[] = {
        { 120, 100,
            { "Trinkende 2 : 00 · 0,99 ‰", "max. Blutalkoholkonzentration 3 : 06 · 1,29 ‰",
                "Fahrtüchtigkeit 9 : 10 · 0,29 ‰", "Ernüchterung 12 : 24 · 0,00 ‰" },
            { true, true, true, true } },
        { 900, 300,
            { "", "", "Fahrtüchtigkeit: keine Marke, bis 15 : 00 nicht unter 0,29 ‰ (Anzeige „> 15 : 00“)",
                "Ernüchterung: keine Marke, bis 15 : 00 nicht unter 0,005 ‰ (Anzeige „> 15 : 00“)" },
            { true, true, false, false } },
        // Drinking over all 15 hours: the peak at the end stays below 0.29.
        { 900, 100,
            { "", "", "Fahrtüchtigkeit: keine Marke, der Verlauf erreicht 0,29 ‰ nie (Anzeige „> 15 : 00“)",
                "Ernüchterung: keine Marke, bis 15 : 00 nicht unter 0,005 ‰ (Anzeige „> 15 : 00“)" },
            { true, true, false, false } },
        { -30, 100,
            { "Trinkende: keine Marke, das Trinkende 0 : 0-30 liegt außerhalb der 15 berechneten Stunden (Anzeige "
              "„----“)",
                "", "Fahrtüchtigkeit: keine Marke, der Verlauf erreicht 0,29 ‰ nie (Anzeige „0 : 00“)",
                "Ernüchterung: keine Marke, der Verlauf erreicht 0,005 ‰ nie (Anzeige „0 : 00“)" },
            { false, true, false, false } },
        // One small beer: the peak stays below 0.29, though the window shows a time for it.
        { 15, 19,
            { "Trinkende 0 : 15 · 0,05 ‰", "max. Blutalkoholkonzentration 1 : 06 · 0,16 ‰",
                "Fahrtüchtigkeit: keine Marke, der Verlauf erreicht 0,29 ‰ nie (Anzeige „1 : 06“)",
                "Ernüchterung 4 : 24 · 0,00 ‰" },
            { true, true, false, true } },
        { 120, 0,
            { "", "", "Fahrtüchtigkeit: keine Marke, der Verlauf erreicht 0,29 ‰ nie (Anzeige „0 : 00“)",
                "Ernüchterung: keine Marke, der Verlauf erreicht 0,005 ‰ nie (Anzeige „0 : 00“)" },
            { true, true, false, false } },
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(std::to_string(fall.Trinkdauer) + " min, " + std::to_string(fall.Menge) + " g");
        const auto r = test::Gerechnet(fall.Trinkdauer, fall.Menge);
        const std::array<Marke, AnzahlMarken> marken = Marken(*r);
        for (std::size_t i = 0; i < marken.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(marken[i].Art, static_cast<Markenart>(i));
            EXPECT_EQ(marken[i].Vorhanden, fall.Vorhanden[i]);
            if (*fall.Texte[i]) {
                EXPECT_EQ(marken[i].Vorhanden ? marken[i].Text : marken[i].Grund, fall.Texte[i]);
            }
            EXPECT_EQ(marken[i].Vorhanden ? marken[i].Grund : marken[i].Text, "");
            // On the course, at the readout's minute.
            if (marken[i].Vorhanden) {
                EXPECT_EQ(
                    marken[i].Promille, r->Zustand.PromilleVerlauf[static_cast<std::size_t>(10 * marken[i].Minute)]);
            }
        }
        const Auswertung &a = r->Werte;
        EXPECT_EQ(marken[0].Minute, a.TEnde);
        EXPECT_EQ(marken[1].Minute, a.Tmax);
        if (marken[2].Vorhanden) {
            EXPECT_EQ(marken[2].Minute, *a.T029);
        }
        if (marken[3].Vorhanden) {
            EXPECT_EQ(marken[3].Minute, *a.T000);
        }
    }
}

// The time under the mouse as the table writes hours, two decimals rounded half up, with its
// minute; the values as the table writes them; all with a decimal comma.
TEST(Verlaufstexte, AblesungWieDieTabelle)
{
    const std::pair<int, const char *> zeiten[] = {
        { 0, "0,00 h, Minute 0,0" },
        { 2, "0,00 h, Minute 0,2" },
        { 3, "0,01 h, Minute 0,3" }, // 0.005 h
        { 60, "0,10 h, Minute 6,0" },
        { 1210, "2,02 h, Minute 121,0" },
        { 1857, "3,10 h, Minute 185,7" },
        { 9000, "15,00 h, Minute 900,0" },
    };
    for (const auto &[probe, text] : zeiten)
        EXPECT_EQ(AbleseZeit(probe), text) << probe;

    Formular form;
    form.FormCreate();
    form.BerechnenClick();
    const Rechnung &r = *form.LetzteRechnung();
    for (int zeile : { 1, 20, 150 }) {
        SCOPED_TRACE(zeile);
        const Ablesung a = Ablesen(r, zeile * SchritteJeZeile);
        const auto ohne = [](std::string text) { return Dezimalkomma(text.substr(text.find_first_not_of(' '))); };
        EXPECT_EQ(a.Magen, ohne(form.Zelle(1, zeile)));
        EXPECT_EQ(a.Blut, ohne(form.Zelle(2, zeile)));
        EXPECT_EQ(a.Promille, ohne(form.Zelle(3, zeile)));
        const std::string zeit = AbleseZeit(zeile * SchritteJeZeile);
        EXPECT_EQ(zeit.substr(0, zeit.find(" h")), ohne(form.Zelle(0, zeile)));
    }

    const std::pair<double, int> proben[]
        = { { -3.0, 0 }, { 0.0, 0 }, { 0.04, 0 }, { 0.06, 1 }, { 123.44, 1234 }, { 899.96, 9000 }, { 1e9, 9000 },
              { std::numeric_limits<double>::quiet_NaN(), 0 }, { std::numeric_limits<double>::infinity(), 9000 } };
    for (const auto &[minute, probe] : proben)
        EXPECT_EQ(ProbeBei(minute), probe) << minute;

    const std::pair<const char *, const char *> zahlen[] = { { "0.99", "0,99" }, { "-12.5 g", "-12,5 g" },
        { "Aufg. 2a", "Aufg. 2a" }, { "1.", "1." }, { ".5", ".5" }, { "2 : 00 · 1.29 ‰", "2 : 00 · 1,29 ‰" } };
    for (const auto &[vorher, nachher] : zahlen)
        EXPECT_EQ(Dezimalkomma(vorher), nachher);
}

// The comparison keeps the eight calculations before the last one, each course its colour; the
// same inputs and model computed again only refresh; an earlier course can be hidden and shown.
TEST(Vergleich, AufnehmenErneuernAusblenden)
{
    Formular form;
    form.FormCreate();
    Verlaufsvergleich vergleich;
    EXPECT_FALSE(vergleich.Aufnehmen(form.LetzteRechnung()));
    for (int i = 1; i <= 11; ++i) {
        form.EingabeSetzen(Eingabe::Edit2, std::to_string(50 + i));
        form.BerechnenClick();
        EXPECT_TRUE(vergleich.Aufnehmen(form.LetzteRechnung()));
        EXPECT_FALSE(vergleich.Aufnehmen(form.LetzteRechnung())); // already taken
    }
    const auto &kurven = vergleich.Kurven();
    ASSERT_EQ(kurven.size(), 9u);
    std::set<int> farben;
    for (std::size_t i = 0; i < kurven.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kurven[i].Berechnung->Nummer, 3 + i);
        EXPECT_EQ(kurven[i].Berechnung->Zustand.Alkoholmenge, static_cast<std::int32_t>(53 + i));
        farben.insert(kurven[i].Farbe);
    }
    EXPECT_EQ(farben.size(), 9u);

    // "Berechnen" again with the same inputs: the same course, refreshed, not a second one.
    const int farbe = kurven.back().Farbe;
    const std::uint64_t stand = vergleich.Stand();
    form.BerechnenClick();
    EXPECT_TRUE(vergleich.Aufnehmen(form.LetzteRechnung()));
    EXPECT_NE(vergleich.Stand(), stand);
    ASSERT_EQ(kurven.size(), 9u);
    EXPECT_EQ(kurven.back().Berechnung->Nummer, 12u);
    EXPECT_EQ(kurven.back().Farbe, farbe);
    EXPECT_EQ(kurven[7].Berechnung->Nummer, 10u);
    // Back to an earlier course's inputs: that one moves to the end with its colour.
    const int farbeFrueher = kurven[2].Farbe;
    form.EingabeSetzen(Eingabe::Edit2, "55");
    form.BerechnenClick();
    vergleich.Aufnehmen(form.LetzteRechnung());
    ASSERT_EQ(kurven.size(), 9u);
    EXPECT_EQ(kurven.back().Berechnung->Zustand.Alkoholmenge, 55);
    EXPECT_EQ(kurven.back().Farbe, farbeFrueher);
    // Another preset with the same inputs is another course.
    form.AufgabeClick(Aufgabe::Aufgabe1);
    form.BerechnenClick();
    vergleich.Aufnehmen(form.LetzteRechnung());
    EXPECT_EQ(Kurvenname(*kurven.back().Berechnung), "GWTR-70-55-120-0-m · my konstant");
    EXPECT_EQ(Kurvenname(*kurven[7].Berechnung), "GWTR-70-55-120-10-m · my gewichtsabhängig");

    // Hidden and shown again; the last one cannot be hidden.
    const std::uint64_t frueher = kurven[3].Berechnung->Nummer;
    EXPECT_TRUE(vergleich.Umschalten(frueher));
    EXPECT_TRUE(kurven[3].Ausgeblendet);
    EXPECT_TRUE(vergleich.Umschalten(frueher));
    EXPECT_FALSE(kurven[3].Ausgeblendet);
    EXPECT_FALSE(vergleich.Umschalten(kurven.back().Berechnung->Nummer));
    EXPECT_FALSE(kurven.back().Ausgeblendet);

    vergleich.Leeren();
    ASSERT_EQ(kurven.size(), 1u);
    EXPECT_EQ(Kurvenname(*kurven.back().Berechnung), "GWTR-70-55-120-0-m · my konstant");
}

} // namespace
} // namespace pegel
