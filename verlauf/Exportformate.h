#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pegel {

// Tables of numbers as they leave the program for a spreadsheet or a script: the chart's CSV, the
// CSV of pegelrechner-cli and the copy of the result table. One form per way out, written here
// only, without a toolkit.

// A header line of captions (UTF-8), then rows of cells. A cell holds a number as the program
// writes it, with "." as decimal point ("-0.25", "1.3E+0036", "4.2e-05"); any other text ("Nan",
// "+Inf", empty) is passed on as text.
struct Zahlentabelle {
    std::vector<std::string> Kopf;
    std::vector<std::vector<std::string>> Zeilen;
};

enum class CsvForm {
    // ";" between the fields, a decimal comma, a UTF-8 byte order mark in front: what a spreadsheet
    // with German settings reads as numbers.
    Tabellenkalkulation,
    // "," between the fields and a decimal point: for scripts, and spreadsheets with English settings.
    International,
};

// The form that a spreadsheet with this decimal separator reads without being told.
CsvForm CsvFormFuer(char dezimalzeichen);
// The form's name as the export offers it, "CSV für Tabellenkalkulation (Semikolon, Dezimalkomma)".
std::string_view CsvName(CsvForm form);

// What the chart window and the workshop export, as their save dialogs offer it: the picture as PNG
// or SVG, the table as CSV in both forms; the first is the default.
struct Exportformat {
    const char *Endung;
    const char *Filter; // the dialog's filter; the CSV forms are offered under their own names
    std::string_view Was; // what a message calls the file
    std::optional<CsvForm> Csv;
};
inline constexpr Exportformat Exportformate[] = {
    { "png", "PNG-Bild (*.png)", "Das Bild", {} },
    { "svg", "SVG-Grafik (*.svg)", "Das Bild", {} },
    { "csv", nullptr, "Die Tabelle", CsvForm::Tabellenkalkulation },
    { "csv", nullptr, "Die Tabelle", CsvForm::International },
};
// The dialog's filter of a format, UTF-8.
std::string Exportfilter(const Exportformat &f);

// True for a number as the program writes it: a sign, digits, a "." with digits, an exponent.
bool IstZahl(std::string_view text);

// The shortest text that reads back to exactly this double, "." as decimal point; "nan", "inf",
// "-inf" for the special values.
std::string KuerzesterZahltext(double wert);

// One line per row, "\n" after each. A caption is quoted when it holds more than letters, digits
// and blanks; a text cell when it holds the separator, a quote or a line end.
std::string CsvText(const Zahlentabelle &tabelle, CsvForm form);

// The table copy, as the clipboard carries it. The plain text: the cells separated by tabs, one
// line per row, the numbers with `dezimalzeichen`. The HTML table: the same texts, and with each
// number its value and its count of decimals in the attributes a spreadsheet takes over whatever
// its settings (sdval, sdnum).
std::string Tabellentext(const Zahlentabelle &tabelle, char dezimalzeichen);
std::string TabellenHtml(const Zahlentabelle &tabelle, char dezimalzeichen);

} // namespace pegel
