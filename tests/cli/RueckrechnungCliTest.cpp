#include "tests/cli/Programmaufruf.h"

#include "werkstatt/Eingabe.h"
#include "werkstatt/Rueckrechnungsausgabe.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace pegel {
namespace {

using test::Arbeitsordner;
using test::CliAufrufen;
using test::Lauf;

// Messages and text in UTF-8, whatever the locale of the test run.
test::Bedingungen Utf8()
{
    test::Bedingungen b;
    b.Umgebung = { { "LC_ALL", "C.UTF-8" } };
    return b;
}

constexpr std::int32_t Uhr(int stunde, int minute, int tag = 0)
{
    return (tag * 24 + stunde) * 60 + minute;
}

// The worked example of the rules through the program, as whole blood and as serum, read back from
// its JSON: 0.90 ‰ at 02:00, offence at 00:30, drinking ended at 23:45.
TEST(RueckrechnungCli, LehrbuchfallAlsBlutUndSerum)
{
    Arbeitsordner ordner;
    const struct {
        const char *Fall;
        std::vector<std::string> Argumente;
        double Probenpromille;
        bool Umrechnung;
    } tabelle[] = {
        { "Vollblut", { "--rueckrechnung", "02:00+1/0,90", "--tat", "00:30+1", "--trinkende", "23:45" }, 0.90, false },
        { "Vollblut mit Punkt, Werte angehängt",
            { "--rueckrechnung=02:00 (+1)/0.9", "--tat=00:30 (+1)", "--trinkende=23:45", "--probenart=blut" }, 0.90,
            false },
        { "Serum",
            { "--probenart", "serum", "--rueckrechnung", "02:00+1/1,08", "--tat", "00:30+1", "--trinkende", "23:45" },
            1.08 / 1.2, true },
    };
    for (const auto &z : tabelle) {
        SCOPED_TRACE(z.Fall);
        std::vector<std::string> a = z.Argumente;
        a.push_back("--json");
        const Lauf l = CliAufrufen(a, ordner.Pfad());
        ASSERT_EQ(l.Rueckgabe, 0) << l.Fehler;
        EXPECT_EQ(l.Fehler, "");
        const auto j = nlohmann::json::parse(l.Aus)["rueckrechnung"];
        EXPECT_EQ(j["mindestwert"]["text"], "0,92");
        EXPECT_EQ(j["wahrscheinlich"]["text"], "0,94");
        EXPECT_EQ(j["hoechstwert"]["text"], "1,40");
        EXPECT_EQ(j["mindestwert"]["bis"]["uhrzeit"], "01:45 (+1)");
        EXPECT_EQ(j["mindestwert"]["bis"]["minute"], Uhr(1, 45, 1));
        EXPECT_EQ(j["hoechstwert"]["bis"]["minute"], Uhr(0, 30, 1));
        EXPECT_EQ(j["probe"]["promille"].get<double>(), z.Probenpromille);
        EXPECT_EQ(j["probe"]["rechenpromille"].get<double>(), 0.90);
        EXPECT_EQ(j["mindestwert"]["promille"].get<double>(), 0.925);
        EXPECT_EQ(j["wahrscheinlich"]["promille"].get<double>(), 0.9375);
        EXPECT_EQ(j["tatImFenster"], true);
        EXPECT_EQ(j["umrechnung"].is_string(), z.Umrechnung);
        EXPECT_NE(j["hoechstwert"]["satz"].get<std::string>().find("einmalig 0,2 ‰"), std::string::npos);
    }
}

// The text is the workshop's text of the same case, and its table shows the three values.
TEST(RueckrechnungCli, TextIstDerDerWerkstatt)
{
    Arbeitsordner ordner;
    const Rueckrechnungsfall fall { Uhr(2, 0, 1), 1.08, Probenart::Serum, Uhr(0, 30, 1), Uhr(23, 45) };
    const Lauf l = CliAufrufen(
        { "--rueckrechnung", "02:00+1/1,08", "--probenart", "serum", "--tat", "00:30+1", "--trinkende", "23:45" },
        ordner.Pfad(), Utf8());
    ASSERT_EQ(l.Rueckgabe, 0) << l.Fehler;
    EXPECT_EQ(l.Aus, RueckrechnungText(fall, *Rueckrechnen(fall).Wert));
    for (const char *zeile : { "Blutprobe               02:00 (+1)  1,08 g/L (Serum)",
             "im Vollblut                         0,90 ‰ (÷ 1,2, abgerundet)",
             "Mindestwert             0,92 ‰      zurück bis 01:45 (+1)",
             "wahrscheinlicher Wert   0,94 ‰      zurück bis 01:45 (+1)",
             "Höchstwert              1,40 ‰      zurück bis 00:30 (+1)",
             "Serumwert 1,08 g/L ÷ 1,2 = 0,90 ‰ im Vollblut" }) {
        SCOPED_TRACE(zeile);
        EXPECT_NE(l.Aus.find(zeile), std::string::npos) << l.Aus;
    }
}

// The value on a table row of the text: "Mindestwert             1,09 ‰ …" gives "1,09".
std::string Tabellenwert(const std::string &aus, const std::string &beschriftung)
{
    for (const std::string &zeile : test::Zeilen(aus))
        if (zeile.starts_with(beschriftung + " ")) {
            const std::size_t anfang = zeile.find_first_not_of(' ', beschriftung.size());
            return zeile.substr(anfang, zeile.find(' ', anfang) - anfang);
        }
    ADD_FAILURE() << "keine Zeile „" << beschriftung << "“ in\n" << aus;
    return {};
}

// Through the program as a user runs it: samples on both sides of each limit (0.3, 0.5, 1.1 and
// 1.6 ‰) for each of the three values, whole blood and serum, some of them sums that the doubles miss
// (1.095 ‰ three minutes back is 1.0999999999999999 in doubles). The text's minimum is never above
// the rule's exact value and its maximum never below it, each within a hundredth, the probable value
// the nearest hundredth; --json gives the double nearest the exact value. The exact values are whole
// numbers of 1/6000 ‰ from the sample's thousandths m (serum s) and the minutes t back to the offence
// (the end of drinking lies long before): minimum 6m + 10t, probable 6m + 15t, maximum
// 6m + 20t + 1200; for serum with w = ⌊s/12⌋ hundredths of whole blood 60w + 10t, 60w + 15t and
// 5s + 20t + 1200.
TEST(RueckrechnungCli, RundungZugunstenDesBeschuldigtenAnDenGrenzen)
{
    Arbeitsordner ordner;
    struct Fall {
        bool Serum;
        std::int64_t Tausendstel;
        std::int32_t Minuten;
    };
    std::vector<Fall> faelle;
    for (const std::int64_t grenze : { 300, 500, 1100, 1600 }) {
        // The minimum (and the probable value) just below, at and on the limit after a sum; the
        // maximum with its 0.2 ‰ at, just below and after a sum.
        for (const auto &[ab, minuten] : { std::pair<std::int64_t, std::int32_t> { 2, 1 }, { 1, 0 }, { 0, 0 }, { 5, 3 },
                 { 200, 0 }, { 201, 0 }, { 210, 3 }, { 211, 3 } })
            faelle.push_back({ false, grenze - ab, minuten });
        for (const auto &[ab, minuten] :
            { std::pair<std::int64_t, std::int32_t> { 0, 0 }, { 1, 0 }, { 2, 1 }, { 240, 0 }, { 241, 0 } })
            faelle.push_back({ true, grenze * 6 / 5 - ab, minuten });
    }
    for (const Fall &f : faelle) {
        const std::string getippt
            = std::to_string(f.Tausendstel / 1000) + "," + std::to_string(1000 + f.Tausendstel % 1000).substr(1);
        const std::string probe = "02:" + std::string(f.Minuten < 10 ? "0" : "") + std::to_string(f.Minuten) + "+1";
        SCOPED_TRACE((f.Serum ? "Serum " : "Vollblut ") + getippt + " um " + probe + ", Tat 02:00+1");
        std::vector<std::string> a { "--rueckrechnung", probe + "/" + getippt, "--tat", "02:00+1", "--trinkende",
            "21:00", "--probenart", f.Serum ? "serum" : "blut" };
        const Lauf text = CliAufrufen(a, ordner.Pfad(), Utf8());
        ASSERT_EQ(text.Rueckgabe, 0) << text.Fehler;
        a.push_back("--json");
        const Lauf json = CliAufrufen(a, ordner.Pfad());
        ASSERT_EQ(json.Rueckgabe, 0) << json.Fehler;
        const auto j = nlohmann::json::parse(json.Aus)["rueckrechnung"];

        const std::int64_t ganz = f.Serum ? 60 * (f.Tausendstel / 12) : 6 * f.Tausendstel;
        const std::int64_t genau[3] { ganz + 10 * f.Minuten, ganz + 15 * f.Minuten,
            (f.Serum ? 5 : 6) * f.Tausendstel + 20 * f.Minuten + 1200 };
        const char *zeilen[3] { "Mindestwert", "wahrscheinlicher Wert", "Höchstwert" };
        const char *namen[3] { "mindestwert", "wahrscheinlich", "hoechstwert" };
        std::int64_t gezeigt[3];
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(zeilen[i]);
            const std::string wert = Tabellenwert(text.Aus, zeilen[i]);
            ASSERT_EQ(wert.size(), wert.find(',') + 3) << wert;
            gezeigt[i]
                = 60 * (std::stoll(wert.substr(0, wert.find(','))) * 100 + std::stoll(wert.substr(wert.find(',') + 1)));
            EXPECT_EQ(j[namen[i]]["text"], wert);
            EXPECT_EQ(j[namen[i]]["promille"].get<double>(), static_cast<double>(genau[i]) / 6000.0);
        }
        EXPECT_LE(gezeigt[0], genau[0]);
        EXPECT_LT(genau[0], gezeigt[0] + 60);
        EXPECT_LE(gezeigt[1] - 30, genau[1]);
        EXPECT_LT(genau[1], gezeigt[1] + 30);
        EXPECT_LT(gezeigt[2] - 60, genau[2]);
        EXPECT_LE(genau[2], gezeigt[2]);
    }
}

// The case of a sample one minute after the offence: 1.098 ‰ is 1.09967 ‰ at the offence, below
// 1.1 ‰, and the text says 1.09. A serum value stands as typed, then the whole blood the minimum and
// the probable value start from.
TEST(RueckrechnungCli, GezeigtWieGetipptUndAbgerundet)
{
    Arbeitsordner ordner;
    const Lauf blut = CliAufrufen(
        { "--rueckrechnung", "02:01+1/1,098", "--tat", "02:00+1", "--trinkende", "21:00" }, ordner.Pfad(), Utf8());
    ASSERT_EQ(blut.Rueckgabe, 0) << blut.Fehler;
    for (const char *zeile :
        { "Blutprobe               02:01 (+1)  1,098 ‰", "Mindestwert             1,09 ‰      zurück bis 02:00 (+1)",
            "wahrscheinlicher Wert   1,10 ‰      zurück bis 02:00 (+1)",
            "Höchstwert              1,31 ‰      zurück bis 02:00 (+1)",
            "Mindestwert 1,09 ‰, auf zwei Stellen abgerundet zugunsten des Beschuldigten" }) {
        SCOPED_TRACE(zeile);
        EXPECT_NE(blut.Aus.find(zeile), std::string::npos) << blut.Aus;
    }

    const Lauf serum = CliAufrufen(
        { "--rueckrechnung", "03:00+1/1,3195", "--probenart", "serum", "--tat", "02:00+1", "--trinkende", "21:00" },
        ordner.Pfad(), Utf8());
    ASSERT_EQ(serum.Rueckgabe, 0) << serum.Fehler;
    for (const char *zeile : { "Blutprobe               03:00 (+1)  1,3195 g/L (Serum)\n"
                               "im Vollblut                         1,09 ‰ (÷ 1,2, abgerundet)\n",
             "Mindestwert             1,19 ‰", "wahrscheinlicher Wert   1,24 ‰", "Höchstwert              1,50 ‰",
             "Serumwert 1,3195 g/L ÷ 1,2 = 1,0995… ‰ im Vollblut; Mindestwert und wahrscheinlicher Wert rechnen mit "
             "1,09 ‰" }) {
        SCOPED_TRACE(zeile);
        EXPECT_NE(serum.Aus.find(zeile), std::string::npos) << serum.Aus;
    }
    const Lauf json = CliAufrufen({ "--rueckrechnung", "03:00+1/1,3195", "--probenart", "serum", "--tat", "02:00+1",
                                      "--trinkende", "21:00", "--json" },
        ordner.Pfad());
    const auto probe = nlohmann::json::parse(json.Aus)["rueckrechnung"]["probe"];
    EXPECT_EQ(probe["text"], "1,3195");
    EXPECT_EQ(probe["messwert"].get<double>(), 1.3195);
    EXPECT_EQ(probe["promille"].get<double>(), 1.3195 / 1.2);
    EXPECT_EQ(probe["rechenpromille"].get<double>(), 1.09);
}

// With a scenario its course stands beside the rules: its values at the offence and at the sample are
// the samples of the scenario's own table at those minutes, and the end of its last drink is the end
// of drinking when --trinkende is not given.
TEST(RueckrechnungCli, SzenarioDaneben)
{
    Arbeitsordner ordner;
    const std::vector<std::string> szenario { "--getraenk", "21:30/60/bier05", "--getraenk", "22:00/90/wein02",
        "--gewicht", "80" };
    const Lauf verlauf = CliAufrufen(
        [&] {
            auto a = szenario;
            a.push_back("--json");
            return a;
        }(),
        ordner.Pfad());
    ASSERT_EQ(verlauf.Rueckgabe, 0) << verlauf.Fehler;
    const auto tabelle = nlohmann::json::parse(verlauf.Aus)["tabelle"];
    const auto promilleUm = [&](std::int32_t minute) {
        for (const auto &zeile : tabelle)
            if (zeile["minute"] == minute)
                return zeile["promille"].get<double>();
        ADD_FAILURE() << "keine Zeile für Minute " << minute;
        return -1.0;
    };

    std::vector<std::string> a = szenario;
    for (const char *x : { "--rueckrechnung", "02:00+1/0,40", "--tat", "00:30+1", "--json" })
        a.push_back(x);
    const Lauf l = CliAufrufen(a, ordner.Pfad());
    ASSERT_EQ(l.Rueckgabe, 0) << l.Fehler;
    const auto r = nlohmann::json::parse(l.Aus)["rueckrechnung"];
    EXPECT_EQ(r["trinkende"]["minute"], Uhr(23, 30));
    EXPECT_EQ(r["modell"]["szenario"], "Abend");
    EXPECT_EQ(r["modell"]["tatPromille"].get<double>(), promilleUm(Uhr(0, 30, 1)));
    EXPECT_EQ(r["modell"]["probePromille"].get<double>(), promilleUm(Uhr(2, 0, 1)));

    // Without a scenario there is no model beside the rules.
    const Lauf ohne = CliAufrufen(
        { "--rueckrechnung", "02:00+1/0,40", "--tat", "00:30+1", "--trinkende", "23:30", "--json" }, ordner.Pfad());
    EXPECT_TRUE(nlohmann::json::parse(ohne.Aus)["rueckrechnung"]["modell"].is_null());
}

// What the rules refuse ends with 1, a command line that cannot be followed or a value that cannot
// be read with 2; every message on standard error, and with --json as {"fehler": …} too.
TEST(RueckrechnungCli, AblehnungenUndAufruffehler)
{
    Arbeitsordner ordner;
    const struct {
        const char *Fall;
        std::vector<std::string> Argumente;
        int Rueckgabe;
        std::string Meldung; // the first line on standard error
    } tabelle[] = {
        { "Probe vor der Tat", { "--rueckrechnung", "00:15+1/0,90", "--tat", "00:30+1", "--trinkende", "23:45" }, 1,
            "Die Blutprobe (00:15 (+1)) liegt vor der Tat (00:30 (+1)): Zurückgerechnet wird nur von einer Probe, "
            "die nach der Tat entnommen wurde." },
        { "Nachtrunk", { "--rueckrechnung", "03:00+1/0,90", "--tat", "00:30+1", "--trinkende", "01:00+1" }, 1,
            "Das Trinkende (01:00 (+1)) liegt nach der Tat (00:30 (+1)): Für einen Nachtrunk gelten eigene Regeln, "
            "die das Programm nicht rechnet." },
        { "Wert ohne Zahl", { "--rueckrechnung", "02:00+1/0,9x", "--tat", "00:30+1", "--trinkende", "23:45" }, 2,
            "Blutprobe in ‰: „0,9x“ ist keine Zahl." },
        { "Serum über 10 g/L",
            { "--rueckrechnung", "02:00+1/12", "--probenart", "serum", "--tat", "00:30+1", "--trinkende", "23:45" }, 2,
            "Blutprobe, Serum in g/L: „12“ darf höchstens 10 sein." },
        { "Tatzeit 25:00", { "--rueckrechnung", "02:00+1/0,9", "--tat", "25:00", "--trinkende", "23:45" }, 2,
            "--tat: „25:00“ ist keine Uhrzeit" },
        { "ohne Uhrzeit der Probe", { "--rueckrechnung", "0,9", "--tat", "00:30+1", "--trinkende", "23:45" }, 2,
            "--rueckrechnung 0,9: die Blutprobe wird als UHRZEIT/WERT angegeben, etwa 02:00+1/0,90." },
        { "ohne Trinkende", { "--rueckrechnung", "02:00+1/0,9", "--tat", "00:30+1" }, 2,
            "--rueckrechnung verlangt auch --trinkende UHRZEIT (mit einem Szenario gilt das Ende seines letzten "
            "Getränks)." },
        { "Tat ohne Probe", { "--tat", "00:30+1" }, 2,
            "--tat, --trinkende und --probenart gelten nur zusammen mit --rueckrechnung." },
        { "unbekannte Probenart", { "--rueckrechnung", "02:00+1/0,9", "--probenart", "atem" }, 2,
            "Unbekannter Wert „atem“ für --probenart (erlaubt: blut, serum)." },
        { "Gewicht ohne Szenario",
            { "--rueckrechnung", "02:00+1/0,9", "--tat", "00:30+1", "--trinkende", "23:45", "--gewicht", "80" }, 2,
            "Die Option --gewicht gilt zusammen mit --rueckrechnung nur für ein Szenario (--getraenk, --szenario), "
            "dessen Verlauf neben die Regeln gestellt wird." },
        { "Szenario speichern",
            { "--rueckrechnung", "02:00+1/0,9", "--tat", "00:30+1", "--getraenk", "20:00/30/bier05", "--speichern",
                "abend.pegel.json" },
            2, "Die Option --speichern gilt nicht zusammen mit --rueckrechnung." },
        { "Probe über 48 Stunden nach dem ersten Getränk",
            { "--rueckrechnung", "21:00+2/0,1", "--tat", "20:00+2", "--getraenk", "20:00/30/bier05" }, 1,
            "Die Blutprobe um 21:00 (+2) liegt mehr als 48 Stunden nach dem ersten Getränk des Szenarios; so weit "
            "rechnet das Modell nicht." },
    };
    for (const auto &z : tabelle) {
        SCOPED_TRACE(z.Fall);
        for (const bool json : { false, true }) {
            std::vector<std::string> a = z.Argumente;
            if (json)
                a.push_back("--json");
            const Lauf l = CliAufrufen(a, ordner.Pfad(), Utf8());
            EXPECT_EQ(l.Rueckgabe, z.Rueckgabe);
            EXPECT_TRUE(l.Fehler.starts_with(z.Meldung)) << l.Fehler;
            if (json)
                EXPECT_TRUE(nlohmann::json::parse(l.Aus)["fehler"].get<std::string>().starts_with(z.Meldung)) << l.Aus;
            else
                EXPECT_EQ(l.Aus, "");
        }
    }
    // --csv has no form for the back-calculation.
    const Lauf csv = CliAufrufen(
        { "--rueckrechnung", "02:00+1/0,9", "--tat", "00:30+1", "--trinkende", "23:45", "--csv" }, ordner.Pfad());
    EXPECT_EQ(csv.Rueckgabe, 2);
    EXPECT_EQ(csv.Aus, "");
}

// A time of the back-calculation more than 12 hours before the one it follows: the question on the
// error output, the same as at the workshop's field, then what the rules make of the time as given.
TEST(RueckrechnungCli, UhrzeitOhneFolgetagWirdErfragt)
{
    Arbeitsordner ordner;
    const std::string nachsatz(TagesfrageNachsatz);
    const struct {
        const char *Fall;
        std::vector<std::string> Argumente;
        int Rueckgabe;
        std::string Frage; // the first line on standard error
    } tabelle[] = {
        { "Probe ohne +1", { "--rueckrechnung", "00:30/0,9", "--tat", "23:30", "--trinkende", "22:00" }, 1,
            "--rueckrechnung, Uhrzeit der Probe 00:30: liegt 23 Std. vor der Tatzeit – gemeint 00:30 (+1)?" },
        { "Tat ohne +1", { "--rueckrechnung", "02:00+1/0,9", "--tat", "01:00", "--trinkende", "23:00" }, 1,
            "--tat 01:00: liegt 22 Std. vor dem Trinkende – gemeint 01:00 (+1)?" },
        { "Trinkende ohne +1 vor dem ersten Getränk",
            { "--rueckrechnung", "02:00+1/0,9", "--tat", "01:30+1", "--trinkende", "01:00", "--getraenk",
                "20:00/30/bier05" },
            0, "--trinkende 01:00: liegt 19 Std. vor dem Beginn des ersten Getränks – gemeint 01:00 (+1)?" },
        { "mit +1 keine Frage",
            { "--rueckrechnung", "02:00+1/0,9", "--tat", "01:30+1", "--trinkende", "01:00+1", "--getraenk",
                "20:00/30/bier05" },
            0, "" },
    };
    for (const auto &z : tabelle) {
        SCOPED_TRACE(z.Fall);
        const Lauf l = CliAufrufen(z.Argumente, ordner.Pfad(), Utf8());
        EXPECT_EQ(l.Rueckgabe, z.Rueckgabe) << l.Fehler;
        if (z.Frage.empty())
            EXPECT_EQ(l.Fehler, "");
        else
            EXPECT_TRUE(l.Fehler.starts_with(z.Frage + nachsatz + "\n")) << l.Fehler;
        EXPECT_EQ(l.Aus.empty(), z.Rueckgabe != 0);
    }
}

} // namespace
} // namespace pegel
