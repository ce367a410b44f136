#pragma once

#include "werkstatt/Eingabe.h"
#include "werkstatt/Messwert.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pegel {

// The highest value of each kind that a measurement may have: far above any living person's.
const Feldregel &MesswertRegel(Messart art);

// The kind for a name or unit as a person writes it in a table, in any case: "blut", "‰", "promille";
// "serum", "g/l"; "atem", "mg/l". Empty for anything else.
std::optional<Messart> MessartLesen(std::string_view text);

// Measured values read from a text: typed, pasted from a spreadsheet, or a CSV file. One value a row:
// clock time (SS:MM, also SS:MM:00 as spreadsheets copy it, after midnight with "(+1)"), value, and
// optionally the kind; rows without a kind have `vorgabe`. Columns are separated by a tab, else by
// ";", else by ","; a value takes "," or "." as its decimal separator, except where "," separates the
// columns; a cell may stand in double quotes. Rows end in LF, CR LF or CR. Empty rows and rows beginning with "#" are skipped, and so is a
// first row without any digit (a header). Every other row that cannot be read gives a message naming
// it, and no value. Reading stops with a message at the first row beyond Grenzen::Messwerte.
// A row whose clock time lies more than 12 hours before the row read before it is read as written and
// asked about (see TagFragen).
struct Messwertfrage {
    std::string Text; // "Zeile 4: liegt 23 Std. vor Zeile 3 – gemeint 00:30 (+1)?"
    std::int32_t Gemeint = 0;
    std::size_t Anfang = 0; // where the row's clock time stands in the text, in bytes
    std::size_t Laenge = 0;
};
struct Messwertlesung {
    std::vector<Messwert> Werte; // in the order of the rows
    std::vector<std::string> Fehler; // "Zeile 3: …", German, one for each bad row
    std::vector<Messwertfrage> Fragen;
};
Messwertlesung MesswerteLesen(std::string_view text, Messart vorgabe);

// The text with the clock time that `frage` asks about replaced by the time it offers.
std::string MesswertFolgetag(std::string_view text, const Messwertfrage &frage);

// The text of a file of measured values into `inhalt` (at most Grenzen::DateiBytes, UTF-16 read as
// UTF-8, see TextdateiLesen): empty when read, otherwise the German message that names the file and
// the reason.
std::string MesswertdateiLesen(const std::string &datei, std::string &inhalt);

// Reads the file `datei` as above; a file that cannot be read gives one message naming it.
Messwertlesung MesswerteOeffnen(const std::string &datei, Messart vorgabe);

} // namespace pegel
