#pragma once

#include "cli/Befehlszeile.h"
#include "verlauf/Abendszene.h"
#include "werkstatt/Szenario.h"

#include <functional>
#include <string>
#include <vector>

namespace pegel {

// Puts the scenario together as the command line asks (Auftrag::Werkstatt), computes it, prints it
// in the form asked for and saves it with --speichern. Returns the exit code.
int SzenarioAusfuehren(const Auftrag &auftrag);

// Puts the scenario together as the command line asks, without computing it: the file, the preset,
// the sex, every value by its field's rule, the drinks. Returns every reason why it cannot be used,
// one a line; the scenario counts only when there is none.
std::vector<std::string> SzenarioZusammensetzen(const Auftrag &auftrag, Szenario &s);

// What the command line says about a usable scenario on the error output before computing it as
// given: a preset that the main window computes for "männlich" only, given for "weiblich", and every
// question about a clock time (SzenarioFragen). The command line cannot wait for an answer; the
// workshop computes as written and asks as well.
void SzenarioHinweiseMelden(const Auftrag &auftrag, const Szenario &s);

// The evening's chart for --plot, written to its file: the scenario's course `v` and drinks, its
// measured values with their residuals, and what `a` adds (a band, a back-calculation's bracket).
// Empty on success, otherwise the German message; throws Fehler as the model's run does.
std::string AbendPlotten(const Auftrag &auftrag, const Szenario &s, const Abendverlauf &v, Abendszenenauftrag a);

// Prints `text` and writes the files the command line asks for (`dateien` adds the message of each
// that failed). With --json the text comes after the files, with their messages as "fehler", also
// when the drawing ends the program. Returns the exit code: 1 when anything failed, else 0.
int MitDateienAusgeben(
    const Auftrag &auftrag, const std::string &text, const std::function<void(std::vector<std::string> &)> &dateien);

} // namespace pegel
