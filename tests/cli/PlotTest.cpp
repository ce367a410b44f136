#include "tests/cli/Programmaufruf.h"

#include <QImage>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>

namespace pegel::test {
namespace {

struct PlotFall {
    std::string Datei;
    std::vector<std::string> Groesse;
    int Breite;
    int Hoehe;
};

const PlotFall PlotFaelle[] = {
    { "verlauf.png", {}, 800, 500 },
    { "Verlauf.PNG", { "--plotgroesse", "640x400" }, 640, 400 },
    { "verlauf.svg", {}, 800, 500 },
    { "verlauf.svg", { "--plotgroesse=1200x300" }, 1200, 300 },
};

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
    ASSERT_GE(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(GrossEndian(bytes, 16), static_cast<std::uint32_t>(breite));
    EXPECT_EQ(GrossEndian(bytes, 20), static_cast<std::uint32_t>(hoehe));
    QImage bild;
    ASSERT_TRUE(bild.load(QString::fromStdString(datei.string()), "PNG"));
    EXPECT_EQ(bild.size(), QSize(breite, hoehe));
    // Not a blank picture: the curve and the text give more than a handful of colours.
    QList<QRgb> farben;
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
        const QStringList paare
            = attribute.value(QStringLiteral("points")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &paar : paare) {
            const QStringList xy = paar.split(QLatin1Char(','));
            if (xy.size() == 2)
                punkte.emplace_back(xy[0].toDouble(), xy[1].toDouble());
        }
        if (punkte.size() > kurve.size())
            kurve = punkte;
    }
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
        EXPECT_NE(lauf.Aus.find("\"LT000\""), std::string::npos);
        const std::filesystem::path datei = ordner.Pfad() / fall.Datei;
        ASSERT_TRUE(std::filesystem::exists(datei));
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
        for (std::size_t i = 1; i < kurve.size(); ++i)
            ASSERT_LT(kurve[i - 1].first, kurve[i].first) << "Punkt " << i;

        const auto zustand = Berechnet(werte);
        const Modellzustand &z = *zustand;
        const auto maximum = std::max_element(z.PromilleVerlauf.begin(), z.PromilleVerlauf.end());
        const auto hoechster = std::min_element(
            kurve.begin(), kurve.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
        // Points are written with a few digits only; neighbours of the maximum may round alike.
        EXPECT_NEAR(static_cast<double>(hoechster - kurve.begin()),
            static_cast<double>(maximum - z.PromilleVerlauf.begin()), 40.0);
    }
}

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

} // namespace
} // namespace pegel::test
