/*
 * Fixes how a table of result strings is written out: as CSV in two forms, as tab-separated text
 * and as HTML. One question runs through the tests, whether a cell reads as a number: such a cell
 * gets the decimal sign asked for and, in HTML, its value as an attribute, while other texts keep
 * their characters apart from quoting and escaping. CSV and tab text are compared whole, so
 * separators, line ends and leading bytes count; the HTML is searched for the parts it must hold.
 */
#include "verlauf/Exportformate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace pegel {
namespace {

TEST(Exportformate, ZahlOderText)
{
    struct Fall {
        const char *Text;
        bool Zahl;
    };
    // A number is an optional sign, digits with at most one point, and an exponent only with
    // digits after it. Nothing may stand around it. strtod alone would not do as the check: it
    // also takes "Nan", "-inf", "0x1F" and a leading blank.
    const Fall faelle[] = {
        { "4.20", true },
        { "-0.00", true },
        { "0", true },
        { "1.3E+0036", true },
        { "1.2345678901234568e-05", true },
        { "+7", true },
        { ".5", true },
        { "Nan", false },
        { "+Inf", false },
        { "-inf", false },
        { "", false },
        { ".", false },
        { "-", false },
        { "1e", false },
        { "1e+", false },
        { " 4.20", false },
        { "4.20 ", false },
        { "4,20", false },
        { "0x1F", false },
        { "1.2.3", false },
        { "Zeit", false },
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.Text);
        EXPECT_EQ(IstZahl(f.Text), f.Zahl);
    }
}

// The shortest text reads back to the same bits; the special values become texts a spreadsheet
// keeps as texts.
TEST(Exportformate, KuerzesterZahltext)
{
    const double werte[] = { 0.0, -0.0, 0.1, 1.0 / 3.0, 1.2345678901234567e-05, 0.98765432109876543, 1e300, 5e-324,
        std::numeric_limits<double>::max() };
    for (double wert : werte) {
        const std::string text = KuerzesterZahltext(wert);
        SCOPED_TRACE(text);
        EXPECT_TRUE(IstZahl(text));
        const double zurueck = std::strtod(text.c_str(), nullptr);
        // -0.0 == 0.0 holds, so the comparison of values below would not notice a lost minus sign.
        EXPECT_EQ(std::signbit(zurueck), std::signbit(wert));
        EXPECT_EQ(zurueck, wert);
    }
    EXPECT_EQ(KuerzesterZahltext(0.1), "0.1");
    EXPECT_EQ(KuerzesterZahltext(std::nan("")), "nan");
    EXPECT_EQ(KuerzesterZahltext(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_FALSE(IstZahl(KuerzesterZahltext(std::numeric_limits<double>::infinity())));
}

// A small table with what each form must take care of: a caption with the separators and a quote,
// a number in exponent form, a text where a number stands, an empty cell.
Zahlentabelle Beispiel()
{
    return { { "Minute", "P in ‰: a;b,c", "Zitat \"x\"" },
        { { "0.0", "1.5e-05", "Nan" }, { "0.1", "-0.25", "" }, { "12", "1.3E+0036", "x;y,z" } } };
}

TEST(Exportformate, CsvInBeidenFormen)
{
    EXPECT_EQ(CsvText(Beispiel(), CsvForm::International),
        "Minute,\"P in ‰: a;b,c\",\"Zitat \"\"x\"\"\"\n"
        "0.0,1.5e-05,Nan\n"
        "0.1,-0.25,\n"
        "12,1.3E+0036,\"x;y,z\"\n");
    // The three bytes in front are the UTF-8 byte order mark. Only number cells change their
    // point, so 1.5e-05 becomes 1,5e-05 while Nan stays. Texts with a comma or semicolon are
    // quoted in both forms, whichever of the two separates the cells.
    EXPECT_EQ(CsvText(Beispiel(), CsvForm::Tabellenkalkulation),
        "\xEF\xBB\xBF"
        "Minute;\"P in ‰: a;b,c\";\"Zitat \"\"x\"\"\"\n"
        "0,0;1,5e-05;Nan\n"
        "0,1;-0,25;\n"
        "12;1,3E+0036;\"x;y,z\"\n");
    // Captions of letters, digits and blanks stay bare, as pegelrechner-cli has always written them.
    EXPECT_EQ(CsvText({ { "Zeit in h", "Promille" }, {} }, CsvForm::International), "Zeit in h,Promille\n");
}

TEST(Exportformate, FormNachDezimalzeichen)
{
    // A decimal comma rules out the comma as separator: 0,1 would fall into two cells.
    EXPECT_EQ(CsvFormFuer(','), CsvForm::Tabellenkalkulation);
    EXPECT_EQ(CsvFormFuer('.'), CsvForm::International);
    EXPECT_EQ(CsvName(CsvForm::Tabellenkalkulation), "CSV für Tabellenkalkulation (Semikolon, Dezimalkomma)");
    EXPECT_EQ(CsvName(CsvForm::International), "CSV international (Komma, Dezimalpunkt)");
}

TEST(Exportformate, TabellenkopieAlsTextUndHtml)
{
    const Zahlentabelle tabelle { { "Zeit", "P<&>" }, { { "0.10", "4.20" }, { "15.00", "+Inf" } } };
    EXPECT_EQ(Tabellentext(tabelle, ','), "Zeit\tP<&>\n0,10\t4,20\n15,00\t+Inf\n");
    EXPECT_EQ(Tabellentext(tabelle, '.'), "Zeit\tP<&>\n0.10\t4.20\n15.00\t+Inf\n");
    const std::string html = TabellenHtml(tabelle, ',');
    // sdval keeps the point even where the cell shows a comma, and the format has a zero for each
    // decimal shown: 0.10 gives 0.00. +Inf is no number and gets neither attribute.
    EXPECT_NE(html.find("<tr><th>Zeit</th><th>P&lt;&amp;&gt;</th></tr>\n"
                        "<tr><td sdval=\"0.10\" sdnum=\"1033;0;0.00\">0,10</td>"
                        "<td sdval=\"4.20\" sdnum=\"1033;0;0.00\">4,20</td></tr>\n"
                        "<tr><td sdval=\"15.00\" sdnum=\"1033;0;0.00\">15,00</td><td>+Inf</td></tr>\n"),
        std::string::npos)
        << html;
    // Numbers in other shapes keep what they show.
    const std::string formen = TabellenHtml({ {}, { { "7", "1.3E+0036", "-0.5" } } }, '.');
    EXPECT_NE(formen.find("<td sdval=\"7\" sdnum=\"1033;0;0\">7</td>"), std::string::npos) << formen;
    EXPECT_NE(formen.find("<td sdval=\"1.3E+0036\" sdnum=\"1033;0;0.0E+00\">1.3E+0036</td>"), std::string::npos)
        << formen;
    EXPECT_NE(formen.find("<td sdval=\"-0.5\" sdnum=\"1033;0;0.0\">-0.5</td>"), std::string::npos) << formen;
    // A table without captions gets no header cells.
    EXPECT_EQ(formen.find("<th>"), std::string::npos);
}

} // namespace
} // namespace pegel
