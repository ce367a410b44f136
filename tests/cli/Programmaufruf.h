#pragma once

#include "model/Modellzustand.h"
#include "tests/Rechnung.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pegel::test {

// What one run of pegelrechner-cli left behind.
struct Lauf {
    int Rueckgabe = -1; // exit code
    std::string Aus; // standard output, as bytes
    std::string Fehler; // standard error, as bytes
};

// Runs the built program with these arguments in the folder `ordner` and waits for it.
Lauf CliAufrufen(const std::vector<std::string> &argumente, const std::filesystem::path &ordner);

// A fresh empty folder, removed with everything in it at the end of the test.
class Arbeitsordner {
public:
    Arbeitsordner();
    ~Arbeitsordner();
    Arbeitsordner(const Arbeitsordner &) = delete;
    Arbeitsordner &operator=(const Arbeitsordner &) = delete;
    const std::filesystem::path &Pfad() const { return Ordner; }
    std::vector<std::string> Dateinamen() const;

private:
    std::filesystem::path Ordner;
};

std::string DateiLesen(const std::filesystem::path &datei);
std::vector<std::string> Zeilen(const std::string &text); // split at "\n", the "\n" removed

} // namespace pegel::test
