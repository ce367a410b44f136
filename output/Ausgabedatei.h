#pragma once

#include <string>
#include <string_view>

namespace pegel {

// Whether a file was written, and if it could not even be created, why not.
struct Schreibergebnis {
    int Grund = 0; // 0: written; otherwise the error number that kept the file from being created
    explicit operator bool() const { return Grund == 0; }
};

// Writes `inhalt` to the file `name` (relative to the working directory, bytes used as given) and
// is the one way the programs write a file.
//
// A regular file is written whole or not at all: the content goes to a new file beside it, which
// then takes its place, so that a failure leaves an existing file byte for byte as it was. The new
// file keeps the old one's permission bits; through a symbolic link, the file it points to is
// replaced and the link stays. A new file appears only once it is complete. A character device
// (a terminal, /dev/null, /dev/full) is written directly.
//
// Not created, nothing written and nothing changed (the result gives the error number): a directory
// (EISDIR), a FIFO, socket or block device (ENXIO; refused at once, never waiting for a reader), an
// existing regular file without any write permission bit (EACCES, also when running as root), and
// whatever the system refuses when opening or creating the file, the directory included.
//
// A failure while writing, after the file was created, throws Fehler with EAFehlerText of its
// error number ("E/A-Fehler 28" for a full disk, "E/A-Fehler 27" beyond the file size limit);
// the new file is removed again.
Schreibergebnis AusgabedateiSchreiben(const std::string &name, std::string_view inhalt);

// The same for a file that the user names, such as a picture: empty when the file was written,
// otherwise one German line with the reason, "Das Bild „v.png“ konnte nicht geschrieben werden:
// Dateizugriff verweigert.", where `was` is "Das Bild". A failure while writing is reported the
// same way, with its I/O text.
std::string AusgabedateiSchreibenMitMeldung(std::string_view was, const std::string &name, std::string_view inhalt);

// The text of an I/O failure for the operating system's error number.
std::string EAFehlerText(int fehlernummer);

// Why a file was not created, for a message that names the file: the I/O failure's text, or for
// the kinds of file that are refused, what the name denotes.
std::string GrundText(int fehlernummer);

// A file size limit and a closed pipe would end the program by a signal in the middle of a write,
// without a word. Ignored, they make the write fail with its error number instead, which the
// program reports. Called once at the start of each program.
void SchreibsignaleIgnorieren();

} // namespace pegel
