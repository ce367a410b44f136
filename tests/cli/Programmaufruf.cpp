/*
 * Starts the program as a child process under the conditions a test sets and collects its exit
 * code and output. CliAufrufen prepares arguments, environment and output files, forks, and lets
 * the child set limits, mounts and user before it executes the program, while the parent polls
 * until the end or the deadline. Output goes to files rather than pipes, so a long output cannot
 * block the child while the parent waits. JsonLesen and Zeilen take such output apart.
 */
#include "tests/cli/Programmaufruf.h"

#include "model/Simulationslauf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace pegel::test {

nlohmann::json JsonLesen(const std::string &text)
{
    // The last argument turns exceptions off: bad input gives a discarded value, which is reported
    // and replaced by null.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << "kein JSON: " << text;
    return json.is_discarded() ? nlohmann::json() : json;
}

Lauf CliAufrufen(
    const std::vector<std::string> &argumente, const std::filesystem::path &ordner, const Bedingungen &bedingungen)
{
    // For a folder /tmp/a this is /tmp/a.aus, beside the folder, so the captured output does not
    // appear among the program's own files. Two runs at once in the same folder would share these
    // names.
    const std::filesystem::path aus = ordner / ".." / (ordner.filename().string() + ".aus");
    const std::filesystem::path fehler = ordner / ".." / (ordner.filename().string() + ".fehler");

    // Everything the child needs is prepared before the fork: after it, the child only calls what
    // is safe in a forked copy of a process.
    std::string programm = bedingungen.Programm;
    // execve takes pointers to writable characters, hence the copies. They must not change once
    // argv points into them.
    std::vector<std::string> kopien = argumente;
    std::vector<char *> argv { programm.data() };
    for (std::string &a : kopien)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int ausFd = bedingungen.Ausgabe == Ausgabeziel::Datei
        ? ::open(aus.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
        : bedingungen.Ausgabe == Ausgabeziel::Nullgeraet ? ::open("/dev/null", O_WRONLY | O_CLOEXEC)
                                                         : -1;
    int rohr[2] = { -1, -1 };
    if (bedingungen.Ausgabe == Ausgabeziel::GeschlossenesRohr) {
        if (::pipe2(rohr, O_CLOEXEC) != 0)
            throw std::runtime_error("kein Rohr");
        ::close(rohr[0]); // the reader has gone before the program writes anything
    }
    const int fehlerFd = ::open(fehler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);

    std::vector<std::string> umgebung;
    // Inherits the variables that the conditions do not name. A named one is left out here and
    // added below if it has a value, so no name from the conditions appears twice.
    for (char **e = environ; *e; ++e) {
        const std::string eintrag = *e;
        const std::string name = eintrag.substr(0, eintrag.find('='));
        if (std::none_of(bedingungen.Umgebung.begin(), bedingungen.Umgebung.end(),
                [&name](const auto &neu) { return neu.first == name; }))
            umgebung.push_back(eintrag);
    }
    for (const auto &[name, wert] : bedingungen.Umgebung)
        if (wert)
            umgebung.push_back(name + "=" + *wert);
    // Filled only once umgebung is complete, because a growing vector may move its strings and
    // leave these pointers dangling.
    std::vector<char *> envp;
    for (std::string &e : umgebung)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string leer;
    if (!bedingungen.Einblenden.empty()) {
        leer = (ordner / ".." / (ordner.filename().string() + ".leer")).string();
        std::filesystem::create_directory(leer);
    }

    const pid_t pid = ::fork();
    if (pid == 0) {
        // Ignored signals and the signal mask survive execve, so both are reset here; otherwise a
        // closed pipe might not end the program with SIGPIPE.
        struct sigaction standard = {};
        standard.sa_handler = SIG_DFL;
        ::sigaction(SIGPIPE, &standard, nullptr);
        ::sigaction(SIGXFSZ, &standard, nullptr);
        sigset_t alle;
        ::sigemptyset(&alle);
        ::sigprocmask(SIG_SETMASK, &alle, nullptr);
        if (bedingungen.Dateigroesse) {
            const rlimit grenze { *bedingungen.Dateigroesse, *bedingungen.Dateigroesse };
            ::setrlimit(RLIMIT_FSIZE, &grenze);
        }
        if (bedingungen.Adressraum) {
            const rlimit grenze { *bedingungen.Adressraum, *bedingungen.Adressraum };
            ::setrlimit(RLIMIT_AS, &grenze);
        }
        if (!bedingungen.Einblenden.empty()) {
            // Making the mounts private first keeps the bind mounts below from spreading to the
            // system outside. Status 126 stands for a failed preparation, 127 for a folder or
            // program that could not be entered or started.
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                ::_exit(126);
            for (const auto &[quelle, ziel] : bedingungen.Einblenden)
                if (::mount(quelle.empty() ? leer.c_str() : quelle.c_str(), ziel.c_str(), nullptr, MS_BIND, nullptr)
                    != 0)
                    ::_exit(126);
        }
        if (bedingungen.Stapel) {
            const rlimit grenze { *bedingungen.Stapel, *bedingungen.Stapel };
            ::setrlimit(RLIMIT_STACK, &grenze);
        }
        ::dup2(ausFd >= 0 ? ausFd : rohr[1], 1);
        ::dup2(fehlerFd, 2);
        // Only the three standard files, as from a shell: a runner's own open files would count
        // against the limit.
        ::close_range(3, ~0u, 0);
        if (bedingungen.Dateien) {
            const rlimit grenze { *bedingungen.Dateien, *bedingungen.Dateien };
            ::setrlimit(RLIMIT_NOFILE, &grenze);
        }
        if (::chdir(ordner.c_str()) != 0)
            ::_exit(127);
        if (bedingungen.Prozesse) {
            const rlimit grenze { *bedingungen.Prozesse, *bedingungen.Prozesse };
            ::setrlimit(RLIMIT_NPROC, &grenze);
        }
        // The user changes last, since the mounts and group changes need root. Within it, setuid
        // comes after the groups, because it gives up the right to change them.
        if (bedingungen.Benutzer
            && (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(*bedingungen.Benutzer)) != 0
                || ::setuid(*bedingungen.Benutzer) != 0))
            ::_exit(126);
        ::execve(programm.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    // The child has its own copies of these descriptors. Closing comes before the check of pid, so
    // a failed fork releases them too.
    for (int fd : { ausFd, rohr[1], fehlerFd })
        if (fd >= 0)
            ::close(fd);
    if (pid < 0)
        throw std::runtime_error("pegelrechner-cli konnte nicht gestartet werden");

    Lauf lauf;
    int status = 0;
    const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(bedingungen.Sekunden);
    // waitpid returns 0 while the child runs. After a kill the second, blocking call collects the
    // child and its status.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > frist) {
            lauf.Haengt = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A program killed at the deadline gives 128 + 9 = 137.
    lauf.Rueckgabe = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // For the null device and the closed pipe there is no file to read, and lauf.Aus stays empty.
    if (bedingungen.Ausgabe == Ausgabeziel::Datei)
        lauf.Aus = DateiLesen(aus);
    lauf.Fehler = DateiLesen(fehler);
    std::filesystem::remove(aus);
    std::filesystem::remove(fehler);
    if (!leer.empty())
        std::filesystem::remove(leer);
    return lauf;
}

std::vector<std::string> Zeilen(const std::string &text)
{
    std::vector<std::string> zeilen;
    std::size_t anfang = 0;
    // "a\nb" and "a\nb\n" both give "a" and "b": a final line break opens no further line. Empty
    // lines in between are kept, and an empty text gives no lines.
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
