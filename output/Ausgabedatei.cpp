#include "output/Ausgabedatei.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/vfs.h>
#endif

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

// The hidden file beside `eintrag` in the folder `ordner` (AT_FDCWD: the working directory), created
// exclusively with `rechte` (before the umask) and registered for removal by a terminating signal;
// removed when it is not put in place.
class VerborgeneDatei {
public:
    VerborgeneDatei(int ordner, const std::string &eintrag, mode_t rechte)
        : Ordner(ordner)
    {
        EndsignaleAbfangen();
        const std::string vorsilbe = eintrag.size() <= 200 ? "." + eintrag + "." : std::string(".pegelrechner.");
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

#ifdef __linux__
// A descriptor that names a folder for the *at calls, which needs no read permission.
constexpr int OrdnerZugriff = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int OrdnerZugriff = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// As many symbolic links as the kernel follows for one name before it speaks of a loop.
constexpr int HoechstensVerweise = 40;

// Where a name leads: the folder that holds the file and the file's entry there, which is no
// symbolic link. Every link on the way, in the folders and as the last name, was followed by the
// program itself.
struct Fundort {
    Deskriptor Ordner; // -1: the working directory
    std::string Eintrag;
    // The last name was a symbolic link, so the entry is the file it leads to.
    bool UeberVerweis = false;
    int Grund = 0; // 0: found (the entry may not exist yet); an error number, or one of Schreibgrund

    int Bezug() const { return Ordner.Fd >= 0 ? Ordner.Fd : AT_FDCWD; }
};

int OrdnerStatus(int ordner, struct stat &status)
{
    return (ordner == AT_FDCWD ? ::stat(".", &status) : ::fstat(ordner, &status)) == 0 ? 0 : errno;
}

// Whether the symbolic link with status `verweis` in `ordner` may be followed: in a folder with the
// sticky bit that others may write to, only one's own links and the folder owner's are, since
// another user may have put his link in the way of a name there. The kernel's rule for such folders
// (fs.protected_symlinks) is the same; it is applied here also where the system has it switched off.
int VerweisPruefen(int ordner, const struct stat &verweis)
{
    struct stat status = {};
    if (const int grund = OrdnerStatus(ordner, status))
        return grund;
    const bool geteilt = (status.st_mode & S_ISVTX) != 0 && (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return geteilt && verweis.st_uid != ::geteuid() && verweis.st_uid != status.st_uid ? Schreibgrund::FremderVerweis
                                                                                       : 0;
}

// The text of the symbolic link `eintrag` in `ordner`.
int VerweisLesen(int ordner, const std::string &eintrag, std::string &text)
{
    char puffer[PATH_MAX];
    const ssize_t laenge = ::readlinkat(ordner, eintrag.c_str(), puffer, sizeof puffer);
    if (laenge < 0)
        return errno;
    if (static_cast<std::size_t>(laenge) >= sizeof puffer)
        return ENAMETOOLONG;
    text.assign(puffer, static_cast<std::size_t>(laenge));
    // An empty link leads nowhere, as the kernel has it.
    return text.empty() ? ENOENT : 0;
}

// Whether a link in `ordner` with this text stands for an object without a place in a folder: in
// Linux's /proc, a process's open pipes, sockets and the like ("pipe:[4711]", "/dev/stdout" into a
// pipe), which the kernel itself follows only by the descriptor.
bool OhneOrt(int ordner, const std::string &text)
{
#ifdef __linux__
    if (text.front() == '/' || text.find(':') == std::string::npos)
        return false;
    struct statfs system = {};
    constexpr long Prozessdateisystem = 0x9fa0;
    return (ordner == AT_FDCWD ? ::statfs(".", &system) : ::fstatfs(ordner, &system)) == 0
        && static_cast<long>(system.f_type) == Prozessdateisystem;
#else
    (void)ordner;
    (void)text;
    return false;
#endif
}

// Looks for the file that `name` leads to, folder by folder from the working directory or the root,
// as the kernel would, but following each symbolic link itself, in the folders and as the last name,
// once VerweisPruefen allows it. Each folder is held open while its entries are looked at, so that
// nobody can put a link in the way of a folder that was already checked.
Fundort Aufloesen(const std::string &name)
{
    Fundort ort;
    // The folders still to enter, the next one last; the last name is in ort.Eintrag.
    std::vector<std::string> stapel;
    int verweise = 0;

    // Continues the walk at `pfad`: an absolute one from the root folder, a relative one from the
    // folder reached; its last part becomes the last name where `letzterTeil` (a trailing slash
    // leaves it empty, which names a folder).
    const auto weiter = [&](std::string_view pfad, bool letzterTeil) {
        std::size_t ende = pfad.size();
        if (letzterTeil) {
            const std::size_t schnitt = pfad.find_last_of('/');
            ende = schnitt == std::string_view::npos ? 0 : schnitt;
            ort.Eintrag = std::string(pfad.substr(schnitt == std::string_view::npos ? 0 : schnitt + 1));
        }
        const std::size_t vorher = stapel.size();
        for (std::size_t anfang = 0; anfang < ende;) {
            const std::size_t schnitt = std::min(pfad.find('/', anfang), ende);
            const std::string_view teil = pfad.substr(anfang, schnitt - anfang);
            if (!teil.empty() && teil != ".")
                stapel.emplace_back(teil);
            anfang = schnitt + 1;
        }
        std::reverse(stapel.begin() + static_cast<std::ptrdiff_t>(vorher), stapel.end());
        if (!pfad.empty() && pfad.front() == '/') {
            // The first folder below the root is opened by its absolute name when it is a folder and no
            // link: the same folder as through "/", and the real one also under an emulator that lays a
            // system root over "/" alone (qemu-user -L). A link there is followed from "/" as any other.
            if (stapel.size() > vorher && stapel.back() != "..") {
                const std::string erster = "/" + stapel.back();
                struct stat status = {};
                if (::fstatat(AT_FDCWD, erster.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode)) {
                    Deskriptor ordner(::open(erster.c_str(), OrdnerZugriff | O_NOFOLLOW));
                    if (ordner.Fd >= 0) {
                        ort.Ordner = std::move(ordner);
                        stapel.pop_back();
                        return 0;
                    }
                }
            }
            ort.Ordner = Deskriptor(::open("/", OrdnerZugriff));
            if (ort.Ordner.Fd < 0)
                return errno;
        }
        return 0;
    };
    // The link `eintrag` with `status` in the folder reached: checked, read and continued at its text.
    const auto folgen = [&](const std::string &eintrag, const struct stat &status, bool letzterTeil) {
        if (++verweise > HoechstensVerweise)
            return ELOOP;
        if (const int grund = VerweisPruefen(ort.Bezug(), status))
            return grund;
        std::string text;
        if (const int grund = VerweisLesen(ort.Bezug(), eintrag, text))
            return grund;
        if (OhneOrt(ort.Bezug(), text))
            return ENXIO;
        return weiter(text, letzterTeil);
    };
    const auto gehen = [&]() -> int {
        if (const int grund = weiter(name, true))
            return grund;
        for (;;) {
            struct stat status = {};
            if (stapel.empty()) {
                if (ort.Eintrag.empty() || ort.Eintrag == "." || ort.Eintrag == "..")
                    return EISDIR;
                if (::fstatat(ort.Bezug(), ort.Eintrag.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
                    return errno == ENOENT && !ort.UeberVerweis ? 0 : errno;
                if (!S_ISLNK(status.st_mode))
                    return 0;
                ort.UeberVerweis = true;
                if (const int grund = folgen(ort.Eintrag, status, true))
                    return grund;
                continue;
            }
            const std::string teil = std::move(stapel.back());
            stapel.pop_back();
            if (teil != "..") {
                if (::fstatat(ort.Bezug(), teil.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
                    return errno;
                if (S_ISLNK(status.st_mode)) {
                    if (const int grund = folgen(teil, status, false))
                        return grund;
                    continue;
                }
                if (!S_ISDIR(status.st_mode))
                    return ENOTDIR;
            }
            Deskriptor naechster(::openat(ort.Bezug(), teil.c_str(), OrdnerZugriff | O_NOFOLLOW));
            if (naechster.Fd < 0) {
                // Replaced by a link since it was looked at: looked at again.
                if ((errno == ELOOP || errno == ENOTDIR) && ++verweise <= HoechstensVerweise) {
                    stapel.push_back(teil);
                    continue;
                }
                return errno;
            }
            ort.Ordner = std::move(naechster);
        }
    };
    ort.Grund = gehen();
    // A last name that is a link to nothing, also to nothing in a folder that does not exist.
    if (ort.Grund == ENOENT && ort.UeberVerweis)
        ort.Grund = Schreibgrund::VerweisInsLeere;
    return ort;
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

// An entry that holds no file: the complete, synced file is linked to it, which fails when the name
// has appeared meanwhile; then nothing is returned, and the caller looks at the name anew. In the
// working directory this needs one descriptor at a time.
std::optional<Schreibergebnis> NeuAnlegen(const Fundort &ort, std::string_view inhalt)
{
    const int ordner = ort.Bezug();
    const char *eintrag = ort.Eintrag.c_str();
    struct stat vorhanden = {};
    if (::fstatat(ordner, eintrag, &vorhanden, AT_SYMLINK_NOFOLLOW) == 0)
        return std::nullopt;

    VerborgeneDatei neu(ordner, ort.Eintrag, 0666);
    if (neu.Fd < 0)
        return Schreibergebnis { neu.Grund };
    neu.Schreiben(inhalt, [](int) {});

    if (::linkat(ordner, neu.Name.c_str(), ordner, eintrag, 0) == 0) {
        OrdnerSyncen(ordner);
        return Schreibergebnis {};
    }
    if (errno == EEXIST)
        return std::nullopt;
        // A file system without hard links: renamed without replacing, where the system can.
#ifdef RENAME_NOREPLACE
    if (::renameat2(ordner, neu.Name.c_str(), ordner, eintrag, RENAME_NOREPLACE) == 0) {
        neu.Eingesetzt();
        OrdnerSyncen(ordner);
        return Schreibergebnis {};
    }
    if (errno == EEXIST)
        return std::nullopt;
#endif
    if (::fstatat(ordner, eintrag, &vorhanden, AT_SYMLINK_NOFOLLOW) == 0)
        return std::nullopt;
    if (::renameat(ordner, neu.Name.c_str(), ordner, eintrag) != 0)
        return Schreibergebnis { errno };
    neu.Eingesetzt();
    OrdnerSyncen(ordner);
    return Schreibergebnis {};
}

// An existing regular file, `alt`, held open by the caller: the new content goes into a hidden file
// beside it, which takes the old one's owner and permission bits and is renamed over it. The entry
// must still hold that very file right before the rename; when it leads elsewhere meanwhile, nothing
// is returned, and the caller looks at the name anew.
std::optional<Schreibergebnis> Ersetzen(const Fundort &ort, const struct stat &alt, std::string_view inhalt)
{
    const int ordner = ort.Bezug();
    if (!IstDieDatei(ordner, ort.Eintrag, alt))
        return std::nullopt;

    VerborgeneDatei neu(ordner, ort.Eintrag, 0600);
    if (neu.Fd < 0)
        return Schreibergebnis { neu.Grund };
    neu.Schreiben(inhalt, [&alt](int datei) {
        // The old file's owner, as far as this process may set it (another user takes root), and
        // its permission bits without set-user-ID and set-group-ID, which a written file loses.
        if ((alt.st_uid != ::geteuid() || alt.st_gid != ::getegid()) && ::fchown(datei, alt.st_uid, alt.st_gid) != 0)
            (void)!::fchown(datei, static_cast<uid_t>(-1), alt.st_gid);
        (void)!::fchmod(datei, alt.st_mode & 01777);
    });
    if (!IstDieDatei(ordner, ort.Eintrag, alt))
        return std::nullopt;
    if (::renameat(ordner, neu.Name.c_str(), ordner, ort.Eintrag.c_str()) != 0)
        return Schreibergebnis { errno };
    neu.Eingesetzt();
    OrdnerSyncen(ordner);
    return Schreibergebnis {};
}

// One look at the name and the write that follows from it; nothing when the name changed meanwhile.
std::optional<Schreibergebnis> EinVersuch(const std::string &name, std::string_view inhalt)
{
    const Fundort ort = Aufloesen(name);
    if (ort.Grund != 0)
        return Schreibergebnis { ort.Grund };
    // Opened without creating, truncating, following or waiting: a FIFO without a reader and a
    // socket fail at once, a directory fails, and what opens is looked at before anything is written.
    const int fd
        = ::openat(ort.Bezug(), ort.Eintrag.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return ort.UeberVerweis ? std::nullopt : NeuAnlegen(ort, inhalt);
        // A link put in the entry's place since it was looked at.
        if (errno == ELOOP)
            return std::nullopt;
        return Schreibergebnis { errno };
    }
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
    return Ersetzen(ort, status, inhalt);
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
