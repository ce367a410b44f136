/*
 * Turns a finished calculation into text, JSON or CSV and reports runs that failed. TextAusgabe
 * and JsonAusgabe take the texts the form shows, while JsonWerte evaluates the model state behind
 * them again to give the readouts as numbers. Messages and form texts go into JSON through
 * JsonText, which quotes them and replaces broken UTF-8, and numbers go through the JsonZahl
 * overloads. Nothing is kept between calls; all functions build and return strings, except
 * Scheitern, which writes to the standard streams.
 */
#include "cli/Ausgabe.h"

#include "form/Festtexte.h"
#include "model/Auswertung.h"
#include "output/Ergebnistexte.h"
#include "output/KuerzesteZahl.h"
#include "output/Textspalte.h"
#include "system/Terminal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

namespace pegel {

namespace {

// Length of the valid UTF-8 sequence at the start of `text`, or 0.
std::size_t Utf8Laenge(std::string_view text)
{
    // Plain char may be signed, and then a byte such as 0xC3 would compare as negative. Byte 0 is
    // read without a check, so the text must not be empty; JsonText calls this only with at least
    // one byte left.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = b(0);
    std::size_t laenge;
    std::uint32_t wert;
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        laenge = 2;
        wert = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        laenge = 3;
        wert = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
        laenge = 4;
        wert = c & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < laenge)
        return 0;
    for (std::size_t i = 1; i < laenge; ++i) {
        if ((b(i) & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: for C3 BC the start is 0x03, and 0x03 << 6 | 0x3C
        // gives 0xFC, the letter ü.
        wert = (wert << 6) | (b(i) & 0x3Fu);
    }
    // No overlong forms, no surrogates, nothing above U+10FFFF.
    const std::uint32_t kleinster = laenge == 2 ? 0x80 : laenge == 3 ? 0x800 : 0x10000;
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below 0x800, ED A0 80 to
    // the surrogate 0xD800, and F4 90 80 80 to 0x110000.
    if (wert < kleinster || (wert >= 0xD800 && wert <= 0xDFFF) || wert > 0x10FFFF)
        return 0;
    return laenge;
}

// The shortest decimal text that reads back to exactly this double.
std::string JsonZahl(double wert)
{
    // A complete calculation has only finite values (its checks fail otherwise); JSON has no
    // spelling for the others.
    if (!std::isfinite(wert))
        return "null";
    return Zahltext(wert);
}

std::string JsonZahl(std::int32_t wert)
{
    return std::to_string(wert);
}

// Has to stand below both overloads: double and std::int32_t belong to no namespace, so the call
// inside finds only what is declared before the template.
template <class T> std::string JsonZahl(const std::optional<T> &wert)
{
    return wert ? JsonZahl(*wert) : "null";
}

std::string OhneLeerzeichen(std::string_view text)
{
    std::string s;
    for (char c : text)
        if (c != ' ')
            s.push_back(c);
    return s;
}

} // namespace

std::string JsonText(std::string_view text)
{
    std::string s = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            s.push_back('\\');
            s.push_back(static_cast<char>(c));
            ++i;
        } else if (c < 0x20) {
            char kurz[8];
            std::snprintf(kurz, sizeof kurz, "\\u%04x", c);
            s.append(kurz);
            ++i;
        } else if (const std::size_t laenge = Utf8Laenge(text.substr(i)); laenge > 0) {
            s.append(text.substr(i, laenge));
            i += laenge;
        } else {
            // Only one byte is given up, so reading resumes at the very next one: C3 41 becomes
            // U+FFFD followed by A.
            s.append("\xEF\xBF\xBD");
            ++i;
        }
    }
    s.push_back('"');
    return s;
}

std::string TextAusgabe(const Formular &f)
{
    constexpr std::size_t beschriftung = 22; // characters
    constexpr std::size_t zeit = 12;
    const auto zeile = [&](std::string_view links, std::string_view mitte, std::string_view rechts) {
        std::string s = Spalte(links, beschriftung) + Spalte(mitte, zeit) + std::string(rechts);
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s + "\n";
    };
    const auto text = [&](Anzeige a) -> const std::string & { return f.Text(a); };
    // The fixed concentrations stand where the readouts of width 6 stand.
    const auto fest = [](std::string_view t) { return "  " + std::string(t); };

    std::string s = std::string(Festtext::Ergebnisse) + "\n";
    s += zeile("", Festtext::Label12, Festtext::Label13);
    s += zeile("", "", Festtext::Label14);
    s += zeile(Festtext::Label7, text(Anzeige::LTEnde), text(Anzeige::LPEnde));
    s += zeile(Festtext::Label8, "", "");
    s += zeile(Festtext::Label9, text(Anzeige::LTmax), text(Anzeige::LPmax));
    s += zeile(Festtext::Label10, text(Anzeige::LT029), fest(Festtext::LP029));
    s += zeile(Festtext::Label11, text(Anzeige::LT000), fest(Festtext::LPNuechtern));
    s += "\n" + std::string(Festtext::Label22) + "\n";
    s += Spalte(Festtext::Label23, 30) + text(Anzeige::Label1) + "\n";
    s += Spalte(Festtext::Label24, 30) + text(Anzeige::Label2) + "\n";
    s += Spalte(Festtext::Label25, 30) + text(Anzeige::Label3) + "\n";
    s += std::string(Festtext::Label26) + " " + text(Anzeige::Label27) + "\n\n";
    for (int n = 0; n < TabellenZeilen; ++n)
        s += Spalte(f.Zelle(0, n), 10) + Spalte(f.Zelle(1, n), 13) + Spalte(f.Zelle(2, n), 13) + f.Zelle(3, n) + "\n";
    return s;
}

std::string JsonAusgabe(const Formular &f, std::string_view fehler)
{
    std::string s = "{\n";
    if (!fehler.empty())
        s += "  \"fehler\": " + JsonText(fehler) + ",\n";
    // The labels the program sets, named after their controls.
    for (int a = 0; a < AnzahlAnzeigen; ++a)
        s += "  " + JsonText(AnzeigeNamen[static_cast<std::size_t>(a)]) + ": "
            + JsonText(f.Text(static_cast<Anzeige>(a))) + ",\n";
    s += "  \"werte\": " + JsonWerte(f.Zustand()) + ",\n";
    s += "  \"tabelle\": [\n";
    for (int n = 1; n < TabellenZeilen; ++n) {
        s += "    [" + JsonText(f.Zelle(0, n)) + ", " + JsonText(f.Zelle(1, n)) + ", " + JsonText(f.Zelle(2, n)) + ", "
            + JsonText(f.Zelle(3, n)) + "]";
        // The comma relies on AnzahlZeilen being the last row index, TabellenZeilen - 1; if the
        // two drifted apart, the array would no longer be valid JSON. Row 0, which the text output
        // prints as well, is left out here.
        s += n < AnzahlZeilen ? ",\n" : "\n";
    }
    s += "  ]\n}\n";
    return s;
}

std::string JsonWerte(const Modellzustand &z)
{
    const Auswertung a = Auswerten(z);
    const std::pair<const char *, std::string> glieder[] = {
        { "TEndeMinuten", JsonZahl(a.TEnde) },
        { "PEndePromille", JsonZahl(a.PEnde) },
        { "TmaxMinuten", JsonZahl(a.Tmax) },
        { "PmaxPromille", JsonZahl(a.Pmax) },
        { "T029Minuten", JsonZahl(a.T029) },
        { "T000Minuten", JsonZahl(a.T000) },
        { "MyGrammProMinute", JsonZahl(z.My) },
        { "Fluessigkeitsfaktor", JsonZahl(z.Fluessigkeitsfaktor) },
        { "ResorbtionsdefizitProzent", JsonZahl(z.Resorbtionsdefizit) },
    };
    std::string s = "{";
    // Stands before each member, so the first gets no comma and nothing has to be removed after
    // the last.
    std::string_view trenner = "\n    ";
    for (const auto &[name, zahl] : glieder) {
        s.append(trenner).append(JsonText(name)).append(": ").append(zahl);
        trenner = ",\n    ";
    }
    return s + "\n  }";
}

std::string JsonFehler(std::string_view meldung)
{
    return "{\"fehler\": " + JsonText(meldung) + "}\n";
}

int Scheitern(const std::vector<std::string> &meldungen, bool json, int code, std::string_view hinweis)
{
    std::string alle;
    for (const std::string &m : meldungen) {
        TerminalZeile(stderr, m);
        // The line feed between two messages becomes an escape in JsonText, so the JSON object
        // still takes one line.
        alle += (alle.empty() ? "" : "\n") + m;
    }
    if (!hinweis.empty())
        TerminalZeile(stderr, hinweis);
    if (json) {
        const std::string text = JsonFehler(alle);
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    std::fflush(stdout);
    return code;
}

std::string JsonMitFehlern(std::string_view json, const std::vector<std::string> &fehler)
{
    if (fehler.empty())
        return std::string(json);
    std::string alle;
    for (const std::string &f : fehler)
        alle += (alle.empty() ? "" : "\n") + f;
    // Puts the new member right behind the first brace. It ends with a comma, so the object passed
    // in needs at least one member of its own: {"a": 1} becomes an object with "fehler" first and
    // "a" second.
    const std::size_t auf = json.find('{') + 1;
    return std::string(json.substr(0, auf)) + "\n  \"fehler\": " + JsonText(alle) + "," + std::string(json.substr(auf));
}

std::string CsvAusgabe(const Modellzustand &z, CsvForm form)
{
    Zahlentabelle tabelle { { "Zeit in h", "Magen in g", "Blut in g", "Promille" }, {} };
    tabelle.Zeilen.reserve(AnzahlZeilen + 1);
    for (int k = 0; k <= AnzahlZeilen; ++k) {
        // Table row k shows sample k * SchritteJeZeile, so the courses must reach index
        // AnzahlZeilen * SchritteJeZeile; the loop includes that last row, hence one row more than
        // AnzahlZeilen.
        const int i = k * SchritteJeZeile;
        tabelle.Zeilen.push_back({ OhneLeerzeichen(ZeitZelle(k)), OhneLeerzeichen(WertZelle(z.MagenVerlauf[i])),
            OhneLeerzeichen(WertZelle(z.BlutVerlauf[i])), OhneLeerzeichen(WertZelle(z.PromilleVerlauf[i])) });
    }
    return CsvText(tabelle, form);
}

} // namespace pegel
