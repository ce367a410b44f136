#include "output/Ausgabedatei.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pegel {

Schreibfehler::Schreibfehler(int nummer)
    : Fehler(EAFehlerText(nummer))
    , Nummer(nummer)
{ }

namespace {

// How often a name that leads to another file meanwhile, or that another program creates
// meanwhile, is looked at anew before the write gives up.
constexpr int Versuche = 8;

// A file descriptor closed with its owner.
class Deskriptor {
public:
    explicit Deskriptor(int fd = -1)
        : Fd(fd)
    { }
    Deskriptor(Deskriptor &&anderer) noexcept
        : Fd(std::exchange(anderer.Fd, -1))
    { }
    Deskriptor &operator=(Deskriptor &&anderer) noexcept
    {
        std::swap(Fd, anderer.Fd);
        return *this;
    }
    Deskriptor(const Deskriptor &) = delete;
    Deskriptor &operator=(const Deskriptor &) = delete;
    ~Deskriptor()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    int Fd;
};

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

// The hidden file being written, removed by a terminating signal before the program ends. The
// programs write one file at a time, so one place suffices.
volatile std::sig_atomic_t verborgenAktiv = 0;
int verborgenOrdner = -1;
char verborgenName[PATH_MAX];

extern "C" void BeiEndsignal(int signal)
{
    if (verborgenAktiv != 0)
        ::unlinkat(verborgenOrdner, verborgenName, 0);
    // Installed with SA_RESETHAND: raised again, the signal ends the program as it would have.
    ::raise(signal);
}

constexpr std::array<int, 3> Endsignale = { SIGTERM, SIGINT, SIGHUP };

// Only where the signal would end the program anyway: a signal that is ignored or handled by
// somebody else stays so.
void EndsignaleAbfangen()
{
    static const bool abgefangen = [] {
        for (const int signal : Endsignale) {
            struct sigaction bisher = {};
            if (::sigaction(signal, nullptr, &bisher) != 0 || (bisher.sa_flags & SA_SIGINFO) != 0
                || bisher.sa_handler != SIG_DFL)
                continue;
            struct sigaction neu = {};
            neu.sa_handler = BeiEndsignal;
            neu.sa_flags = SA_RESETHAND;
            sigemptyset(&neu.sa_mask);
            ::sigaction(signal, &neu, nullptr);
        }
        return true;
    }();
    (void)abgefangen;
}

// Holds the terminating signals back while the hidden file is created and registered, or put in
// place and forgotten, so that no signal falls between the two.
class EndsignaleAufgeschoben {
public:
    EndsignaleAufgeschoben()
    {
        sigset_t menge;
        sigemptyset(&menge);
        for (const int signal : Endsignale)
            sigaddset(&menge, signal);
        ::pthread_sigmask(SIG_BLOCK, &menge, &Bisher);
    }
    ~EndsignaleAufgeschoben() { ::pthread_sigmask(SIG_SETMASK, &Bisher, nullptr); }
    EndsignaleAufgeschoben(const EndsignaleAufgeschoben &) = delete;
    EndsignaleAufgeschoben &operator=(const EndsignaleAufgeschoben &) = delete;

private:
    sigset_t Bisher;
};

// Six random letters and digits for a hidden file's name.
std::string Zufallsendung()
{
    static constexpr char Zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char zufall[6] = {};
    if (::getentropy(zufall, sizeof zufall) != 0) {
        static unsigned zaehler = 0;
        const auto mischung = static_cast<unsigned>(::getpid()) * 2654435761u + ++zaehler * 40503u
            + static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&zufall));
        for (std::size_t i = 0; i < sizeof zufall; ++i)
            zufall[i] = static_cast<unsigned char>(mischung >> (i * 5));
    }
    std::string endung;
    for (const unsigned char z : zufall)
        endung += Zeichen[z % (sizeof Zeichen - 1)];
    return endung;
}

// The hidden file beside `eintrag` in the folder `ordner`, created exclusively with `rechte` (before
// the umask) and registered for removal by a terminating signal; removed when it is not put in place.
class VerborgeneDatei {
public:
    // `pfad`: the folder's path where the name is relative to the working directory (ordner
    // AT_FDCWD) and lies elsewhere; empty otherwise.
    VerborgeneDatei(int ordner, const std::string &pfad, const std::string &eintrag, mode_t rechte)
        : Ordner(ordner)
    {
        EndsignaleAbfangen();
        const std::string vorsilbe = (pfad.empty() ? std::string() : pfad + "/")
            + (eintrag.size() <= 200 ? "." + eintrag + "." : std::string(".pegelrechner."));
        if (vorsilbe.size() + 6 >= sizeof verborgenName) {
            Grund = ENAMETOOLONG;
            return;
        }
        for (int versuch = 0; versuch < 100; ++versuch) {
            const std::string name = vorsilbe + Zufallsendung();
            EndsignaleAufgeschoben aufgeschoben;
            Fd = ::openat(
                ordner, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, rechte);
            if (Fd >= 0) {
                Name = name;
                std::memcpy(verborgenName, name.c_str(), name.size() + 1);
                verborgenOrdner = ordner;
                verborgenAktiv = 1;
                return;
            }
            if (errno != EEXIST)
                break;
        }
        Grund = errno;
    }
    VerborgeneDatei(const VerborgeneDatei &) = delete;
    VerborgeneDatei &operator=(const VerborgeneDatei &) = delete;
    ~VerborgeneDatei()
    {
        if (Fd >= 0)
            ::close(Fd);
        if (!Name.empty()) {
            EndsignaleAufgeschoben aufgeschoben;
            ::unlinkat(Ordner, Name.c_str(), 0);
            verborgenAktiv = 0;
        }
    }

    // Writes the content; `vorbereiten` sets owner and permission bits before the file is synced and
    // closed. A failure removes the file and throws Schreibfehler.
    template <typename Vorbereitung> void Schreiben(std::string_view inhalt, Vorbereitung vorbereiten)
    {
        int fehler = AllesSchreiben(Fd, inhalt);
        if (fehler == 0) {
            vorbereiten(Fd);
            if (::fsync(Fd) != 0)
                fehler = errno;
        }
        fehler = Schliessen(std::exchange(Fd, -1), fehler);
        if (fehler != 0)
            throw Schreibfehler(fehler);
    }

    // The file is in place under its final name (renamed or linked there): nothing to remove.
    void Eingesetzt()
    {
        EndsignaleAufgeschoben aufgeschoben;
        verborgenAktiv = 0;
        Name.clear();
    }

    int Fd = -1;
    int Grund = 0;
    int Ordner;
    std::string Name;
};

// The folder part and the last part of a path.
std::pair<std::string, std::string> Teilen(const std::string &pfad)
{
    const std::size_t schnitt = pfad.find_last_of('/');
    if (schnitt == std::string::npos)
        return { ".", pfad };
    return { schnitt == 0 ? "/" : pfad.substr(0, schnitt), pfad.substr(schnitt + 1) };
}

// A descriptor that names a folder, for the *at calls; it needs no read permission on Linux.
Deskriptor OrdnerOeffnen(const std::string &pfad)
{
#ifdef __linux__
    return Deskriptor(::open(pfad.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
#else
    return Deskriptor(::open(pfad.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
#endif
}

// A renamed or linked file survives a crash of the system only once its folder is synced too; a
// folder that cannot be opened for that is left as it is.
void OrdnerSyncen(int ordner)
{
    const int fd = ::openat(ordner, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

// Whether `eintrag` in `ordner` is, itself and not through a link, the regular file `datei`.
bool IstDieDatei(int ordner, const std::string &eintrag, const struct stat &datei)
{
    struct stat jetzt = {};
    return ::fstatat(ordner, eintrag.c_str(), &jetzt, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(jetzt.st_mode)
        && jetzt.st_dev == datei.st_dev && jetzt.st_ino == datei.st_ino;
}

// The path of the file open as fd, which `name` led to; empty when it cannot be told.
std::string PfadDerGeoeffnetenDatei(int fd, const std::string &name)
{
#ifdef __linux__
    char verweis[32];
    std::snprintf(verweis, sizeof verweis, "/proc/self/fd/%d", fd);
    char pfad[PATH_MAX];
    const ssize_t laenge = ::readlink(verweis, pfad, sizeof pfad);
    if (laenge > 0 && static_cast<std::size_t>(laenge) < sizeof pfad && pfad[0] == '/')
        return { pfad, static_cast<std::size_t>(laenge) };
#else
    (void)fd;
#endif
    // Without /proc the name is followed once more; what it leads to is checked against fd anyway.
    std::error_code fehler;
    const std::filesystem::path kanonisch = std::filesystem::canonical(name, fehler);
    return fehler ? std::string() : kanonisch.string();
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
        throw Schreibfehler(fehler);
    return {};
}

// A name that holds no file: the complete, synced file is linked to it, which fails when the name
// has appeared meanwhile; then nothing is returned, and the caller looks at the name anew.
std::optional<Schreibergebnis> NeuAnlegen(const std::string &name, std::string_view inhalt)
{
    // Names relative to the working directory: a new file takes nothing over from another file, so
    // its folder need not be held open, and the write needs one descriptor at a time.
    const auto [ordnerPfad, eintrag] = Teilen(name);
    if (eintrag.empty())
        return Schreibergebnis { EISDIR };
    struct stat vorhanden = {};
    if (::fstatat(AT_FDCWD, name.c_str(), &vorhanden, AT_SYMLINK_NOFOLLOW) == 0) {
        // A link that leads nowhere is not followed to create its target.
        struct stat ziel = {};
        if (S_ISLNK(vorhanden.st_mode) && ::stat(name.c_str(), &ziel) != 0 && errno == ENOENT)
            return Schreibergebnis { Schreibgrund::VerweisInsLeere };
        return std::nullopt;
    }

    VerborgeneDatei neu(AT_FDCWD, name.find('/') == std::string::npos ? std::string() : ordnerPfad, eintrag, 0666);
    if (neu.Fd < 0)
        return Schreibergebnis { neu.Grund };
    neu.Schreiben(inhalt, [](int) {});

    const auto eingesetzt = [ordnerPfad = ordnerPfad] {
        const Deskriptor ordner = OrdnerOeffnen(ordnerPfad);
        if (ordner.Fd >= 0)
            OrdnerSyncen(ordner.Fd);
        return Schreibergebnis {};
    };
    if (::linkat(AT_FDCWD, neu.Name.c_str(), AT_FDCWD, name.c_str(), 0) == 0)
        return eingesetzt();
    if (errno == EEXIST)
        return std::nullopt;
        // A file system without hard links: renamed without replacing, where the system can.
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, neu.Name.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
        neu.Eingesetzt();
        return eingesetzt();
    }
    if (errno == EEXIST)
        return std::nullopt;
#endif
    if (::fstatat(AT_FDCWD, name.c_str(), &vorhanden, AT_SYMLINK_NOFOLLOW) == 0)
        return std::nullopt;
    if (::rename(neu.Name.c_str(), name.c_str()) != 0)
        return Schreibergebnis { errno };
    neu.Eingesetzt();
    return eingesetzt();
}

// An existing regular file, open as fd: the new content goes into a hidden file beside it, which
// takes the old one's owner and permission bits and is renamed over it. Both are taken from fd,
// and the name in the folder must still hold fd's file right before the rename; when the name
// leads elsewhere meanwhile, nothing is returned, and the caller looks at the name anew.
std::optional<Schreibergebnis> Ersetzen(
    const std::string &name, int fd, const struct stat &alt, std::string_view inhalt)
{
    const auto [ordnerPfad, eintrag] = Teilen(name);
    Deskriptor ordner = OrdnerOeffnen(ordnerPfad);
    if (ordner.Fd < 0)
        return Schreibergebnis { errno };
    struct stat verweis = {};
    if (::fstatat(ordner.Fd, eintrag.c_str(), &verweis, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? std::nullopt : std::optional(Schreibergebnis { errno });

    Deskriptor zielOrdner;
    std::string zielEintrag;
    if (S_ISLNK(verweis.st_mode)) {
        // In a sticky folder that others may write to, only one's own links and the folder owner's
        // are followed.
        struct stat ordnerStatus = {};
        if (::fstat(ordner.Fd, &ordnerStatus) != 0)
            return Schreibergebnis { errno };
        if ((ordnerStatus.st_mode & S_ISVTX) != 0 && (ordnerStatus.st_mode & (S_IWGRP | S_IWOTH)) != 0
            && verweis.st_uid != ::geteuid() && verweis.st_uid != ordnerStatus.st_uid)
            return Schreibergebnis { Schreibgrund::FremderVerweis };
        const std::string ziel = PfadDerGeoeffnetenDatei(fd, name);
        if (ziel.empty())
            return std::nullopt;
        auto [zielOrdnerPfad, eintragImZiel] = Teilen(ziel);
        zielOrdner = OrdnerOeffnen(zielOrdnerPfad);
        if (zielOrdner.Fd < 0)
            return Schreibergebnis { errno };
        zielEintrag = std::move(eintragImZiel);
    } else {
        zielOrdner = std::move(ordner);
        zielEintrag = eintrag;
    }
    if (!IstDieDatei(zielOrdner.Fd, zielEintrag, alt))
        return std::nullopt;

    VerborgeneDatei neu(zielOrdner.Fd, std::string(), zielEintrag, 0600);
    if (neu.Fd < 0)
        return Schreibergebnis { neu.Grund };
    neu.Schreiben(inhalt, [&alt](int datei) {
        // The old file's owner, as far as this process may set it (another user takes root), and
        // its permission bits without set-user-ID and set-group-ID, which a written file loses.
        if ((alt.st_uid != ::geteuid() || alt.st_gid != ::getegid()) && ::fchown(datei, alt.st_uid, alt.st_gid) != 0)
            (void)!::fchown(datei, static_cast<uid_t>(-1), alt.st_gid);
        (void)!::fchmod(datei, alt.st_mode & 01777);
    });
    if (!IstDieDatei(zielOrdner.Fd, zielEintrag, alt))
        return std::nullopt;
    if (::renameat(zielOrdner.Fd, neu.Name.c_str(), zielOrdner.Fd, zielEintrag.c_str()) != 0)
        return Schreibergebnis { errno };
    neu.Eingesetzt();
    OrdnerSyncen(zielOrdner.Fd);
    return Schreibergebnis {};
}

// One look at the name and the write that follows from it; nothing when the name changed meanwhile.
std::optional<Schreibergebnis> EinVersuch(const std::string &name, std::string_view inhalt)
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
        return Schreibergebnis { grund };
    }
    if (S_ISCHR(status.st_mode))
        return GeraetBeschreiben(fd, inhalt);
    // Held open to the end, so that the file's inode cannot be given to another file meanwhile.
    const Deskriptor datei(fd);
    if (S_ISDIR(status.st_mode))
        return Schreibergebnis { EISDIR };
    if (!S_ISREG(status.st_mode))
        return Schreibergebnis { ENXIO };
    // Root may open any file for writing, yet a file without any write permission bit counts as
    // read-only for everybody.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return Schreibergebnis { EACCES };
    return Ersetzen(name, datei.Fd, status, inhalt);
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
    for (int versuch = 0; versuch < Versuche; ++versuch)
        if (const std::optional<Schreibergebnis> ergebnis = EinVersuch(name, inhalt))
            return *ergebnis;
    return { Schreibgrund::StaendigErsetzt };
}

std::string AusgabedateiSchreibenMitMeldung(std::string_view was, const std::string &name, std::string_view inhalt)
{
    const std::string nichtGeschrieben = std::string(was) + " „" + name + "“ konnte nicht geschrieben werden: ";
    try {
        if (const Schreibergebnis ergebnis = AusgabedateiSchreiben(name, inhalt); !ergebnis)
            return MeldungsText(nichtGeschrieben + GrundText(ergebnis.Grund));
    } catch (const Schreibfehler &fehler) {
        return MeldungsText(nichtGeschrieben + GrundText(fehler.Nummer));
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
    case ENOSPC:
        return std::string(Texte::DatentraegerVoll);
#ifdef EDQUOT
    case EDQUOT:
        return std::string(Texte::KontingentErschoepft);
#endif
    case EFBIG:
        return std::string(Texte::DateiZuGross);
    case EROFS:
        return std::string(Texte::NurLesbaresDateisystem);
    case ELOOP:
        return std::string(Texte::VerweisSchleife);
    case EEXIST:
        return std::string(Texte::DateiBestehtSchon);
    case EIO:
        return std::string(Texte::GeraetFehler);
    case ENOMEM:
        return std::string(Texte::ZuWenigSpeicher);
    case EBUSY:
    case ETXTBSY:
        return std::string(Texte::DateiInBenutzung);
    case EXDEV:
    case ENODEV:
    case EINVAL:
#ifdef ENOTSUP
    case ENOTSUP:
#endif
        return std::string(Texte::DateisystemLehntAb);
    case Schreibgrund::VerweisInsLeere:
        return std::string(Texte::VerweisInsLeere);
    case Schreibgrund::FremderVerweis:
        return std::string(Texte::FremderVerweis);
    case Schreibgrund::StaendigErsetzt:
        return std::string(Texte::StaendigErsetzt);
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
