#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pegel {

// The folder of the running program, read from the kernel (/proc/self/exe); nothing when the
// kernel does not tell (no /proc in a chroot or sandbox). Never the working folder, never argv[0].
std::optional<std::filesystem::path> Programmordner();

// Where a module of the program lies: beside the program (the build tree), then in the folder
// `relativ` below the program's folder (an installation). Empty when the program's folder is unknown.
std::vector<std::filesystem::path> Modulorte(const std::string &modul, const std::string &relativ);

// Loads the module `modul` from the first of its places that holds it, by its full path, never
// through the library search path. Returns the handle, or nullptr with `grund` set: one German
// reason without the final ".", for the module that exists where there is one ("zu wenig
// Arbeitsspeicher" when the address space is full). What libraries print while they load is not
// shown; a library that aborts while loading ends the program with the German line
// `abbruchzeile` (already in the terminal's character set) and exit code 1.
void *ModulLaden(
    const std::string &modul, const std::string &relativ, const std::string &abbruchzeile, std::string &grund);

// The German reason for what the dynamic loader reported (dlerror) about an existing module.
std::string LadefehlerGrund(const std::string &meldung);

} // namespace pegel
