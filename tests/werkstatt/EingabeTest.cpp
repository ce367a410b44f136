/*
 * Pins down how typed text becomes numbers, clock times and drinks, and which German message each
 * refusal carries. The readers return a Gelesen with an optional Wert and a Meldung, and the table
 * tests check that exactly one of the two is filled. Clock times are minutes counted from midnight
 * of the first day, so 01:40 on the next day is 1540; the drinks, the question about the day and
 * the 48-hour check all use this scale. The last tests build a Szenario and check its length limit
 * and what the presets overwrite or keep. The tests share no state and can run in any order.
 */
#include "werkstatt/Eingabe.h"

#include <gtest/gtest.h>

#include <bit>

namespace pegel {
namespace {

// One row of the table: either a value with an empty message, or no value with the whole text of
// the refusal.
struct Zahlfall {
    const char *Text;
    std::optional<double> Wert;
    const char *Meldung; // empty when read
};

// Digits are limited to 15 and decimals to 22. A double holds every whole number of 15 digits and
// every power of ten up to 10^22 exactly, so values within both limits can be rounded correctly in
// one division.
TEST(ZahlLesen, KommaUndPunktGenauGerundetUndJedeAbweisungMitGrund)
{
    // The digit count is judged before the range: 16 digits are refused for their number, although
    // they also exceed 1000. Trailing zeros after the comma do not count, so the last row reads as
    // 1.5 despite more than 22 decimals. An exponent or a plus sign makes the text no number at
    // all.
    const Zahlfall faelle[] = {
        { "72,5", 72.5, "" },
        { "72.5", 72.5, "" },
        { " 70 ", 70.0, "" },
        { ",5", 0.5, "" },
        { "0,1", 0.1, "" },
        { "0,000000000000000000001", 1e-21, "" },
        { "7a", std::nullopt, "„7a“ ist keine Zahl." },
        { "", std::nullopt, "Bitte eine Zahl eingeben." },
        { "   ", std::nullopt, "Bitte eine Zahl eingeben." },
        { "1,2,3", std::nullopt, "„1,2,3“ ist keine Zahl." },
        { "1e3", std::nullopt, "„1e3“ ist keine Zahl." },
        { "+70", std::nullopt, "„+70“ ist keine Zahl." },
        { ",", std::nullopt, "„,“ ist keine Zahl." },
        { "-5", std::nullopt, "„-5“ muss größer als 0 sein." },
        { "0", std::nullopt, "„0“ muss größer als 0 sein." },
        { "1000,5", std::nullopt, "„1000,5“ darf höchstens 1000 sein." },
        { "1234567890123456", std::nullopt, "„1234567890123456“ hat zu viele Stellen (höchstens 15)." },
        { "0,00000000000000000000001", std::nullopt,
            "„0,00000000000000000000001“ hat zu viele Nachkommastellen (höchstens 22)." },
        { "1,50000000000000000000000000", 1.5, "" },
    };
    // A range above 0 up to 1000, as the weight had before it got its least value.
    constexpr Feldregel ueberNull { "Zahl", 0, true, 1000 };
    for (const Zahlfall &f : faelle) {
        SCOPED_TRACE(f.Text);
        const Gelesen<double> g = ZahlLesen(ueberNull, f.Text);
        // The message is compared first and without stopping, so a row that fails below still
        // shows what the reader said.
        EXPECT_EQ(g.Meldung, f.Meldung);
        // Must be an ASSERT: if only one side had a value, the next step would dereference an
        // empty optional.
        ASSERT_EQ(g.Wert.has_value(), f.Wert.has_value());
        if (f.Wert) {
            // Compares the bits instead of the values, because == would take -0.0 for 0.0.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*g.Wert), std::bit_cast<std::uint64_t>(*f.Wert));
        }
    }
    // A range this wide lets the digit limit be tested alone; the range used above would refuse
    // both numbers as over 1000. The second has 10 digits before and 5 after the comma, again 15
    // in all.
    constexpr Feldregel gross { "groß", 0, false, 1e20 };
    EXPECT_EQ(ZahlLesen(gross, "123456789012345").Wert, 123456789012345.0);
    EXPECT_EQ(ZahlLesen(gross, "1234567890,12345").Wert, 1234567890.12345);
    // Other rules: zero allowed, whole numbers only, negative.
    EXPECT_EQ(ZahlLesen(Felder::Gramm, "0").Wert, 0.0);
    // Zero is allowed here, so "not negative" would be the wrong reason for -0; the sign itself is
    // refused.
    EXPECT_EQ(ZahlLesen(Felder::Gramm, "-0").Meldung, "„-0“ darf kein Vorzeichen haben.");
    // The wording follows the lower bound: 0 excluded gives "größer als 0", 0 included gives
    // "nicht negativ", and a bound of 1 gives "mindestens 1".
    EXPECT_EQ(ZahlLesen(Felder::Gramm, "-3").Meldung, "„-3“ darf nicht negativ sein.");
    EXPECT_EQ(ZahlLesen(Felder::Dauer, "1,5").Meldung, "„1,5“ muss eine ganze Zahl sein.");
    EXPECT_EQ(ZahlLesen(Felder::Dauer, "0").Meldung, "„0“ muss mindestens 1 sein.");
    EXPECT_EQ(ZahlLesen(Felder::Resorbtionsdefizit, "100,5").Meldung, "„100,5“ darf höchstens 100 sein.");
    // What the model computes in steps of 0.1 min: at least 1 kg, r at least 0.1.
    EXPECT_EQ(ZahlLesen(Felder::Gewicht, "1").Wert, 1.0);
    EXPECT_EQ(ZahlLesen(Felder::Gewicht, "0,9").Meldung, "„0,9“ muss mindestens 1 sein.");
    // The least value itself is accepted, so the text must give the same double as the bound; one
    // rounded a bit lower would be refused.
    EXPECT_EQ(ZahlLesen(Felder::Fluessigkeitsfaktor, "0,1").Wert, 0.1);
    EXPECT_EQ(ZahlLesen(Felder::Fluessigkeitsfaktor, "0,09").Meldung, "„0,09“ muss mindestens 0,1 sein.");
}

// A dot before exactly three digits is 1 or 1000; where the field allows the thousands, neither is
// taken and the message names both. Where it does not, or the text cannot group thousands, it is read.
TEST(ZahlLesen, PunktVorDreiZiffernIstMehrdeutigWoDerTausenderGilt)
{
    struct Fall {
        const char *Name;
        // Only a reference, so the rule a row names has to outlive the table.
        const Feldregel &Regel;
        const char *Text;
        std::optional<double> Wert;
        const char *Meldung;
    };
    // What decides is whether the thousands reading fits the field. 72500 is too much for a
    // weight, so 72.500 reads as 72.5. For the duration 1500 fits, so 1.500 stays ambiguous even
    // though 1.5 is not a whole number there.
    const Fall faelle[] = {
        { "Gewicht 1.000", Felder::Gewicht, "1.000", std::nullopt,
            "„1.000“ ist mehrdeutig: 1 oder 1000? Den Dezimalwert mit Komma schreiben („1,000“), den Tausender "
            "ohne Punkt („1000“)." },
        { "Milliliter mit Blanks", Felder::Milliliter, " 72.125 ", std::nullopt,
            "„72.125“ ist mehrdeutig: 72,125 oder 72125? Den Dezimalwert mit Komma schreiben („72,125“), den "
            "Tausender ohne Punkt („72125“)." },
        { "Milliliter 1.500", Felder::Milliliter, "1.500", std::nullopt,
            "„1.500“ ist mehrdeutig: 1,5 oder 1500? Den Dezimalwert mit Komma schreiben („1,500“), den Tausender "
            "ohne Punkt („1500“)." },
        { "Dauer 1.000", Felder::Dauer, "1.000", std::nullopt,
            "„1.000“ ist mehrdeutig: 1 oder 1000? Den Dezimalwert mit Komma schreiben („1,000“), den Tausender "
            "ohne Punkt („1000“)." },
        // Only one reading keeps the rule: that one.
        { "Gewicht 72.500, 72500 kg gibt es nicht", Felder::Gewicht, "72.500", 72.5, "" },
        { "Volumenprozent 1.000", Felder::Volumenprozent, "1.000", 1.0, "" },
        { "Dauer 1.500, 1,5 Min. wäre keine ganze Zahl", Felder::Dauer, "1.500", std::nullopt,
            "„1.500“ ist mehrdeutig: 1,5 oder 1500? Den Dezimalwert mit Komma schreiben („1,500“), den Tausender "
            "ohne Punkt („1500“)." },
        // No thousands group: a leading zero, no digit before, four before, other counts after.
        { "0.500", Felder::Milliliter, "0.500", 0.5, "" },
        { ".500", Felder::Milliliter, ".500", 0.5, "" },
        { "1234.567 ml", Felder::Milliliter, "1234.567", 1234.567, "" },
        { "1.50", Felder::Gewicht, "1.50", 1.5, "" },
        { "1.5000", Felder::Gewicht, "1.5000", 1.5, "" },
        { "Komma ist eindeutig", Felder::Gewicht, "1,000", 1.0, "" },
        { "Tausender ohne Punkt", Felder::Milliliter, "1500", 1500.0, "" },
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.Name);
        const Gelesen<double> g = ZahlLesen(f.Regel, f.Text);
        EXPECT_EQ(g.Meldung, f.Meldung);
        // Compares the optionals themselves, so a missing value on either side is a plain failure
        // and needs no ASSERT before it.
        EXPECT_EQ(g.Wert, f.Wert);
    }
    // Where the commas separate other things, the dot is the decimal point.
    EXPECT_EQ(ZahlLesen(Felder::Gewicht, "1.000", true).Wert, 1.0);
    // The same text and field as an ambiguous row above; only the third argument turns the refusal
    // into 1.5.
    EXPECT_EQ(ZahlLesen(Felder::Milliliter, "1.500", true).Wert, 1.5);
}

// A clock time more than 12 hours before the one it follows: the question names the gap and the day
// that brings it within 12 hours; at 12 hours or after it, or beyond the sixth day, none.
TEST(TagFragen, MehrAlsZwoelfStundenDavorFragtNachDemFolgetag)
{
    struct Fall {
        const char *Name;
        std::int32_t Zeit;
        std::int32_t Vorher;
        const char *Text; // empty: no question
        // Counts only when Text is not empty; the rows without a question put 0 here.
        std::int32_t Gemeint;
    };
    constexpr std::int32_t Tag = 24 * 60;
    // Days are added until the gap is at most 720 minutes. For 30 after 2640 the gap is 2610; one
    // day more leaves 1170, still too much, so the question proposes two days, 2910. In the last
    // row 1170 minutes are missing as well, but the time would have to move to a seventh day.
    const Fall faelle[] = {
        { "00:30 nach 19:30", 30, 19 * 60 + 30, "liegt 19 Std. vor Getränk 1 – gemeint 00:30 (+1)?", Tag + 30 },
        { "06:59 nach 19:00", 6 * 60 + 59, 19 * 60, "liegt 12 Std. 1 Min. vor Getränk 1 – gemeint 06:59 (+1)?",
            Tag + 6 * 60 + 59 },
        { "genau 12 Stunden", 7 * 60, 19 * 60, "", 0 },
        { "danach", 21 * 60, 19 * 60, "", 0 },
        { "zwei Tage", 30, Tag + 20 * 60, "liegt 43 Std. 30 Min. vor Getränk 1 – gemeint 00:30 (+2)?", 2 * Tag + 30 },
        { "schon am Folgetag", Tag + 30, 19 * 60 + 30, "", 0 },
        { "über den sechsten Tag", 6 * Tag + 30, 6 * Tag + 20 * 60, "", 0 },
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.Name);
        const std::optional<Tagesfrage> q = TagFragen(f.Zeit, f.Vorher, "Getränk 1");
        ASSERT_EQ(q.has_value(), *f.Text != 0);
        if (q) {
            EXPECT_EQ(q->Text, f.Text);
            EXPECT_EQ(q->Gemeint, f.Gemeint);
            // The difference may be negative, as in the first row with 1170 - 1470 = -300: a
            // proposed time after the earlier one is fine, only a large gap before it is not.
            EXPECT_LE(f.Vorher - q->Gemeint, TagesfrageAbstand);
        }
    }
}

TEST(UhrzeitLesen, StundenUndMinutenMitTagNachMitternacht)
{
    // The hour may have one digit, the minutes need two. The day mark works with or without
    // brackets and with blanks inside, but an open bracket or +0 is refused.
    const std::pair<const char *, std::optional<std::int32_t>> faelle[] = {
        { "20:15", 20 * 60 + 15 },
        { "7:05", 7 * 60 + 5 },
        { " 00:00 ", 0 },
        { "23:59", 23 * 60 + 59 },
        { "01:40 (+1)", 24 * 60 + 100 },
        { "01:40+1", 24 * 60 + 100 },
        { "01:40 ( +2 )", 48 * 60 + 100 },
        { "25:00", std::nullopt },
        { "20:60", std::nullopt },
        { "20:5", std::nullopt },
        { "2015", std::nullopt },
        { "a0:15", std::nullopt },
        { "20:15 (+0)", std::nullopt },
        { "20:15 (+1", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto &[text, minuten] : faelle) {
        SCOPED_TRACE(text);
        const Gelesen<std::int32_t> g = UhrzeitLesen(text);
        EXPECT_EQ(g.Wert, minuten);
        // A message appears exactly when there is no value, so callers can test either one.
        EXPECT_EQ(g.Meldung.empty(), minuten.has_value()) << g.Meldung;
    }
    EXPECT_EQ(UhrzeitLesen("25:00").Meldung,
        "„25:00“ ist keine Uhrzeit: erwartet wird SS:MM von 00:00 bis 23:59, nach Mitternacht mit „(+1)“ dahinter.");
    // The clock text reads back to the same minutes.
    for (std::int32_t m : { 0, 5, 59, 60, 20 * 60 + 15, 24 * 60, 24 * 60 + 100, 3 * 24 * 60 - 1 }) {
        SCOPED_TRACE(m);
        // Uhrzeit and UhrzeitLesen must stay inverse to each other. The values cover both sides of
        // the hour and of midnight: 1440 is 00:00 on the next day, 4319 is 23:59 two days on.
        EXPECT_EQ(UhrzeitLesen(Uhrzeit(m)).Wert, m);
    }
    EXPECT_EQ(Uhrzeit(24 * 60 + 100), "01:40 (+1)");
    // The minutes are padded to two digits; without the zero the reader would refuse the text, as
    // it does "20:5".
    EXPECT_EQ(Uhrzeit(20 * 60 + 5), "20:05");
}

// A drink is start, duration and amount, parted by slashes. The amount is grams, a short name, or
// millilitres and percent, which adds a fourth part.
TEST(GetraenkLesen, GrammVolumenOderKurzname)
{
    const Gelesen<Getraenk> bier = GetraenkLesen("20:15/30/bier05");
    ASSERT_TRUE(bier.Wert) << bier.Meldung;
    EXPECT_EQ(bier.Wert->Beginn, 20 * 60 + 15);
    EXPECT_EQ(bier.Wert->Dauer, 30);
    EXPECT_EQ(bier.Wert->Name, "Bier 0,5 l");
    EXPECT_EQ(bier.Wert->Alkoholgramm(), 20.0); // 500 ml × 5 % × 0.8 g/ml, exactly

    const Gelesen<Getraenk> wein = GetraenkLesen("21:00/45/200ml/12,5%");
    ASSERT_TRUE(wein.Wert) << wein.Meldung;
    // 200 ml × 12.5 % × 0.8 g/ml is 20 g, and the comparison allows no rounding error.
    EXPECT_EQ(wein.Wert->Alkoholgramm(), 20.0);
    const Gelesen<Getraenk> gramm = GetraenkLesen("00:30 (+1)/5/12,5g");
    ASSERT_TRUE(gramm.Wert) << gramm.Meldung;
    EXPECT_EQ(gramm.Wert->Beginn, 24 * 60 + 30);
    EXPECT_EQ(gramm.Wert->Alkoholgramm(), 12.5);

    // The second text is only how the message begins. A refused part puts its field's name before
    // the same message ZahlLesen gives. Without the percent sign "500ml/5" is no volume, so the
    // amount is quoted whole, slash included.
    const std::pair<const char *, const char *> falsch[] = {
        { "25:00/30/20g", "Beginn: „25:00“ ist keine Uhrzeit" },
        { "20:00/0/20g", "Trinkdauer in Min.: „0“ muss mindestens 1 sein." },
        { "20:00/30/-20g", "Alkohol in g: „-20“ darf nicht negativ sein." },
        { "20:00/30/zwanzig", "Menge: „zwanzig“ ist keine Menge" },
        { "20:00/30/500ml/5", "Menge: „500ml/5“ ist keine Menge" },
        { "20:00/30/500ml/105%", "Alkoholgehalt in % vol: „105“ darf höchstens 100 sein." },
        { "20:00/30", "„20:00/30“ ist kein Getränk" },
        { "20:00/30/1/2/3/4", "„20:00/30/1/2/3/4“ hat zu viele Teile" },
    };
    for (const auto &[text, anfang] : falsch) {
        SCOPED_TRACE(text);
        const Gelesen<Getraenk> g = GetraenkLesen(text);
        EXPECT_FALSE(g.Wert);
        EXPECT_TRUE(g.Meldung.starts_with(anfang)) << g.Meldung;
    }
}

TEST(Szenario, HoechstensAchtundvierzigStundenVomErstenBisZumLetztenGetraenk)
{
    Szenario s = StartSzenario(); // 20:00 for 120 minutes
    EXPECT_EQ(SzenarioPruefen(s), "");
    // A copy, so the first drink keeps its start at 20:00, from which the 48 hours are counted.
    Getraenk spaet = s.Getraenke[0];
    // Starts at minute 4050 and ends at 4080, which is 1200 + 2880, the last minute allowed.
    spaet.Beginn = 20 * 60 + 48 * 60 - 30;
    spaet.Dauer = 30; // ends exactly 48 hours after the first begins
    s.Getraenke.push_back(spaet);
    EXPECT_EQ(SzenarioPruefen(s), "");
    // Changes the drink stored in the scenario, not the local copy. One minute more ends at 4081,
    // which is 20:01 two days later.
    s.Getraenke.back().Dauer = 31;
    EXPECT_EQ(SzenarioPruefen(s), "Das letzte Getränk endet 20:01 (+2), mehr als 48 Stunden nach dem Beginn des "
                                  "ersten um 20:00; gerechnet werden höchstens 48 Stunden.");
    EXPECT_EQ(SzenarioPruefen(Szenario {}), "Das Szenario hat kein Getränk.");
}

TEST(Szenario, WieAufgabeSetztDieKonstantenDerVoreinstellung)
{
    Szenario s;
    // The preset has to overwrite this constant, while the weight and sex set next have to survive
    // it.
    s.Modell.Michaeliskonstante = 0.3;
    s.Gewicht = 62;
    GeschlechtSetzen(s, false);
    WieAufgabe(s, Aufgabe::Aufgabe1);
    EXPECT_FALSE(s.Modell.MyGewichtsabhaengig);
    EXPECT_EQ(s.Modell.Resorbtionsdefizit, 0);
    EXPECT_EQ(s.Modell.Michaeliskonstante, Konstante::Michaeliskonstante);
    // The person stays; r is the main window's for her sex.
    EXPECT_FALSE(s.Maennlich);
    EXPECT_EQ(s.Gewicht, 62);
    EXPECT_EQ(s.Modell.Fluessigkeitsfaktor, Konstante::FaktorWeiblich);
    GeschlechtSetzen(s, true);
    // Called again after the change of sex: the preset takes r from the sex the scenario has at
    // that moment.
    WieAufgabe(s, Aufgabe::Aufgabe1);
    EXPECT_EQ(s.Modell.Fluessigkeitsfaktor, Konstante::FaktorMaennlich);
    WieAufgabe(s, Aufgabe::Aufgabe2c);
    EXPECT_TRUE(s.Modell.MyGewichtsabhaengig);
    EXPECT_EQ(s.Modell.Resorbtionsdefizit, 10);
    // The defaults are the start-up's: the same as after "Aufg. 2c".
    const Szenario start;
    EXPECT_EQ(start.Modell.Resorbtionsdefizit, s.Modell.Resorbtionsdefizit);
    EXPECT_EQ(start.Modell.MyGewichtsabhaengig, s.Modell.MyGewichtsabhaengig);
    // The rate is checked through the half-life it stands for, with a tolerance for the rounding
    // of the conversion.
    EXPECT_NEAR(HalbwertszeitAusRate(start.Modell.Resorbtionsrate), 30.0, 1e-6);
}

} // namespace
} // namespace pegel
