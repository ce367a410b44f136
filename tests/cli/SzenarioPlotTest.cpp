#include "model/Sicherheitshinweis.h"
#include "tests/cli/Programmaufruf.h"
#include "verlauf/Abendszene.h"
#include "verlauf/SvgSchreiber.h"
#include "werkstatt/Anpassung.h"
#include "werkstatt/Eingabe.h"
#include "werkstatt/Rueckrechnung.h"

#include <QImage>
#include <gtest/gtest.h>

#include <fstream>

namespace pegel::test {
namespace {

// An evening over midnight with two measured values, as the command line puts it together.
Szenario Nachtabend()
{
    Szenario s;
    for (const char *g : { "22:00/30/bier05", "23:00/20/wein02", "00:10+1/5/schnaps2cl" })
        s.Getraenke.push_back(*GetraenkLesen(g).Wert);
    s.Messwerte = { { 23 * 60 + 20, 0.35, Messart::Blut }, { 24 * 60 + 50, 0.42, Messart::Blut } };
    return s;
}

const std::vector<std::string> NachtabendArgumente = { "--getraenk", "22:00/30/bier05", "--getraenk", "23:00/20/wein02",
    "--getraenk", "00:10+1/5/schnaps2cl", "--messwerte", "mess.csv" };

// pegelrechner-cli --plot draws a scenario with the workshop's chart: the SVG is byte for byte the
// evening's scene with the band and the unfavourable case of --streuung and the measured values, and
// holds the safety note;
// a PNG of the requested size is drawn by the module.
TEST(CliSzenarioPlot, ZeichnetDenAbendMitBandUndMesswerten)
{
    Arbeitsordner ordner;
    std::ofstream(ordner.Pfad() / "mess.csv") << "23:20;0,35\n00:50+1;0,42\n";
    std::vector<std::string> argumente = NachtabendArgumente;
    argumente.insert(argumente.end(), { "--streuung", "100", "--json", "--plot", "abend.svg" });
    const Lauf lauf = CliAufrufen(argumente, ordner.Pfad());
    ASSERT_EQ(lauf.Rueckgabe, 0) << lauf.Fehler;
    EXPECT_EQ(lauf.Fehler, "");

    const Szenario s = Nachtabend();
    Streuungseinstellung e;
    e.Laeufe = 100;
    Abendszenenauftrag a;
    a.Kurven = { AbendkurveBilden(s, std::make_shared<const Abendverlauf>(AbendBerechnen(s))) };
    a.Band = std::make_shared<const Streuungsergebnis>(StreuungBerechnen(s, e));
    a.Ungunstig = true;
    a.Messwerte = s.Messwerte;
    const std::string svg = DateiLesen(ordner.Pfad() / "abend.svg");
    EXPECT_EQ(svg, SzeneAlsSvg(AbendszeneAnordnen(a)));
    EXPECT_NE(svg.find(">" + std::string(Sicherheitshinweis::Kurz) + "</text>"), std::string::npos);
    EXPECT_NE(svg.find(">00:00 (+1)</text>"), std::string::npos);
    EXPECT_NE(svg.find("<polygon "), std::string::npos);

    const Lauf png = CliAufrufen(
        { "--getraenk", "22:00/30/bier05", "--plot", "abend.png", "--plotgroesse", "640x400" }, ordner.Pfad());
    ASSERT_EQ(png.Rueckgabe, 0) << png.Fehler;
    QImage bild;
    ASSERT_TRUE(bild.load(QString::fromStdString((ordner.Pfad() / "abend.png").string()), "PNG"));
    EXPECT_EQ(bild.size(), QSize(640, 400));
    // The course in the first colour is drawn.
    bool kurve = false;
    for (int y = 0; y < bild.height() && !kurve; ++y)
        for (int x = 0; x < bild.width() && !kurve; ++x)
            kurve = bild.pixel(x, y) == qRgb(0x1f, 0x77, 0xb4);
    EXPECT_TRUE(kurve);
}

// A fitted scenario is drawn with its fitted constants; a picture that cannot be written is reported
// after the results, with exit code 1.
TEST(CliSzenarioPlot, AnpassungUndFehler)
{
    Arbeitsordner ordner;
    std::ofstream(ordner.Pfad() / "mess.csv") << "23:20;0,35\n00:50+1;0,42\n";
    std::vector<std::string> argumente = NachtabendArgumente;
    argumente.insert(argumente.end(), { "--anpassen", "vmax", "--plot", "angepasst.svg" });
    const Lauf lauf = CliAufrufen(argumente, ordner.Pfad());
    ASSERT_EQ(lauf.Rueckgabe, 0) << lauf.Fehler;
    Szenario s = Nachtabend();
    const Anpassungsergebnis e = Anpassen(s, { { Konstantenart::Abbau, {}, {} } });
    ASSERT_TRUE(e.Wert);
    Uebernehmen(s, *e.Wert);
    Abendszenenauftrag a;
    a.Kurven = { AbendkurveBilden(s, std::make_shared<const Abendverlauf>(AbendBerechnen(s))) };
    a.Messwerte = s.Messwerte;
    EXPECT_EQ(DateiLesen(ordner.Pfad() / "angepasst.svg"), SzeneAlsSvg(AbendszeneAnordnen(a)));

    for (const char *datei : { "fehlt/a.svg", "fehlt/a.png" }) {
        SCOPED_TRACE(datei);
        const Lauf fehler = CliAufrufen({ "--getraenk", "22:00/30/bier05", "--plot", datei }, ordner.Pfad());
        EXPECT_EQ(fehler.Rueckgabe, 1);
        EXPECT_NE(fehler.Fehler.find(datei), std::string::npos) << fehler.Fehler;
        EXPECT_NE(fehler.Aus.find("unter 0,5 ‰ ab"), std::string::npos) << fehler.Aus;
    }
}

// With a back-calculation the evening's picture holds the rules' bracket at the offence beside the
// scenario's course; without a scenario there is no course to draw, and --plot is refused.
TEST(CliSzenarioPlot, KlammerDerRueckrechnung)
{
    Arbeitsordner ordner;
    const std::vector<std::string> regeln
        = { "--rueckrechnung", "02:00+1/0,90", "--tat", "00:30+1", "--trinkende", "23:45" };
    std::vector<std::string> argumente = regeln;
    argumente.insert(
        argumente.end(), { "--getraenk", "21:00/60/bier05", "--getraenk", "22:30/75/wein02", "--plot", "tat.svg" });
    const Lauf lauf = CliAufrufen(argumente, ordner.Pfad());
    ASSERT_EQ(lauf.Rueckgabe, 0) << lauf.Fehler;
    EXPECT_NE(lauf.Aus.find("Mindestwert"), std::string::npos);

    Szenario s;
    for (const char *g : { "21:00/60/bier05", "22:30/75/wein02" })
        s.Getraenke.push_back(*GetraenkLesen(g).Wert);
    Abendszenenauftrag a;
    a.Kurven = { AbendkurveBilden(s, std::make_shared<const Abendverlauf>(AbendBerechnen(s))) };
    a.Klammer = Rueckrechnen({ 26 * 60, 0.90, Probenart::Vollblut, 24 * 60 + 30, 23 * 60 + 45 }).Wert;
    a.Tat = 24 * 60 + 30;
    const std::string svg = DateiLesen(ordner.Pfad() / "tat.svg");
    EXPECT_EQ(svg, SzeneAlsSvg(AbendszeneAnordnen(a)));
    for (const char *text : { ">Mindestwert 0,92 ‰</text>", ">Höchstwert 1,40 ‰</text>" })
        EXPECT_NE(svg.find(text), std::string::npos) << text;

    argumente = regeln;
    argumente.insert(argumente.end(), { "--plot", "ohne.svg" });
    const Lauf ohne = CliAufrufen(argumente, ordner.Pfad());
    EXPECT_EQ(ohne.Rueckgabe, 2);
    EXPECT_NE(ohne.Fehler.find("--plot"), std::string::npos) << ohne.Fehler;
    EXPECT_FALSE(std::filesystem::exists(ordner.Pfad() / "ohne.svg"));
}

} // namespace
} // namespace pegel::test
