#pragma once

#include "form/Formular.h"
#include "verlauf/Exportformate.h"

#include <string>
#include <string_view>
#include <vector>

namespace pegel {

// What the window shows after the calculation, as readable German text.
std::string TextAusgabe(const Formular &form);

// One JSON object with the texts of the labels, the values behind them (JsonWerte) and the 150
// table rows; first "fehler" with the messages when the data file or the picture failed.
std::string JsonAusgabe(const Formular &form, std::string_view fehler = {});

// The readouts and the programmer values of a complete calculation as one JSON object of numbers:
// times in whole minutes, concentrations in promille, My in g/min, the fluid factor, the deficit in
// percent. A double is written in the shortest text that reads back to the same bits; a readout
// without a sample (shown as "> 15 : 00" or "  ----") is null.
std::string JsonWerte(const Modellzustand &z);

// {"fehler": "<text>"} for a calculation that failed, a command line the program cannot follow or
// a selection that the chosen task locks.
std::string JsonFehler(std::string_view meldung);

// The end of a run that failed: each message on standard error in a line of its own (in the
// terminal's character set), then `hinweis` if there is one; with --json all messages as well in
// one {"fehler": …} on standard output. Returns `code`, the exit code.
int Scheitern(const std::vector<std::string> &meldungen, bool json, int code, std::string_view hinweis = {});

// A JSON object's text with "fehler" as its first member, holding the messages one a line, when
// there are any: the result of a run whose files could not all be written.
std::string JsonMitFehlern(std::string_view json, const std::vector<std::string> &fehler);

// The data file's 151 lines as numbers, after a header line, in the given CSV form; the numbers
// are the file's texts without their blanks.
std::string CsvAusgabe(const Modellzustand &z, CsvForm form);

// A JSON string literal. Valid UTF-8 is kept as it is; a byte that is not part of valid UTF-8
// (possible only in a text the user typed) becomes U+FFFD, since JSON cannot carry it.
std::string JsonText(std::string_view text);

} // namespace pegel
