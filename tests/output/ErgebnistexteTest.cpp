/*
 * Checks the texts shown for the results, down to their padding. Evaluations filled in by hand,
 * and one obtained by running the model and evaluating it, go through ErgebnistexteBilden to give
 * the six readouts. The three labels and the table cells are called directly, mostly from tables
 * that pair each call with its expected text.
 */
#include "output/Ergebnistexte.h"

#include "model/Auswertung.h"
#include "model/Modellzustand.h"
#include "tests/Modellrechnung.h"

#include <gtest/gtest.h>

#include <optional>

namespace pegel {
namespace {

TEST(Ergebnistexte, AlleSechsLabels)
{
    // Times are whole minutes, shown as hours padded with a blank and minutes padded with a zero:
    // 186 = 3 * 60 + 6 gives " 3 : 06", and 744 = 12 * 60 + 24 gives "12 : 24".
    Auswertung a;
    a.TEnde = 120;
    a.PEnde = 0.99383;
    a.Tmax = 186;
    a.Pmax = 1.2883078028614892;
    a.T029 = 550;
    a.T000 = 744;
    const Ergebnistexte t = ErgebnistexteBilden(a);
    EXPECT_EQ(t.LTEnde, " 2 : 00");
    EXPECT_EQ(t.LPEnde, "  0.99");
    EXPECT_EQ(t.LTmax, " 3 : 06");
    EXPECT_EQ(t.LPmax, "  1.29");
    EXPECT_EQ(t.LT029, " 9 : 10");
    EXPECT_EQ(t.LT000, "12 : 24");
}

// Takes the whole path from the model through Auswerten to the texts, and expects the same six
// readouts as the hand-filled case above.
TEST(Ergebnistexte, LabelsUndErgebnisseDerStartwerte)
{
    const auto z = test::Berechnet();
    EXPECT_EQ(Label1Text(z->My), " 10.00");
    EXPECT_EQ(Label2Text(z->Fluessigkeitsfaktor), "  0.67");
    EXPECT_EQ(Label3Text(z->Resorbtionsdefizit), " 10.00");
    const Ergebnistexte t = ErgebnistexteBilden(Auswerten(*z));
    EXPECT_EQ(t.LTEnde, " 2 : 00");
    EXPECT_EQ(t.LPEnde, "  0.99");
    EXPECT_EQ(t.LTmax, " 3 : 06");
    EXPECT_EQ(t.LPmax, "  1.29");
    EXPECT_EQ(t.LT029, " 9 : 10");
    EXPECT_EQ(t.LT000, "12 : 24");
}

// Readouts without a sample inside minute 0 to 900 get texts of their own, each independently.
TEST(Ergebnistexte, AnzeigenOhneProbe)
{
    // PEnde and T000 stay unset. The end time is still shown as a time beyond minute 900 (1000 =
    // 16 * 60 + 40), while the missing value becomes dashes and the missing time "> 15 : 00",
    // which is 900 minutes.
    Auswertung a;
    a.TEnde = 1000;
    a.Tmax = 900;
    a.Pmax = 3.5;
    a.T029 = 880;
    const Ergebnistexte t = ErgebnistexteBilden(a);
    EXPECT_EQ(t.LTEnde, "16 : 40");
    EXPECT_EQ(t.LPEnde, "  ----");
    EXPECT_EQ(t.LT029, "14 : 40");
    EXPECT_EQ(t.LT000, "> 15 : 00");
    // Now the other two change places: T029 is missing, and PEnde holds negative zero, which
    // counts as a value and keeps its sign.
    a.T029.reset();
    a.PEnde = -0.0;
    const Ergebnistexte u = ErgebnistexteBilden(a);
    EXPECT_EQ(u.LT029, "> 15 : 00");
    EXPECT_EQ(u.LPEnde, " -0.00");
}

// Text holds the result of the call under test, so every call in a table has run before the loop
// compares the first row.
struct LabelZeile {
    const char *Name;
    std::string Text;
    const char *Soll;
};

// Label1 formats the rate times 60 as the 80-bit product. The two odd rates are doubles whose
// product with 60 lies on the other side of a tie than the product rounded to a double
// (" 0.51" and " 0.40" if it were rounded first).
TEST(Ergebnistexte, Programmiererlabels)
{
    // MyBasis times 60 is 10, so the weight rows can be worked by hand: 20 * 7 / 77 = 1.82 and 20
    // * 140 / 210 = 13.33.
    const LabelZeile tabelle[] = {
        { "Label1 MyBasis", Label1Text(Konstante::MyBasis), " 10.00" },
        { "Label1 zero", Label1Text(0.0), "  0.00" },
        { "Label1 weight 7", Label1Text(2 * Konstante::MyBasis * (7.0 / (7 + 70))), "  1.82" },
        { "Label1 weight 140", Label1Text(2 * Konstante::MyBasis * (140.0 / (140 + 70))), " 13.33" },
        { "Label1 80-bit below 0.505", Label1Text(0x1.13cc1e098ead6p-7), "  0.50" },
        { "Label1 80-bit above 0.405", Label1Text(0x1.ba5e353f7ced9p-8), "  0.41" },
        { "Label2 male", Label2Text(Konstante::FaktorMaennlich), "  0.67" },
        { "Label2 female", Label2Text(Konstante::FaktorWeiblich), "  0.56" },
        { "Label3 10", Label3Text(10), " 10.00" },
        { "Label3 25", Label3Text(25), " 25.00" },
        { "Label3 0", Label3Text(0), "  0.00" },
    };
    for (const LabelZeile &z : tabelle) {
        SCOPED_TRACE(z.Name);
        EXPECT_EQ(z.Text, z.Soll);
    }
}

TEST(Ergebnistexte, Tabellenzellen)
{
    // Time cells are 6 wide and show the row divided by 10; value cells are 10 wide. The doubles
    // for 30.435 and 30.445 lie on opposite sides of their ties, so one rounds down and the other
    // up. The width is a minimum: the last value takes 12 characters and is not cut.
    const LabelZeile tabelle[] = {
        { "time row 0", ZeitZelle(0), "  0.00" },
        { "time row 1", ZeitZelle(1), "  0.10" },
        { "time row 20", ZeitZelle(20), "  2.00" },
        { "time row 149", ZeitZelle(149), " 14.90" },
        { "time row 150", ZeitZelle(150), " 15.00" },
        { "value 4.2", WertZelle(4.2), "      4.20" },
        { "value 30.435 below tie", WertZelle(30.435), "     30.43" },
        { "value 30.445 above tie", WertZelle(30.445), "     30.45" },
        { "value -0.0", WertZelle(-0.0), "     -0.00" },
        { "value wider than 10", WertZelle(123456789.125), "123456789.13" },
    };
    for (const LabelZeile &z : tabelle) {
        SCOPED_TRACE(z.Name);
        EXPECT_EQ(z.Text, z.Soll);
    }
}

} // namespace
} // namespace pegel
