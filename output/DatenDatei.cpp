#include "output/DatenDatei.h"

#include "model/Fehler.h"
#include "output/Ergebnistexte.h"

#include <cerrno>
#include <charconv>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pegel {

namespace {

void ZahlAnhaengen(std::string &s, std::int32_t zahl)
{
    char text[12];
    const auto ende = std::to_chars(text, text + sizeof text, zahl).ptr;
    s.append(text, ende);
}

bool NurLeerzeichen(const std::string &name)
{
    return !name.empty() && name.find_first_not_of(' ') == std::string::npos;
}

// Opens the file for writing, truncated, or gives -1 when it cannot be created. An existing file
// is opened without truncating first, so that a file refused here stays unchanged: root may
// open any file for writing, yet a regular file without any write permission bit counts as
// read-only for everybody.
int Oeffnen(const std::string &name)
{
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST)
        return fd;
    fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status = {};
    const bool regulaer = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (regulaer && ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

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

} // namespace

std::string DatenDateiNameBilden(const Modellzustand &z)
{
    std::string name = "GWTR-";
    ZahlAnhaengen(name, z.Gewicht);
    name += '-';
    ZahlAnhaengen(name, z.Alkoholmenge);
    name += '-';
    ZahlAnhaengen(name, z.Trinkdauer);
    name += '-';
    ZahlAnhaengen(name, z.Resorbtionsdefizit);
    name += z.Maennlich ? "-m" : "-w";
    name += ".DAT";
    return name;
}

std::string DatenDateiInhalt(const Verlauf &magen, const Verlauf &blut, const Verlauf &promille)
{
    std::string inhalt;
    inhalt.reserve((AnzahlZeilen + 1) * 38);
    for (int zeile = 0; zeile <= AnzahlZeilen; ++zeile) {
        const auto i = static_cast<std::size_t>(zeile * SchritteJeZeile);
        inhalt += ZeitZelle(zeile);
        inhalt += WertZelle(magen[i]);
        inhalt += WertZelle(blut[i]);
        inhalt += WertZelle(promille[i]);
        inhalt += "\r\n";
    }
    return inhalt;
}

bool DatenDateiSchreiben(const std::string &name, const Verlauf &magen, const Verlauf &blut, const Verlauf &promille)
{
    // Linux would accept a name of blanks, but such a name never gives a data file.
    if (NurLeerzeichen(name))
        return false;
    const std::string inhalt = DatenDateiInhalt(magen, blut, promille);
    const int fd = Oeffnen(name);
    if (fd < 0)
        return false;
    // The content goes out in one buffered piece; on a failure what reached the file stays there,
    // and the file is closed in any case.
    const int schreibFehler = AllesSchreiben(fd, inhalt);
    const int schliessFehler = ::close(fd) == 0 ? 0 : errno;
    if (schreibFehler != 0)
        throw Fehler(EAFehlerText(schreibFehler));
    if (schliessFehler != 0 && schliessFehler != EINTR)
        throw Fehler(EAFehlerText(schliessFehler));
    return true;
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

} // namespace pegel
