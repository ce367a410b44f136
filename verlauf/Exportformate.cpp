/*
 * Writes a Zahlentabelle as CSV, as tab-separated text and as an HTML table, and builds the names
 * under which the export formats are offered. Cells arrive as text, so each writer uses IstZahl to
 * tell whether a body cell is a number. Only a number has its point exchanged by
 * MitDezimalzeichen; other text is quoted, escaped or copied as the target needs. A change to what
 * IstZahl accepts therefore alters all three outputs at once.
 */
#include "verlauf/Exportformate.h"

#include "output/KuerzesteZahl.h"

#include <charconv>
#include <cmath>

namespace pegel {

namespace {

// Compares by range instead of calling std::isdigit, which is undefined for the negative char
// values that UTF-8 bytes can have.
bool Ziffer(char c)
{
    return c >= '0' && c <= '9';
}

// The number with its decimal point replaced; any other text as it is.
std::string MitDezimalzeichen(const std::string &zelle, char dezimalzeichen)
{
    if (dezimalzeichen == '.' || !IstZahl(zelle))
        return zelle;
    std::string text = zelle;
    // IstZahl lets through at most one point, so replacing the first is enough; a whole number
    // such as "42" has none and stays as it is.
    if (const std::size_t punkt = text.find('.'); punkt != std::string::npos)
        text[punkt] = dezimalzeichen;
    return text;
}

// Decides whether a caption goes into the CSV unquoted. Blanks are allowed, but the bytes of a
// UTF-8 letter such as "ä" fail the test, and an empty caption passes.
bool NurWorte(std::string_view text)
{
    for (char c : text)
        if (!(Ziffer(c) || c == ' ' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

std::string Angefuehrt(std::string_view text)
{
    std::string s = "\"";
    for (char c : text) {
        if (c == '"')
            s.push_back('"');
        s.push_back(c);
    }
    return s + "\"";
}

void HtmlText(std::string &s, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '&':
            s += "&amp;";
            break;
        case '<':
            s += "&lt;";
            break;
        case '>':
            s += "&gt;";
            break;
        case '"':
            s += "&quot;";
            break;
        default:
            s.push_back(c);
        }
    }
}

// The number format of a cell in the spreadsheet's own notation, with as many decimals as the
// text shows, so that the cell shows what the table shows: "0.00" for "4.20".
std::string Zahlformat(std::string_view zahl)
{
    // For "4.2e-05" the mantissa is "4.2", which leaves one place after the point and gives
    // "0.0E+00". Without an exponent substr gets npos as its length and keeps the whole text.
    const std::size_t exponent = zahl.find_first_of("eE");
    const std::string_view mantisse = zahl.substr(0, exponent);
    const std::size_t punkt = mantisse.find('.');
    std::string format = "0";
    if (punkt != std::string_view::npos && punkt + 1 < mantisse.size())
        format += "." + std::string(mantisse.size() - punkt - 1, '0');
    if (exponent != std::string_view::npos)
        format += "E+00";
    return format;
}

} // namespace

CsvForm CsvFormFuer(char dezimalzeichen)
{
    return dezimalzeichen == ',' ? CsvForm::Tabellenkalkulation : CsvForm::International;
}

std::string_view CsvName(CsvForm form)
{
    return form == CsvForm::Tabellenkalkulation ? "CSV für Tabellenkalkulation (Semikolon, Dezimalkomma)"
                                                : "CSV international (Komma, Dezimalpunkt)";
}

bool IstZahl(std::string_view text)
{
    // One index runs over sign, digits, point, digits and exponent. stellen adds the digits on
    // both sides of the point, so ".5" and "5." count as numbers, but "." and the empty text do
    // not.
    std::size_t i = 0;
    const auto ziffern = [&] {
        const std::size_t anfang = i;
        while (i < text.size() && Ziffer(text[i]))
            ++i;
        return i - anfang;
    };
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    std::size_t stellen = ziffern();
    if (i < text.size() && text[i] == '.') {
        ++i;
        stellen += ziffern();
    }
    if (stellen == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        if (ziffern() == 0)
            return false;
    }
    return i == text.size();
}

std::string KuerzesterZahltext(double wert)
{
    if (std::isnan(wert))
        return "nan";
    if (std::isinf(wert))
        return wert < 0 ? "-inf" : "inf";
    return Zahltext(wert);
}

std::string CsvText(const Zahlentabelle &tabelle, CsvForm form)
{
    // Separator and decimal sign change together: numbers are written unquoted, so "4,20" would
    // fall into two fields if the comma also separated them.
    const bool komma = form == CsvForm::Tabellenkalkulation;
    const char trenner = komma ? ';' : ',';
    // Without the mark a spreadsheet on Windows reads the file in its 8-bit code page and spoils "‰".
    std::string s = komma ? "\xEF\xBB\xBF" : "";
    for (std::size_t i = 0; i < tabelle.Kopf.size(); ++i) {
        if (i > 0)
            s.push_back(trenner);
        s += NurWorte(tabelle.Kopf[i]) ? tabelle.Kopf[i] : Angefuehrt(tabelle.Kopf[i]);
    }
    s.push_back('\n');
    for (const std::vector<std::string> &zeile : tabelle.Zeilen) {
        for (std::size_t i = 0; i < zeile.size(); ++i) {
            if (i > 0)
                s.push_back(trenner);
            const std::string &zelle = zeile[i];
            if (IstZahl(zelle))
                s += MitDezimalzeichen(zelle, komma ? ',' : '.');
            else if (zelle.find_first_of(std::string { trenner, '"', '\n', '\r' }) != std::string::npos)
                s += Angefuehrt(zelle);
            else
                s += zelle;
        }
        s.push_back('\n');
    }
    return s;
}

std::string Tabellentext(const Zahlentabelle &tabelle, char dezimalzeichen)
{
    std::string s;
    // Captions run through the same lambda as rows, so one that IstZahl accepts, such as "0.5",
    // has its point replaced too.
    const auto zeile = [&](const std::vector<std::string> &zellen) {
        for (std::size_t i = 0; i < zellen.size(); ++i) {
            if (i > 0)
                s.push_back('\t');
            s += MitDezimalzeichen(zellen[i], dezimalzeichen);
        }
        s.push_back('\n');
    };
    if (!tabelle.Kopf.empty())
        zeile(tabelle.Kopf);
    for (const std::vector<std::string> &zellen : tabelle.Zeilen)
        zeile(zellen);
    return s;
}

std::string TabellenHtml(const Zahlentabelle &tabelle, char dezimalzeichen)
{
    std::string s = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>"
                    "<body><table>\n";
    if (!tabelle.Kopf.empty()) {
        s += "<tr>";
        for (const std::string &kopf : tabelle.Kopf) {
            s += "<th>";
            HtmlText(s, kopf);
            s += "</th>";
        }
        s += "</tr>\n";
    }
    for (const std::vector<std::string> &zeile : tabelle.Zeilen) {
        s += "<tr>";
        for (const std::string &zelle : zeile) {
            if (IstZahl(zelle)) {
                // The value with a decimal point, the format in the notation of English (USA), 1033,
                // whatever the language of the spreadsheet.
                s += "<td sdval=\"" + zelle + "\" sdnum=\"1033;0;" + Zahlformat(zelle) + "\">";
                // The visible text follows dezimalzeichen while sdval keeps the point: "4.20" with
                // a comma shows 4,20 beside the format 0.00.
                s += MitDezimalzeichen(zelle, dezimalzeichen);
            } else {
                s += "<td>";
                HtmlText(s, zelle);
            }
            s += "</td>";
        }
        s += "</tr>\n";
    }
    return s + "</table></body></html>\n";
}

std::string Exportfilter(const Exportformat &f)
{
    // The CSV entries have a null Filter, from which no std::string may be built, so Csv must be
    // tested first.
    return f.Csv ? std::string(CsvName(*f.Csv)) + " (*.csv)" : std::string(f.Filter);
}

} // namespace pegel
