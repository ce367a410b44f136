#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pegel::test {

// A fresh empty folder under the system's temporary folder, removed with everything in it at the end of
// the test; every test that writes files works in one.
class Arbeitsordner {
public:
    Arbeitsordner();
    ~Arbeitsordner();
    Arbeitsordner(const Arbeitsordner &) = delete;
    Arbeitsordner &operator=(const Arbeitsordner &) = delete;
    const std::filesystem::path &Pfad() const { return Ordner; }
    // Every name in the folder, sorted: no hidden file may stay behind.
    std::vector<std::string> Dateinamen() const;

private:
    std::filesystem::path Ordner;
};

// The bytes of a file; empty when it cannot be read.
std::string DateiLesen(const std::filesystem::path &datei);

} // namespace pegel::test
