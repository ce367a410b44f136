#pragma once

#include "werkstatt/Rueckrechnung.h"
#include "werkstatt/Streuung.h"
#include "werkstatt/Szenario.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pegel {

// A scenario file: UTF-8 JSON, conventionally named *.pegel.json. Its first member names the format
// and its version; a reader refuses another format and a newer version. Version 2 adds the measured
// values, version 3 what the workshop had switched on (Werkstattzusatz). Every file is written in the
// lowest version that holds what it has: a scenario without measured values as version 1, byte for
// byte as before, so that a program that reads only version 1 still opens it.
inline constexpr std::string_view SzenarioFormat = "pegelrechner-szenario";
inline constexpr int SzenarioVersion = 3; // the highest version read
inline constexpr int SzenarioVersionOhneMesswerte = 1;
// How deep the file's values may nest. A scenario needs three levels (the file, the list of drinks, a
// drink); the rest leaves room for a value of the wrong kind to get the message of its member, and
// for a newer version's file to be told as such.
inline constexpr std::size_t SzenarioTiefe = 8;

// Besides the scenario, what the workshop had switched on when it was saved: the band with its
// settings, and the blood sample of the back-calculation.
struct Werkstattzusatz {
    std::optional<Streuungseinstellung> Band; // empty: the band was off
    bool Ungunstig = false; // with a band: "Ungünstiger Fall" on
    std::optional<Rueckrechnungsfall> Rueckrechnung;
    bool TrinkendeGegeben = false; // false: the end of drinking is the end of the scenario's last drink
    bool Leer() const { return !Band && !Rueckrechnung; }
};
inline constexpr std::string_view SzenarioEndung = ".pegel.json";

// The file's text: always the same bytes for the same scenario, members in a fixed order, two blanks
// of indentation, whole numbers without a decimal point, other numbers in the shortest text that
// reads back to the same double, a final line break.
std::string SzenarioText(const Szenario &s, const Werkstattzusatz &zusatz = {});

// A scenario read from a file's text, or the German reason why there is none, naming the place: the
// line and column of a syntax error, or the member ("getraenke[2].beginn") whose value is wrong, is
// nested too deep, is named twice or exceeds a bound of Grenzen (drinks, measured values, names).
struct Szenariolesung {
    std::optional<Szenario> Wert;
    std::string Meldung; // empty exactly when Wert holds a scenario
    Werkstattzusatz Zusatz;
};
Szenariolesung SzenarioAusText(std::string_view inhalt);

// "hat 201 Getränke; erlaubt sind höchstens 200.": how a message names a bound of Grenzen that
// `anzahl` things of the kind `was` exceed; empty when they keep it.
std::string ZuViele(std::size_t anzahl, std::size_t hoechstens, std::string_view was);

// Reads the file `datei` (at most Grenzen::DateiBytes); the message names the file: "Das Szenario „abend.pegel.json“
// kann nicht geöffnet werden: …".
Szenariolesung SzenarioOeffnen(const std::string &datei);

// Writes the scenario through the program's one file writer (whole or not at all). Empty when the
// file was written, otherwise the German message naming the file.
std::string SzenarioSpeichern(const Szenario &s, const std::string &datei, const Werkstattzusatz &zusatz = {});

// A file name for the scenario's name: the name with characters that a file name should not hold
// replaced by "_", and the ending ".pegel.json".
std::string SzenarioDateiname(std::string_view name);

} // namespace pegel
