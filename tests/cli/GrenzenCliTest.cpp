#include "tests/cli/Programmaufruf.h"

#include "model/Auswertung.h"
#include "werkstatt/Abendlauf.h"
#include "werkstatt/Eingabe.h"
#include "werkstatt/Streuungslauf.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>

namespace pegel {
namespace {

using test::Arbeitsordner;
using test::CliAufrufen;
using test::JsonLesen;
using test::Lauf;
using Json = nlohmann::json;

std::vector<std::string> Mit(std::vector<std::string> a, std::initializer_list<const char *> mehr)
{
    for (const char *x : mehr)
        a.push_back(x);
    return a;
}

// The readouts of a scenario: the time the course stays below each limit, the stretches above it, and
// why a time is missing; as text and as JSON.
using Strecken = std::vector<std::string>;

TEST(GrenzenCli, BleibtDarunterAbNieDarueberNichtErreicht)
{
    Arbeitsordner ordner;
    const struct {
        const char *Name;
        std::vector<std::string> Argumente;
        // unter 0,5 / 0,29 / 0,005: the text line's value, the JSON clock time or null, its reason,
        // and the stretches above as "von–bis"
        std::array<std::string, 3> Text;
        std::array<Json, 3> Uhrzeit;
        std::array<Json, 3> Grund;
        std::array<Strecken, 3> Darueber;
    } faelle[] = {
        { "zweiter Abend nach dem ersten", { "--getraenk", "10:00/60/60g", "--getraenk", "20:00/30/40g" },
            { "13:56", "23:04 (zuvor ab 15:13 darunter, dazwischen wieder darüber: 20:43–23:04)",
                "02:25 (+1) (zuvor ab 18:27 darunter, dazwischen wieder darüber: 20:04–02:25 (+1))" },
            { "13:56", "23:04", "02:25 (+1)" }, { nullptr, nullptr, nullptr },
            { Strecken { "11:07–13:56" }, Strecken { "10:48–15:13", "20:43–23:04" },
                Strecken { "10:05–18:27", "20:04–02:25 (+1)" } } },
        { "unter 0,5 ‰ geblieben", { "--getraenk", "20:00/30/20g" },
            { "nie über 0,5 ‰", "nie über 0,29 ‰", "00:36 (+1)" }, { nullptr, nullptr, "00:36 (+1)" },
            { "nieDarueber", "nieDarueber", nullptr }, { Strecken {}, Strecken {}, Strecken { "20:06–00:36 (+1)" } } },
        { "nach 48 Stunden noch darüber", { "--getraenk", "20:00/60/1000g" },
            { "nicht innerhalb von 48 Stunden", "nicht innerhalb von 48 Stunden", "nicht innerhalb von 48 Stunden" },
            { nullptr, nullptr, nullptr },
            { "nichtInnerhalb48Stunden", "nichtInnerhalb48Stunden", "nichtInnerhalb48Stunden" },
            { Strecken { "20:12–" }, Strecken { "20:10–" }, Strecken { "20:01–" } } },
    };
    const std::array<const char *, 3> zeilen { "unter 0,5 ‰ ab", "Fahrtüchtigkeit (unter 0,29 ‰) ab",
        "Ernüchterung (unter 0,005 ‰) ab" };
    const std::array<const char *, 3> namen { "unter05", "fahrtuechtigkeit", "ernuechterung" };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Name);
        const Lauf text = CliAufrufen(f.Argumente, ordner.Pfad());
        ASSERT_EQ(text.Rueckgabe, 0) << text.Fehler;
        const Lauf json = CliAufrufen(Mit(f.Argumente, { "--json" }), ordner.Pfad());
        ASSERT_EQ(json.Rueckgabe, 0) << json.Fehler;
        const Json j = JsonLesen(json.Aus);
        for (std::size_t g = 0; g < 3; ++g) {
            SCOPED_TRACE(namen[g]);
            // The text line: the label, spaces, the value.
            const std::size_t anfang = text.Aus.find("\n" + std::string(zeilen[g]) + " ");
            ASSERT_NE(anfang, std::string::npos) << text.Aus;
            const std::size_t wert = text.Aus.find_first_not_of(' ', anfang + 1 + std::string(zeilen[g]).size());
            EXPECT_EQ(text.Aus.substr(wert, text.Aus.find('\n', wert) - wert), f.Text[g]);
            EXPECT_EQ(j["texte"][namen[g]], f.Text[g]);
            EXPECT_EQ(j[namen[g]].is_null() ? Json(nullptr) : j[namen[g]]["uhrzeit"], f.Uhrzeit[g]);
            EXPECT_EQ(j[std::string(namen[g]) + "Grund"], f.Grund[g]);
            std::vector<std::string> strecken;
            for (const Json &d : j[std::string(namen[g]) + "Darueber"])
                strecken.push_back(d["von"]["uhrzeit"].get<std::string>() + "–"
                    + (d["bis"].is_null() ? std::string() : d["bis"]["uhrzeit"].get<std::string>()));
            EXPECT_EQ(strecken, f.Darueber[g]);
        }
    }
}

// A band in which almost no run reaches 0.5 promille: the runs that never do are counted, and the
// unfavourable case says "nie über" with their number; JSON gives null with the reason. The number is
// checked against the runs computed here one by one: a run never goes above the limit when its maximum
// stays below it.
TEST(GrenzenCli, BandNieUeberMitAnzahl)
{
    Arbeitsordner ordner;
    Szenario s;
    s.Getraenke = { *GetraenkLesen("20:00/30/30g").Wert };
    Streuungseinstellung e;
    e.Laeufe = 200;
    e.Saat = 3;
    int nie05 = 0;
    int nie029 = 0;
    for (std::int32_t i = 0; i < e.Laeufe; ++i) {
        const double pmax = AbendAuswerten(AbendBerechnen(VariiertesSzenario(s, FaktorenZiehen(e, true, i)))).Pmax;
        nie05 += pmax < 0.5 ? 1 : 0;
        nie029 += Erweitert(pmax) < Fahrgrenze ? 1 : 0;
    }
    ASSERT_GE(nie05, 190); // at least 95 in 100: the unfavourable case itself never goes above
    ASSERT_LT(nie05, 200);
    ASSERT_GT(nie029, 10);
    ASSERT_LT(nie029, 190);

    const std::vector<std::string> a { "--getraenk", "20:00/30/30g", "--streuung", "200", "--saat", "3" };
    const Lauf text = CliAufrufen(a, ordner.Pfad());
    ASSERT_EQ(text.Rueckgabe, 0) << text.Fehler;
    const std::string n05 = std::to_string(nie05);
    const std::string n029 = std::to_string(nie029);
    EXPECT_NE(text.Aus.find("\n  nie über 0,5 ‰; " + n05 + " von 200 Läufen nie über 0,5 ‰\n"), std::string::npos)
        << text.Aus;
    EXPECT_NE(text.Aus.find("; " + n029 + " von 200 Läufen nie über 0,29 ‰\n"), std::string::npos) << text.Aus;
    EXPECT_NE(text.Aus.find("\n  Ungünstiger Fall: nie über 0,5 ‰ (" + n05 + " von 200 Läufen), unter 0,29 ‰ ab "),
        std::string::npos)
        << text.Aus;

    const Lauf json = CliAufrufen(Mit(a, { "--json" }), ordner.Pfad());
    ASSERT_EQ(json.Rueckgabe, 0) << json.Fehler;
    const Json st = JsonLesen(json.Aus)["streuung"];
    EXPECT_EQ(st["unter05"]["nieDarueber"], nie05);
    EXPECT_EQ(st["fahrtuechtigkeit"]["nieDarueber"], nie029);
    EXPECT_TRUE(st["ungunstigerFall"]["unter05"].is_null());
    EXPECT_EQ(st["ungunstigerFall"]["unter05Grund"], "nieDarueber");
    EXPECT_TRUE(st["ungunstigerFall"]["fahrtuechtigkeit"].is_object());
    EXPECT_TRUE(st["ungunstigerFall"]["fahrtuechtigkeitGrund"].is_null());
    for (const char *p : { "p5", "p25", "p50", "p75", "p95" }) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(st["unter05"][p].is_null());
        EXPECT_EQ(st["unter05"][std::string(p) + "Grund"], "nieDarueber");
    }
}

// From the end of drinking on, a percentile of the printed band is below 0.005 promille at a minute
// exactly when the sober readout's percentile is at or before it: the band and the readouts count the
// same runs as sober.
TEST(GrenzenCli, BandUndNuechternStimmenUeberein)
{
    Arbeitsordner ordner;
    const Lauf l = CliAufrufen({ "--getraenk", "20:00/30/bier05", "--getraenk", "21:00/5/schnaps2cl", "--geschlecht",
                                   "w", "--gewicht", "61", "--streuung", "400", "--saat", "8", "--json" },
        ordner.Pfad());
    ASSERT_EQ(l.Rueckgabe, 0) << l.Fehler;
    const Json j = JsonLesen(l.Aus);
    const Json &st = j["streuung"];
    const int trinkende = j["trinkende"]["minute"].get<int>();
    int geprueft = 0;
    int darunterGesehen = 0;
    for (const Json &zeile : st["band"]) {
        const int minute = zeile["minute"].get<int>();
        if (minute < trinkende)
            continue;
        for (const char *p : { "p5", "p25", "p50", "p75", "p95" }) {
            SCOPED_TRACE(testing::Message() << zeile["uhrzeit"] << " " << p);
            const Json &n = st["ernuechterung"][p];
            const bool nuechtern = !n.is_null() && n["minute"].get<int>() <= minute;
            const bool darunter = Erweitert(zeile[p].get<double>()) < Nuechterngrenze;
            ASSERT_EQ(darunter, nuechtern);
            darunterGesehen += darunter ? 1 : 0;
        }
        ++geprueft;
    }
    EXPECT_GT(geprueft, 200);
    EXPECT_GT(darunterGesehen, 5);
}

// Every number with a point or an exponent in the band's JSON and CSV has the fewest digits that read
// back to its value.
TEST(GrenzenCli, ZahlenKuerzest)
{
    const auto ziffern = [](std::string_view t) {
        std::string z;
        for (char c : t.substr(0, t.find_first_of("eE")))
            if (c >= '0' && c <= '9')
                z += c;
        z.erase(0, std::min(z.find_first_not_of('0'), z.size()));
        z.erase(z.find_last_not_of('0') + 1);
        return z;
    };
    Arbeitsordner ordner;
    const std::vector<std::string> a { "--getraenk", "20:00/30/bier05", "--getraenk", "21:00/5/schnaps2cl",
        "--streuung", "300", "--saat", "5" };
    std::size_t zahlen = 0;
    for (const char *form : { "--json", "--csv" }) {
        SCOPED_TRACE(form);
        const Lauf l = CliAufrufen(Mit(a, { form }), ordner.Pfad());
        ASSERT_EQ(l.Rueckgabe, 0) << l.Fehler;
        bool inText = false;
        for (std::size_t i = 0; i < l.Aus.size();) {
            const char c = l.Aus[i];
            if (c == '"' && (i == 0 || l.Aus[i - 1] != '\\'))
                inText = !inText;
            const bool anfang = !inText && (c == '-' || (c >= '0' && c <= '9'))
                && (i == 0 || std::string_view(" ,:[\n").find(l.Aus[i - 1]) != std::string_view::npos);
            if (!anfang) {
                ++i;
                continue;
            }
            const std::size_t ende = std::min(l.Aus.find_first_not_of("+-0123456789.eE", i), l.Aus.size());
            const std::string zahl = l.Aus.substr(i, ende - i);
            i = ende;
            if (zahl.find_first_of(".eE") == std::string::npos || zahl.find(':') != std::string::npos)
                continue;
            const double wert = std::strtod(zahl.c_str(), nullptr);
            char kurz[40];
            const char *k = std::to_chars(kurz, kurz + sizeof kurz, wert, std::chars_format::scientific).ptr;
            ASSERT_EQ(ziffern(zahl), ziffern(std::string_view(kurz, static_cast<std::size_t>(k - kurz)))) << zahl;
            ++zahlen;
        }
    }
    EXPECT_GT(zahlen, 5000u);
}

} // namespace
} // namespace pegel
