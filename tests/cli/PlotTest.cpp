/*
 * Runs the command line program with --plot in a working folder and examines the picture it leaves
 * there. PNG files are checked by their header bytes and then decoded; SVG files are read as XML.
 * SvgPruefen checks the root element and hands back the longest polyline, which one test compares
 * with the course the model computes itself, while SvgTexte hands back the texts for the test of
 * marks, legend and axis numbers. The last test reads the dynamic loader's trace from standard
 * error. Failures inside the helpers count for the calling test, and SCOPED_TRACE names the case.
 */
#include "model/Sicherheitshinweis.h"
#include "tests/cli/Programmaufruf.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pegel::test {
namespace {

// One command line and the picture size it must give. Groesse holds the size arguments as typed,
// so a case chooses between the two spellings, or leaves it empty to get the default size.
struct PlotFall {
    std::string Datei;
    std::vector<std::string> Groesse;
    int Breite;
    int Hoehe;
};

// Covers the default of 800 x 500, the size as a separate argument and after "=", and a file
// ending in capitals.
const PlotFall PlotFaelle[] = {
    { "verlauf.png", {}, 800, 500 },
    { "Verlauf.PNG", { "--plotgroesse", "640x400" }, 640, 400 },
    { "verlauf.svg", {}, 800, 500 },
    { "verlauf.svg", { "--plotgroesse=1200x360" }, 1200, 360 },
    { "klein.png", { "--plotgroesse=480x360" }, 480, 360 },
};

// Reads four bytes, most significant first: 00 00 03 20 gives 3 * 256 + 32 = 800. The cast to
// unsigned char keeps a byte from 0x80 up from being sign-extended and overwriting the higher
// bits. The caller must make sure that stelle + 4 lies within the string.
std::uint32_t GrossEndian(const std::string &bytes, std::size_t stelle)
{
    std::uint32_t wert = 0;
    for (std::size_t i = 0; i < 4; ++i)
        wert = (wert << 8) | static_cast<unsigned char>(bytes[stelle + i]);
    return wert;
}

void PngPruefen(const std::filesystem::path &datei, int breite, int hoehe)
{
    const std::string bytes = DateiLesen(datei);
    // 33 bytes are the signature (8) and the whole IHDR chunk: length (4), type (4), data (13) and
    // checksum (4). The fixed offsets below rely on this check. ASSERT leaves only this helper,
    // not the test that called it.
    ASSERT_GE(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    // The IHDR data starts at 8 + 4 + 4 = 16 with the width, followed by the height at 20.
    EXPECT_EQ(GrossEndian(bytes, 16), static_cast<std::uint32_t>(breite));
    EXPECT_EQ(GrossEndian(bytes, 20), static_cast<std::uint32_t>(hoehe));
    QImage bild;
    // The header could be right with broken image data behind it, so the file is decoded in full
    // as well.
    ASSERT_TRUE(bild.load(QString::fromStdString(datei.string()), "PNG"));
    EXPECT_EQ(bild.size(), QSize(breite, hoehe));
    // Not a blank picture: the curve and the text give more than a handful of colours.
    QList<QRgb> farben;
    // Looks at every third pixel of every third row. The limit of 8 is tested between rows only,
    // so the list may grow beyond 8 within one row.
    for (int y = 0; y < bild.height() && farben.size() < 8; y += 3)
        for (int x = 0; x < bild.width(); x += 3)
            if (!farben.contains(bild.pixel(x, y)))
                farben.append(bild.pixel(x, y));
    EXPECT_GE(farben.size(), 8);
}

// The polyline with the most points, as (x, y) pairs in picture coordinates.
std::vector<std::pair<double, double>> SvgPruefen(const std::filesystem::path &datei, int breite, int hoehe)
{
    QXmlStreamReader xml(QByteArray::fromStdString(DateiLesen(datei)));
    std::vector<std::pair<double, double>> kurve;
    // True until the first start element has been seen; that one must be the svg root with the
    // expected size.
    bool wurzel = true;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attribute = xml.attributes();
        if (wurzel) {
            EXPECT_EQ(xml.name(), QStringLiteral("svg"));
            EXPECT_EQ(attribute.value(QStringLiteral("width")).toString(), QString::number(breite));
            EXPECT_EQ(attribute.value(QStringLiteral("height")).toString(), QString::number(hoehe));
            EXPECT_EQ(attribute.value(QStringLiteral("viewBox")).toString(),
                QStringLiteral("0 0 %1 %2").arg(breite).arg(hoehe));
            wurzel = false;
        }
        if (xml.name() != QStringLiteral("polyline"))
            continue;
        std::vector<std::pair<double, double>> punkte;
        // "1,2 3,4" gives the pairs (1, 2) and (3, 4). A piece without exactly one comma is
        // dropped, which a caller notices as a missing point.
        const QStringList paare
            = attribute.value(QStringLiteral("points")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &paar : paare) {
            const QStringList xy = paar.split(QLatin1Char(','));
            if (xy.size() == 2)
                punkte.emplace_back(xy[0].toDouble(), xy[1].toDouble());
        }
        // The curve is recognised by its length alone, so shorter polylines in the picture do no
        // harm. Of two equally long ones the first stays.
        if (punkte.size() > kurve.size())
            kurve = punkte;
    }
    // The reading loop also ends at malformed XML, because atEnd() is true after an error; only
    // this check tells that from a complete document.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_FALSE(wurzel) << "kein Element";
    return kurve;
}

TEST(CliPlot, BildHatDieVerlangteGroesseUndIstGueltig)
{
    for (const PlotFall &fall : PlotFaelle) {
        SCOPED_TRACE(fall.Datei + " " + std::to_string(fall.Breite) + "x" + std::to_string(fall.Hoehe));
        Arbeitsordner ordner;
        std::vector<std::string> argumente = { "--json", "--plot", fall.Datei };
        argumente.insert(argumente.end(), fall.Groesse.begin(), fall.Groesse.end());
        const Lauf lauf = CliAufrufen(argumente, ordner.Pfad());
        ASSERT_EQ(lauf.Rueckgabe, 0) << lauf.Fehler;
        EXPECT_EQ(lauf.Fehler, "");
        // The results still have to appear on standard output when a picture is asked for.
        EXPECT_NE(lauf.Aus.find("\"LT000\""), std::string::npos);
        const std::filesystem::path datei = ordner.Pfad() / fall.Datei;
        ASSERT_TRUE(std::filesystem::exists(datei));
        // The comparison is case-sensitive: "Verlauf.PNG" takes the PNG branch because it does not
        // end in ".svg", not because its ending is recognised.
        if (fall.Datei.ends_with(".svg"))
            SvgPruefen(datei, fall.Breite, fall.Hoehe);
        else
            PngPruefen(datei, fall.Breite, fall.Hoehe);
    }
}

// The curve is the course itself: 9001 points from left to right, highest where the core's
// course has its first maximum.
TEST(CliPlot, SvgEnthaeltDenVerlauf)
{
    // Arguments for the program beside the same inputs for the model. Both halves of a pair must
    // describe the same case, since the picture's curve is compared with the course from
    // Berechnet; the empty pair does this for the defaults of both.
    const std::pair<std::vector<std::string>, Eingaben> faelle[] = {
        { {}, {} },
        { { "--trinkdauer", "300", "--alkoholmenge", "150", "--geschlecht", "w", "--magen", "voll" },
            { 300, 150, 70, false, 30 } },
    };
    for (const auto &[argumente, werte] : faelle) {
        SCOPED_TRACE(std::to_string(werte.Trinkdauer) + " min");
        Arbeitsordner ordner;
        std::vector<std::string> aufruf = argumente;
        aufruf.insert(aufruf.end(), { "--csv", "--plot", "v.svg" });
        ASSERT_EQ(CliAufrufen(aufruf, ordner.Pfad()).Rueckgabe, 0);
        const auto kurve = SvgPruefen(ordner.Pfad() / "v.svg", 800, 500);
        ASSERT_EQ(kurve.size(), static_cast<std::size_t>(AnzahlWerte));
        // 9001 points share a picture 800 wide, so coordinates rounded to whole pixels would
        // repeat and fail here. ASSERT stops at the first bad pair instead of reporting thousands.
        for (std::size_t i = 1; i < kurve.size(); ++i)
            ASSERT_LT(kurve[i - 1].first, kurve[i].first) << "Punkt " << i;

        const auto zustand = Berechnet(werte);
        const Modellzustand &z = *zustand;
        const auto maximum = std::max_element(z.PromilleVerlauf.begin(), z.PromilleVerlauf.end());
        // In SVG y grows downwards, so the highest point of the curve has the smallest y.
        // min_element and max_element both return the first of equal values, so both sides mean
        // the first maximum.
        const auto hoechster = std::min_element(
            kurve.begin(), kurve.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
        // Points are written with a few digits only; neighbours of the maximum may round alike.
        EXPECT_NEAR(static_cast<double>(hoechster - kurve.begin()),
            static_cast<double>(maximum - z.PromilleVerlauf.begin()), 40.0);
    }
}

// The test creates no folder "fehlt", so the picture cannot be written. The run must end with 1
// and name the path as it was given, yet still print the computed results.
TEST(CliPlot, BildDasNichtGeschriebenWerdenKannWirdGemeldet)
{
    Arbeitsordner ordner;
    for (const char *datei : { "fehlt/v.png", "fehlt/v.svg" }) {
        SCOPED_TRACE(datei);
        const Lauf lauf = CliAufrufen({ "--json", "--plot", datei }, ordner.Pfad());
        EXPECT_EQ(lauf.Rueckgabe, 1);
        EXPECT_NE(lauf.Fehler.find(datei), std::string::npos) << lauf.Fehler;
        EXPECT_NE(lauf.Aus.find("\"LT000\""), std::string::npos);
    }
}

// Every text of an SVG picture, in document order.
std::vector<std::string> SvgTexte(const std::filesystem::path &datei)
{
    QXmlStreamReader xml(QByteArray::fromStdString(DateiLesen(datei)));
    std::vector<std::string> texte;
    // readElementText() reads on to the closing tag. An element nested inside a text makes it
    // raise an error, which the check after the loop reports.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("text"))
            texte.push_back(xml.readElementText().toStdString());
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return texte;
}

// Compares whole texts, so a mark that is only part of a longer text does not count.
bool Enthaelt(const std::vector<std::string> &texte, const std::string &text)
{
    return std::find(texte.begin(), texte.end(), text) != texte.end();
}

// The picture is the chart window's drawing: the marks carry the readouts' own texts, every number
// a decimal comma; a readout without a sample, or a limit the course never reaches, has no mark,
// and the legend says why; the safety note is the picture's last line.
TEST(CliPlot, BeschriftungenWieImFenster)
{
    struct Fall {
        std::vector<std::string> Argumente;
        std::vector<std::string> Marken;
        std::vector<std::string> Fehlend; // lines of the legend
        std::string Name;
        std::size_t Linien; // reference lines drawn: up to the next one above the course
    };
    // LTEnde and LPEnde in a mark are placeholders, filled below from the run's own JSON output.
    // For Linien, the first course peaks at 1,29 and passes all four limits; the second never
    // reaches 0,29, so only 0,005 and the next limit above, 0,29, are drawn: 2.
    const Fall faelle[] = {
        { {},
            { "Trinkende 2 : 00 · 0,99 ‰", "max. Blutalkoholkonzentration 3 : 06 · 1,29 ‰",
                "Fahrtüchtigkeit 9 : 10 · 0,29 ‰", "Ernüchterung 12 : 24 · 0,00 ‰" },
            {}, "GWTR-70-100-120-10-m · my gewichtsabhängig", 4 },
        { { "--aufgabe", "1", "--trinkdauer", "900" }, { "Trinkende LTEnde · LPEnde ‰" },
            { "Fahrtüchtigkeit: keine Marke, der Verlauf erreicht 0,29 ‰ nie (Anzeige „> 15 : 00“)",
                "Ernüchterung: keine Marke, bis 15 : 00 nicht unter 0,005 ‰ (Anzeige „> 15 : 00“)" },
            "GWTR-70-100-900-0-m · my konstant", 2 },
        { { "--trinkdauer", "960" }, {},
            { "Trinkende: keine Marke, das Trinkende 16 : 00 liegt außerhalb der 15 berechneten Stunden (Anzeige "
              "„----“)" },
            "GWTR-70-100-960-10-m · my gewichtsabhängig", 2 },
    };
    for (const Fall &fall : faelle) {
        std::string name;
        for (const std::string &argument : fall.Argumente)
            name += argument + " ";
        SCOPED_TRACE(name);
        Arbeitsordner ordner;
        std::vector<std::string> aufruf = fall.Argumente;
        aufruf.insert(aufruf.end(), { "--json", "--plot", "v.svg" });
        const Lauf lauf = CliAufrufen(aufruf, ordner.Pfad());
        ASSERT_EQ(lauf.Rueckgabe, 0) << lauf.Fehler;
        const std::vector<std::string> texte = SvgTexte(ordner.Pfad() / "v.svg");
        // The readouts' texts as the program prints them, without their blanks.
        const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(lauf.Aus)).object();
        // Taken by value because the placeholders are replaced in the copy. A printed " 0.25"
        // would become "0,25", the form expected in the picture.
        for (std::string marke : fall.Marken) {
            for (const char *anzeige : { "LTEnde", "LPEnde" })
                if (const std::size_t stelle = marke.find(anzeige); stelle != std::string::npos)
                    marke.replace(stelle, std::strlen(anzeige),
                        json.value(anzeige)
                            .toString()
                            .trimmed()
                            .replace(QLatin1Char('.'), QLatin1Char(','))
                            .toStdString());
            EXPECT_TRUE(Enthaelt(texte, marke)) << marke;
        }
        for (const std::string &zeile : fall.Fehlend)
            EXPECT_TRUE(Enthaelt(texte, zeile)) << zeile;
        EXPECT_TRUE(Enthaelt(texte, fall.Name));
        const char *linien[] = { "0,005 ‰ Ernüchterung", "0,29 ‰ Fahrtüchtigkeit", "0,5 ‰ Grenzwert",
            "1,1 ‰ absolute Fahruntüchtigkeit" };
        // Checks both directions, and so needs linien in ascending order: with Linien = 2 the
        // first two texts must be there and the last two must be absent.
        for (std::size_t i = 0; i < std::size(linien); ++i)
            EXPECT_EQ(Enthaelt(texte, linien[i]), i < fall.Linien) << linien[i];
        int kommazahlen = 0;
        for (const std::string &text : texte) {
            EXPECT_EQ(text.find(" h:"), std::string::npos) << text;
            // A number alone is an axis number: with a decimal comma, never a point.
            if (!text.empty() && text.find_first_not_of("0123456789,.") == std::string::npos) {
                EXPECT_EQ(text.find('.'), std::string::npos) << text;
                // Adds 1 for "0,5" and 0 for "12". The minimum below keeps the test from passing
                // on a picture that has no axis numbers at all.
                kommazahlen += text.find(',') != std::string::npos;
            }
        }
        EXPECT_GE(kommazahlen, 4);
        // The texts are joined so that the note is also found when it is spread over several text
        // elements. Each text is followed by a blank, hence the blank after the expected ending.
        std::string alle;
        for (const std::string &text : texte)
            alle += text + " ";
        EXPECT_TRUE(alle.ends_with(std::string(Sicherheitshinweis::Kurz) + " ")) << alle;
    }
}

// An SVG is written without Qt: the dynamic loader maps no Qt library into the real program; a PNG
// loads the drawing module and Qt with it, as the loader's trace shows.
TEST(CliPlot, SvgOhneQt)
{
    for (const char *datei : { "v.svg", "v.png" }) {
        SCOPED_TRACE(datei);
        Arbeitsordner ordner;
        ::setenv("LD_DEBUG", "files", 1);
        // CliAufrufen copies this process's environment, so LD_DEBUG reaches the program and the
        // loader's trace arrives in lauf.Fehler. The variable is removed before the first ASSERT,
        // which could otherwise leave the test with it still set for later runs.
        const Lauf lauf = CliAufrufen({ "--json", "--plot", datei }, ordner.Pfad());
        ::unsetenv("LD_DEBUG");
        ASSERT_EQ(lauf.Rueckgabe, 0) << lauf.Fehler;
        EXPECT_TRUE(std::filesystem::exists(ordner.Pfad() / datei));
        // Proves that there is a trace at all; without it, finding no Qt library would mean
        // nothing.
        EXPECT_NE(lauf.Fehler.find("file=libc.so.6"), std::string::npos) << "keine Spur des Laders";
        const bool qt = lauf.Fehler.find("file=libQt6") != std::string::npos;
        EXPECT_EQ(qt, std::string_view(datei).ends_with(".png"));
        // The drawing module must appear in the trace exactly when Qt does.
        EXPECT_EQ(lauf.Fehler.find("pegelrechner-plot.so") != std::string::npos, qt);
    }
}

} // namespace
} // namespace pegel::test
