#pragma once

#include "model/Fehler.h"

#include <string>
#include <string_view>

namespace pegel {

// A failure while writing a file that was already created: what() is EAFehlerText of the number.
class Schreibfehler : public Fehler {
public:
    explicit Schreibfehler(int nummer);
    int Nummer;
};

// Why a file was not written, where no error number of the system says it.
namespace Schreibgrund {
// The name is a symbolic link that leads to no file.
inline constexpr int VerweisInsLeere = -1;
// On the way to the file, as its last name or as a folder, lies a symbolic link of another user in
// a folder that others may write to and that has the sticky bit: the link is not followed, as the
// kernel's rule for such folders has it.
inline constexpr int FremderVerweis = -2;
// The file was replaced by another program again and again while this one wrote it.
inline constexpr int StaendigErsetzt = -3;
} // namespace Schreibgrund

// Whether a file was written, and if it could not even be created, why not.
struct Schreibergebnis {
    int Grund = 0; // 0: written; an error number of the system, or one of Schreibgrund
    explicit operator bool() const { return Grund == 0; }
};

// Writes `inhalt` to the file `name` (relative to the working directory, bytes used as given) and
// is the one way the programs write a file.
//
// A regular file is written whole or not at all, new or old: the content goes to a hidden file in
// the same folder, which is synced and only then put in place, so that the name never holds a
// partial file and a failure leaves an existing file byte for byte as it was. A new name comes into
// being only with the complete file; when another program creates it meanwhile, the later write
// replaces it. An existing file keeps its owner and permission bits; through a symbolic link, the
// file it points to is replaced and the link stays. Owner and permission bits are taken from the
// very file that is replaced: before it is replaced, its device and inode are checked against the
// file opened first, and a name that leads elsewhere meanwhile is looked at anew. A terminating
// signal (SIGTERM, SIGINT, SIGHUP) during the write removes the hidden file before the program
// ends. A character device (a terminal, /dev/null, /dev/full) is written directly.
//
// Symbolic links are followed by the writer itself, folder by folder, each folder held open while
// its entries are looked at: for the last name, for every folder in the path and for the links that
// a link leads to. A link that lies in a folder with the sticky bit that others may write to (/tmp)
// is followed only when it belongs to this process's user or to that folder's owner.
//
// Not created, nothing written and nothing changed (the result gives the reason): a directory
// (EISDIR), a FIFO, socket or block device (ENXIO; refused at once, never waiting for a reader), an
// existing regular file without any write permission bit (EACCES, also when running as root), a
// link that leads nowhere or a foreign link in a shared sticky folder (Schreibgrund), and whatever
// the system refuses when opening or creating the file, the directory included.
//
// A failure while writing, after the file was created, throws Schreibfehler with EAFehlerText of
// its error number ("E/A-Fehler 28" for a full disk, "E/A-Fehler 27" beyond the file size limit);
// the hidden file is removed again and nothing else is touched.
Schreibergebnis AusgabedateiSchreiben(const std::string &name, std::string_view inhalt);

// The same for a file that the user names, such as a picture: empty when the file was written,
// otherwise one German line with the reason, "Das Bild „v.png“ konnte nicht geschrieben werden:
// Dateizugriff verweigert.", where `was` is "Das Bild". A failure while writing is reported the
// same way, with the German reason of its error number (GrundText).
std::string AusgabedateiSchreibenMitMeldung(std::string_view was, const std::string &name, std::string_view inhalt);

// The text of an I/O failure of the data file for the operating system's error number: the four
// conditions with a text of their own, otherwise "E/A-Fehler n".
std::string EAFehlerText(int fehlernummer);

// Why a file was not created or not written, for a message that names the file: a German reason
// for every condition a write meets in practice (a full disk, a read-only file system, a link
// loop, …), what the name denotes for the kinds of file that are refused, and the reasons of
// Schreibgrund. Only a number the program does not know stays "E/A-Fehler n".
std::string GrundText(int fehlernummer);

// A file size limit and a closed pipe would end the program by a signal in the middle of a write,
// without a word. Ignored, they make the write fail with its error number instead, which the
// program reports. Called once at the start of each program.
void SchreibsignaleIgnorieren();

} // namespace pegel
