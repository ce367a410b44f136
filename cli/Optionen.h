#pragma once

#include "cli/Befehlszeile.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pegel {

// Whether an option takes a value: --json none, --gewicht one, --streuung [N] one only when a word
// follows that is no option.
enum class Wertart { Keiner, Einer, Wahlweise };

// Where an option belongs: the checks after reading refuse an option of one part where another part
// is asked for.
enum class Bereich {
    Allgemein, // everywhere
    Hauptrechnung, // the main window's calculation only, not a scenario
    Szenario, // a scenario only (--szenario, --getraenk)
    Streuung, // with --streuung
    Rueckrechnung, // with --rueckrechnung
};

// How an option goes together with --rueckrechnung.
enum class MitRueckrechnung {
    Nie,
    Szenario, // only where a scenario's course stands beside the rules
    Immer,
};

// The section of the help an option is listed in, in the order of the help.
enum class Hilfeabschnitt { Eingaben, Ausgabe, WeitereAusgaben, Szenario, Streuung, Rueckrechnung };

// One option as it stands on the command line: what it takes, the help's lines, and what it does.
struct Optionszeile {
    std::string Name {}; // "--gewicht"
    std::string Alias {}; // another name for the same option ("--help"), or empty
    Wertart Wert = Wertart::Keiner;
    Bereich Gruppe = Bereich::Allgemein;
    MitRueckrechnung Rueckrechnung = MitRueckrechnung::Nie;
    bool Ausgabeform = false; // --json, --csv, --csv-dezimalkomma: at most one of them
    bool Mehrfach = false; // may be given more than once (--getraenk)
    std::vector<std::string> Werte {}; // the values it accepts where they are a fixed choice
    std::string Wertname {}; // the value as the help names it ("TEXT"); empty: Werte joined with "|"
    std::string Beispiele {}; // values offered by the shell's completion, blank-separated
    std::string Dateien {}; // the completion's file pattern ("json", "@(png|svg)") for a file name
    Hilfeabschnitt Abschnitt = Hilfeabschnitt::Eingaben;
    std::string Hilfe {}; // its lines in the help's right column, broken with '\n'
    std::string Zusatz {}; // lines that follow it in the help, indented by two, broken with '\n'
    // Stores what the option asks for; without a value where none is given.
    void (*Wirkung)(Auftrag &auftrag, std::string_view name, std::optional<std::string_view> wert) = nullptr;

    // "--aufgabe 1|2a|2b|2c", "--hilfe, --help", "--streuung [N]": the option as the help shows it.
    std::string Aufruf() const;
};

// Every option of pegelrechner-cli, in the order of the help; one row for each --streuung-<Kurzname>
// of the spread table.
std::span<const Optionszeile> Befehlszeilenoptionen();

// The row of a name or its alias, or nullptr.
const Optionszeile *OptionSuchen(std::string_view name);

// The bash completion: the template's @OPTIONEN@ replaced by the names and @WERTE@ by a case branch
// for each option that takes a value.
std::string Vervollstaendigung(std::string_view vorlage);

} // namespace pegel
