#include "form/Rechnung.h"
#include "form/Formular.h"
#include "model/Fehler.h"
#include "tests/Rechnung.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace pegel {
namespace {

bool Gleich(const Verlauf &a, const Verlauf &b)
{
    return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

// The record of a complete calculation: copies of the series as the run left them, the inputs, the
// legend's name and the title.
TEST(Rechnung, HaeltDieVollstaendigeRechnungFest)
{
    Formular form;
    form.FormCreate();
    EXPECT_EQ(form.LetzteRechnung(), nullptr);
    form.AufgabeClick(Aufgabe::Aufgabe2b);
    ASSERT_TRUE(form.OptionKlicken(Option::TRBweiblich));
    form.EingabeSetzen(Eingabe::Edit3, "60");
    form.BerechnenClick();
    const Rechnung *r = form.LetzteRechnung();
    ASSERT_NE(r, nullptr);
    const auto kern = test::Berechnet({ 120, 100, 60, false, 0, true });
    EXPECT_TRUE(Gleich(r->Promille, kern->PromilleVerlauf));
    EXPECT_TRUE(Gleich(r->Magen, kern->MagenVerlauf));
    EXPECT_TRUE(Gleich(r->Blut, kern->BlutVerlauf));
    EXPECT_TRUE(Gleich(r->Promille, form.Zustand().PromilleVerlauf));
    EXPECT_EQ(r->Nummer, 1u);
    EXPECT_EQ(r->Name, "GWTR-60-100-120-0-w · my gewichtsabhängig");
    EXPECT_EQ(r->Titel, "Blutalkoholverlauf: 60 kg, weiblich, 100 g Alkohol in 120 Min., Resorbtionsdefizit 0 %");
    EXPECT_EQ(r->Texte.LTmax, form.Text(Anzeige::LTmax));
    EXPECT_EQ(r->DatenDateiName, form.Zustand().DatenDateiName);
    EXPECT_TRUE(form.Rechenfehler().empty());

    form.AufgabeClick(Aufgabe::Aufgabe1);
    form.BerechnenClick();
    EXPECT_EQ(form.LetzteRechnung()->Name, "GWTR-60-100-120-0-m · my konstant");
}

// Every complete calculation moves the one before into the comparison, which keeps the eight
// newest; a failing one changes neither, and its message stays until the next one succeeds.
TEST(Rechnung, VergleichUndFehlschlag)
{
    Formular form;
    form.FormCreate();
    for (int i = 1; i <= 11; ++i) {
        form.EingabeSetzen(Eingabe::Edit2, std::to_string(50 + i));
        form.BerechnenClick();
    }
    ASSERT_EQ(form.Vergleich().size(), 8u);
    EXPECT_EQ(form.LetzteRechnung()->Nummer, 11u);
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(form.Vergleich()[i]->Nummer, 10 - i);
        EXPECT_EQ(form.Vergleich()[i]->Alkoholmenge, static_cast<std::int32_t>(60 - i));
        EXPECT_TRUE(Gleich(form.Vergleich()[i]->Promille,
            test::Berechnet({ 120, static_cast<std::int32_t>(60 - i), 70, true, 10, true })->PromilleVerlauf));
    }

    const Verlauf letzte = form.LetzteRechnung()->Promille;
    const std::uint64_t stand = form.Verlaufsstand();
    form.EingabeSetzen(Eingabe::Edit3, "0");
    EXPECT_THROW(form.BerechnenClick(), Fehler);
    EXPECT_EQ(form.Rechenfehler(), "Ungültige Gleitkommaoperation.");
    EXPECT_NE(form.Verlaufsstand(), stand);
    EXPECT_EQ(form.LetzteRechnung()->Nummer, 11u);
    EXPECT_TRUE(Gleich(form.LetzteRechnung()->Promille, letzte));
    EXPECT_EQ(form.Vergleich().size(), 8u);

    form.EingabeSetzen(Eingabe::Edit3, "70");
    form.BerechnenClick();
    EXPECT_TRUE(form.Rechenfehler().empty());
    EXPECT_EQ(form.LetzteRechnung()->Nummer, 12u);
    EXPECT_EQ(form.Vergleich().front()->Nummer, 11u);
    EXPECT_EQ(form.Vergleich().back()->Nummer, 4u);

    form.VergleichLeeren();
    EXPECT_TRUE(form.Vergleich().empty());
    EXPECT_EQ(form.LetzteRechnung()->Nummer, 12u);
}

// The marks of the readouts; where a readout has no sample, why.
TEST(Rechnung, Marken)
{
    struct Fall {
        test::Eingaben Eingaben;
        std::array<const char *, 4> Texte; // of the mark, or of the reason without one
        std::array<bool, 4> Vorhanden;
    };
    const Fall faelle[] = {
        { {},
            { "Trinkende 2 : 00 · 0.99 ‰", "max. Blutalkoholkonzentration 3 : 06 · 1.29 ‰",
                "Fahrtüchtigkeit 9 : 10 · 0,29 ‰", "Ernüchterung 12 : 24 · 0,00 ‰" },
            { true, true, true, true } },
        { { 900, 100, 70, true, 10, true },
            { "", "", "Fahrtüchtigkeit: keine Marke, bis 15 : 00 nicht unter 0,29 ‰ (Anzeige „> 15 : 00“)",
                "Ernüchterung: keine Marke, bis 15 : 00 nicht unter 0,005 ‰ (Anzeige „> 15 : 00“)" },
            { true, true, false, false } },
        { { -30, 100, 70, true, 10, true },
            { "Trinkende: keine Marke, das Trinkende 0 : 0-30 liegt außerhalb der 15 berechneten Stunden (Anzeige "
              "„----“)",
                "", "", "" },
            { false, true, true, true } },
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.Eingaben.Trinkdauer);
        Formular form;
        form.FormCreate();
        form.EingabeSetzen(Eingabe::Edit1, std::to_string(fall.Eingaben.Trinkdauer));
        form.BerechnenClick();
        const Rechnung &r = *form.LetzteRechnung();
        const std::array<Marke, AnzahlMarken> marken = Marken(r);
        for (std::size_t i = 0; i < marken.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(marken[i].Art, static_cast<Markenart>(i));
            EXPECT_EQ(marken[i].Vorhanden, fall.Vorhanden[i]);
            if (*fall.Texte[i]) {
                EXPECT_EQ(marken[i].Vorhanden ? marken[i].Text : marken[i].Grund, fall.Texte[i]);
            }
            EXPECT_EQ(marken[i].Vorhanden ? marken[i].Grund : marken[i].Text, "");
        }
        // At the readouts: the end of drinking and the maximum with their values, the two limits
        // on their lines.
        if (marken[0].Vorhanden) {
            EXPECT_EQ(marken[0].Minute, r.Werte.TEnde);
            EXPECT_EQ(marken[0].Promille, *r.Werte.PEnde);
        }
        EXPECT_EQ(marken[1].Minute, r.Werte.Tmax);
        EXPECT_EQ(marken[1].Promille, r.Werte.Pmax);
        EXPECT_EQ(marken[2].Promille, 0.29);
        EXPECT_EQ(marken[3].Promille, 0.005);
        if (marken[2].Vorhanden) {
            EXPECT_EQ(marken[2].Minute, *r.Werte.T029);
        }
        if (marken[3].Vorhanden) {
            EXPECT_EQ(marken[3].Minute, *r.Werte.T000);
        }
    }
}

// The time under the mouse as the table writes hours, two decimals rounded half up, with its minute.
TEST(Rechnung, AblesungWieDieTabelle)
{
    const std::pair<int, const char *> zeiten[] = {
        { 0, "0.00 h, Minute 0.0" },
        { 2, "0.00 h, Minute 0.2" },
        { 3, "0.01 h, Minute 0.3" }, // 0.005 h
        { 60, "0.10 h, Minute 6.0" },
        { 1210, "2.02 h, Minute 121.0" },
        { 1857, "3.10 h, Minute 185.7" },
        { 9000, "15.00 h, Minute 900.0" },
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
        const auto ohne = [](std::string text) { return text.substr(text.find_first_not_of(' ')); };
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
}

} // namespace
} // namespace pegel
