#include "tests/cli/Programmaufruf.h"

#include "model/Simulationslauf.h"

#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace pegel::test {

Lauf CliAufrufen(const std::vector<std::string> &argumente, const std::filesystem::path &ordner)
{
    const std::filesystem::path aus = ordner / ".." / (ordner.filename().string() + ".aus");
    const std::filesystem::path fehler = ordner / ".." / (ordner.filename().string() + ".fehler");

    std::vector<char *> argv;
    std::string programm = PEGEL_CLI_PFAD;
    argv.push_back(programm.data());
    std::vector<std::string> kopien = argumente;
    for (std::string &a : kopien)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 1, aus.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&aktionen, 2, fehler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&aktionen, ordner.c_str());
    pid_t pid = 0;
    const int start = posix_spawn(&pid, programm.c_str(), &aktionen, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    if (start != 0)
        throw std::runtime_error("pegelrechner-cli konnte nicht gestartet werden");
    int status = 0;
    waitpid(pid, &status, 0);

    Lauf lauf;
    lauf.Rueckgabe = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    lauf.Aus = DateiLesen(aus);
    lauf.Fehler = DateiLesen(fehler);
    std::filesystem::remove(aus);
    std::filesystem::remove(fehler);
    return lauf;
}

Arbeitsordner::Arbeitsordner()
{
    std::string muster = (std::filesystem::temp_directory_path() / "pegel-cli-XXXXXX").string();
    if (!mkdtemp(muster.data()))
        throw std::runtime_error("kein Arbeitsordner");
    Ordner = muster;
}

Arbeitsordner::~Arbeitsordner()
{
    std::error_code egal;
    std::filesystem::remove_all(Ordner, egal);
}

std::vector<std::string> Arbeitsordner::Dateinamen() const
{
    std::vector<std::string> namen;
    for (const auto &eintrag : std::filesystem::directory_iterator(Ordner))
        namen.push_back(eintrag.path().filename().string());
    return namen;
}

std::string DateiLesen(const std::filesystem::path &datei)
{
    std::ifstream ein(datei, std::ios::binary);
    std::ostringstream inhalt;
    inhalt << ein.rdbuf();
    return inhalt.str();
}

std::vector<std::string> Zeilen(const std::string &text)
{
    std::vector<std::string> zeilen;
    std::size_t anfang = 0;
    while (anfang < text.size()) {
        const std::size_t ende = text.find('\n', anfang);
        if (ende == std::string::npos) {
            zeilen.push_back(text.substr(anfang));
            break;
        }
        zeilen.push_back(text.substr(anfang, ende - anfang));
        anfang = ende + 1;
    }
    return zeilen;
}

} // namespace pegel::test
