/*
 * Finds a loadable module relative to the program's own executable, loads it with dlopen and turns
 * a failure into one German reason. ModulLaden takes its candidate paths from Modulorte, loads the
 * first existing one through StillLaden and hands the loader's message to LadefehlerGrund.
 * StillLaden and its SIGABRT handler share two file-wide variables, and standard error and the
 * signal handler belong to the whole process, so two loads must not run at the same time. Under
 * Emscripten the load just sets a reason and returns nullptr.
 */
#include "system/Modullader.h"

#ifndef __EMSCRIPTEN__
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pegel {

std::optional<std::filesystem::path> Programmordner()
{
    std::error_code fehler;
    const std::filesystem::path programm = std::filesystem::read_symlink("/proc/self/exe", fehler);
    if (fehler || !programm.is_absolute())
        return std::nullopt;
    return programm.parent_path();
}

std::vector<std::filesystem::path> Modulorte(const std::string &modul, const std::string &relativ)
{
    const std::optional<std::filesystem::path> ordner = Programmordner();
    if (!ordner)
        return {};
    // The order is the search order of ModulLaden. lexically_normal works on the text alone:
    // "/usr/bin" with "../lib/x" gives "/usr/lib/x/modul", whether or not that exists.
    return { *ordner / modul, (*ordner / relativ / modul).lexically_normal() };
}

std::string LadefehlerGrund(const std::string &meldung)
{
    const auto enthaelt = [&meldung](const char *teil) { return meldung.find(teil) != std::string::npos; };
    // The loader names the file first: "libQt6Gui.so.6: cannot open shared object file: ...".
    const std::string datei = meldung.substr(0, meldung.find(':'));
    // The first match wins, and the texts are the loader's English ones. Without a ":" in the
    // message, `datei` is the whole message.
    if (enthaelt("failed to map segment") || enthaelt("Cannot allocate memory") || enthaelt("cannot allocate")
        || enthaelt("out of memory"))
        return "zu wenig Arbeitsspeicher";
    if (enthaelt("Too many open files"))
        return "Es sind zu viele Dateien offen, ulimit -n ist zu klein";
    if (enthaelt("undefined symbol"))
        return "es passt nicht zu den installierten Bibliotheken (" + meldung.substr(meldung.find("undefined symbol"))
            + ")";
    // Both parts are needed: the loader puts "cannot open shared object file" before other causes
    // too, such as "Permission denied".
    if (enthaelt("cannot open shared object file") && enthaelt("No such file"))
        return "die Bibliothek " + datei + " fehlt";
    if (enthaelt("Permission denied"))
        return "Zugriff auf " + datei + " verweigert";
    if (enthaelt("invalid ELF header") || enthaelt("wrong ELF class") || enthaelt("file too short")
        || enthaelt("ELF file"))
        return datei + " ist keine Bibliothek für dieses System";
    return "der Lader meldet: " + meldung;
}

#ifdef __EMSCRIPTEN__

void *ModulLaden(const std::string &, const std::string &, const std::string &, std::string &grund)
{
    grund = "Die WebAssembly-Ausgabe des Programms kann keine Module laden";
    return nullptr;
}

#else

namespace {

// While a module loads: the real standard error and the line for a library that aborts.
int GesicherteFehlerausgabe = -1;
const std::string *Abbruchzeile = nullptr;

// Runs inside abort(), perhaps with the heap or loader in a half-changed state, so it keeps to the
// async-signal-safe dup2, write and _exit.
void LadeabbruchMelden(int)
{
    ::dup2(GesicherteFehlerausgabe, STDERR_FILENO);
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, Abbruchzeile->data(), Abbruchzeile->size());
    ::_exit(1);
}

// Loads with standard error led to /dev/null: a library's own notes while it loads (fontconfig,
// the GL dispatcher) are English and only repeat the failure that the reason names. A library
// that aborts ends the program with the German line instead.
void *StillLaden(const std::filesystem::path &ort, const std::string &abbruchzeile)
{
    GesicherteFehlerausgabe = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const int nichts = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Without both descriptors the module is loaded with its notes visible. A closed standard
    // error also ends here, so below `nichts` is never descriptor 2 itself.
    if (GesicherteFehlerausgabe < 0 || nichts < 0) {
        if (GesicherteFehlerausgabe >= 0)
            ::close(GesicherteFehlerausgabe);
        if (nichts >= 0)
            ::close(nichts);
        return ::dlopen(ort.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    // Set before the handler is installed, because the handler dereferences it.
    Abbruchzeile = &abbruchzeile;
    struct sigaction abbruch = {};
    abbruch.sa_handler = LadeabbruchMelden;
    struct sigaction vorher = {};
    ::sigaction(SIGABRT, &abbruch, &vorher);
    std::fflush(stderr);
    ::dup2(nichts, STDERR_FILENO);
    ::close(nichts);
    // RTLD_NOW makes a missing symbol fail here with a message instead of at a later call.
    // Afterwards the old handler returns before the saved descriptor is closed, since ours writes
    // to it.
    void *modul = ::dlopen(ort.c_str(), RTLD_NOW | RTLD_LOCAL);
    ::dup2(GesicherteFehlerausgabe, STDERR_FILENO);
    ::sigaction(SIGABRT, &vorher, nullptr);
    ::close(GesicherteFehlerausgabe);
    GesicherteFehlerausgabe = -1;
    Abbruchzeile = nullptr;
    return modul;
}

} // namespace

void *ModulLaden(
    const std::string &modul, const std::string &relativ, const std::string &abbruchzeile, std::string &grund)
{
    const std::vector<std::filesystem::path> orte = Modulorte(modul, relativ);
    if (orte.empty()) {
        grund = "Der Ort des Programms ist unbekannt (/proc/self/exe ist nicht lesbar), und anderswo wird das Modul "
                "nicht gesucht";
        return nullptr;
    }
    for (const std::filesystem::path &ort : orte) {
        struct stat info = {};
        if (::stat(ort.c_str(), &info) != 0)
            continue;
        // The first existing file decides: if it fails to load, the second place is not tried.
        if (void *geladen = StillLaden(ort, abbruchzeile))
            return geladen;
        const char *meldung = ::dlerror();
        grund = ort.string() + ": " + LadefehlerGrund(meldung ? meldung : "");
        return nullptr;
    }
    grund = "Es liegt weder in " + orte[0].parent_path().string() + " noch in " + orte[1].parent_path().string();
    return nullptr;
}

#endif

} // namespace pegel
