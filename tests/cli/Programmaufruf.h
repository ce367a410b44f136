#pragma once

#include "model/Modellzustand.h"
#include "tests/Arbeitsordner.h"
#include "tests/Modellrechnung.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>

namespace pegel::test {

// The sanitizers reserve far more address space than any limit a test sets (ulimit -v): in their
// build such a limit cannot be tried.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool MitAdressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool MitAdressSanitizer = true;
#else
constexpr bool MitAdressSanitizer = false;
#endif
#else
constexpr bool MitAdressSanitizer = false;
#endif

// What one run of pegelrechner-cli left behind.
struct Lauf {
    int Rueckgabe = -1; // exit code, or 128 + the number of the signal that ended it
    std::string Aus; // standard output, as bytes
    std::string Fehler; // standard error, as bytes
    bool Haengt = false; // still running after its time and killed
};

// What the program's standard output is.
enum class Ausgabeziel { Datei, Nullgeraet, GeschlossenesRohr };

// The conditions a user's shell may set up for a run. Every run starts with the signals at their
// default, as from a fresh login shell, whatever this test process ignores.
struct Bedingungen {
    std::optional<rlim_t> Dateigroesse; // the file size limit in bytes (ulimit -f)
    std::optional<rlim_t> Adressraum; // the address space limit in bytes (ulimit -v)
    std::optional<rlim_t> Stapel; // the stack limit in bytes (ulimit -s)
    std::optional<rlim_t> Dateien; // the number of open files (ulimit -n)
    // Another user to run as, and the number of processes and threads that user may have (ulimit
    // -u; root has no such limit). Only as root.
    std::optional<uid_t> Benutzer;
    std::optional<rlim_t> Prozesse;
    // Variables set (or, without a value, removed) in the program's environment.
    std::vector<std::pair<std::string, std::optional<std::string>>> Umgebung;
    // Folders laid over others in a mount namespace of the run's own, as a chroot or a sandbox
    // shows the system: {source, target}, an empty source for an empty folder. Only as root.
    std::vector<std::pair<std::string, std::string>> Einblenden;
    std::string Programm = PEGEL_CLI_PFAD; // another copy of the program
    Ausgabeziel Ausgabe = Ausgabeziel::Datei; // a pipe whose reader has closed, for a reader like `| true`
    int Sekunden = 30; // then the program counts as hanging and is killed
};

// The program's JSON output, parsed; a text that is no JSON fails the test and gives null.
nlohmann::json JsonLesen(const std::string &text);

// Runs the built program with these arguments in the folder `ordner` and waits for it.
Lauf CliAufrufen(const std::vector<std::string> &argumente, const std::filesystem::path &ordner,
    const Bedingungen &bedingungen = {});

std::vector<std::string> Zeilen(const std::string &text); // split at "\n", the "\n" removed

} // namespace pegel::test
