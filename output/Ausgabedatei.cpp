#include "output/Ausgabedatei.h"

#include "model/Fehler.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pegel {

namespace {

// Writes all of text; the error number of the first failure, or 0.
int AllesSchreiben(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t geschrieben = ::write(fd, text.data(), text.size());
        if (geschrieben < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        text.remove_prefix(static_cast<std::size_t>(geschrieben));
    }
    return 0;
}

// Closes fd after the steps before it ended with error number `fehler` (0: none); the first error
// number of all, or 0. After EINTR the descriptor is closed on Linux.
int Schliessen(int fd, int fehler)
{
    const int schliessFehler = ::close(fd) == 0 || errno == EINTR ? 0 : errno;
    return fehler != 0 ? fehler : schliessFehler;
}

[[noreturn]] void EAFehler(int fehlernummer)
{
    throw Fehler(EAFehlerText(fehlernummer));
}

// A character device opened without blocking: from here on it is written like any file.
Schreibergebnis GeraetBeschreiben(int fd, std::string_view inhalt)
{
    const int flags = ::fcntl(fd, F_GETFL);
    int fehler = flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? errno : 0;
    if (fehler == 0)
        fehler = AllesSchreiben(fd, inhalt);
    fehler = Schliessen(fd, fehler);
    if (fehler != 0)
        EAFehler(fehler);
    return {};
}

// No file of that name: created exclusively, so that nothing which appeared meanwhile is replaced
// and a dangling symbolic link is not followed; removed again when the write fails.
Schreibergebnis NeuAnlegen(const std::string &name, std::string_view inhalt)
{
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return { errno };
    if (const int fehler = Schliessen(fd, AllesSchreiben(fd, inhalt)); fehler != 0) {
        ::unlink(name.c_str());
        EAFehler(fehler);
    }
    return {};
}

// An existing regular file: the new content goes into a hidden file in the same directory, which
// is synced and then renamed over the old one, so that the name always holds a complete file.
Schreibergebnis Ersetzen(const std::string &name, const struct stat &alt, std::string_view inhalt)
{
    namespace fs = std::filesystem;
    fs::path ziel = name;
    struct stat eintrag = {};
    if (::lstat(name.c_str(), &eintrag) == 0 && S_ISLNK(eintrag.st_mode)) {
        std::error_code fehler;
        ziel = fs::canonical(ziel, fehler);
        if (fehler)
            return { fehler.value() };
    }
    const std::string dateiname = ziel.filename().string();
    const std::string vorsilbe = dateiname.size() <= 200 ? "." + dateiname : std::string(".pegelrechner");
    std::string neu = (ziel.parent_path() / (vorsilbe + ".XXXXXX")).string();
    const int fd = ::mkostemp(neu.data(), O_CLOEXEC);
    if (fd < 0)
        return { errno };

    int fehler = AllesSchreiben(fd, inhalt);
    if (fehler == 0) {
        // Owner and permission bits of the old file, as far as this process may set them: an
        // owner other than the process's own takes root; a file system without them refuses both.
        if (alt.st_uid != ::geteuid() || alt.st_gid != ::getegid())
            (void)!::fchown(fd, alt.st_uid, alt.st_gid);
        (void)!::fchmod(fd, alt.st_mode & 07777);
        if (::fsync(fd) != 0)
            fehler = errno;
    }
    fehler = Schliessen(fd, fehler);
    if (fehler != 0) {
        ::unlink(neu.c_str());
        EAFehler(fehler);
    }
    if (::rename(neu.c_str(), ziel.c_str()) != 0) {
        const int grund = errno;
        ::unlink(neu.c_str());
        return { grund };
    }
    return {};
}

void ZahlAnhaengen(std::string &s, int zahl)
{
    char text[12];
    const auto ende = std::to_chars(text, text + sizeof text, zahl).ptr;
    s.append(text, ende);
}

} // namespace

Schreibergebnis AusgabedateiSchreiben(const std::string &name, std::string_view inhalt)
{
    // Opened without creating, truncating or waiting: a FIFO without a reader and a socket fail at
    // once, a directory fails, and what opens is looked at before anything is written.
    const int fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? NeuAnlegen(name, inhalt) : Schreibergebnis { errno };
    struct stat status = {};
    if (::fstat(fd, &status) != 0) {
        const int grund = errno;
        ::close(fd);
        return { grund };
    }
    if (S_ISCHR(status.st_mode))
        return GeraetBeschreiben(fd, inhalt);
    ::close(fd);
    if (S_ISDIR(status.st_mode))
        return { EISDIR };
    if (!S_ISREG(status.st_mode))
        return { ENXIO };
    // Root may open any file for writing, yet a file without any write permission bit counts as
    // read-only for everybody.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return { EACCES };
    return Ersetzen(name, status, inhalt);
}

std::string AusgabedateiSchreibenMitMeldung(std::string_view was, const std::string &name, std::string_view inhalt)
{
    const std::string nichtGeschrieben = std::string(was) + " „" + name + "“ konnte nicht geschrieben werden: ";
    try {
        if (const Schreibergebnis ergebnis = AusgabedateiSchreiben(name, inhalt); !ergebnis)
            return MeldungsText(nichtGeschrieben + GrundText(ergebnis.Grund));
    } catch (const Fehler &fehler) {
        return MeldungsText(nichtGeschrieben + fehler.what());
    }
    return {};
}

std::string EAFehlerText(int fehlernummer)
{
    switch (fehlernummer) {
    case ENOENT:
        return std::string(Texte::DateiNichtGefunden);
    case ENOTDIR:
    case ENAMETOOLONG:
        return std::string(Texte::UngueltigerDateiname);
    case EMFILE:
    case ENFILE:
        return std::string(Texte::ZuVieleDateien);
    case EACCES:
    case EPERM:
        return std::string(Texte::ZugriffVerweigert);
    default: {
        std::string text(Texte::EAFehlerVor);
        ZahlAnhaengen(text, fehlernummer);
        return text;
    }
    }
}

std::string GrundText(int fehlernummer)
{
    switch (fehlernummer) {
    case EISDIR:
        return std::string(Texte::IstVerzeichnis);
    case ENXIO:
        return std::string(Texte::KeineGewoehnlicheDatei);
    default:
        return EAFehlerText(fehlernummer);
    }
}

void SchreibsignaleIgnorieren()
{
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace pegel
