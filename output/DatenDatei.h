#pragma once

#include "model/Modellzustand.h"
#include "output/Ausgabedatei.h"

#include <string>

namespace pegel {

// "GWTR-<Gewicht>-<Alkoholmenge>-<Trinkdauer>-<Resorbtionsdefizit>-<m|w>.DAT". Built from whole
// numbers only, so the name never holds a directory part.
std::string DatenDateiNameBilden(const Modellzustand &z);

// The 151 lines of the data file for samples 0, 60, ..., 9000: time in hours (width 6), stomach,
// blood and concentration (width 10 each), CR LF after each line.
std::string DatenDateiInhalt(const Verlauf &magen, const Verlauf &blut, const Verlauf &promille);

// Writes the data file `name` into the working directory with AusgabedateiSchreiben, replacing an
// existing one whole. Returns false, writing nothing and changing nothing, when the file cannot be
// created: a name of blanks only, a directory, FIFO or socket of that name, an existing file that
// may not be written (also an existing file without any write permission bit when running as
// root), a directory that may not be written. A failure while writing throws Fehler with the I/O
// text ("E/A-Fehler 28" for a full disk); an existing file then stays as it was.
bool DatenDateiSchreiben(const std::string &name, const Verlauf &magen, const Verlauf &blut, const Verlauf &promille);

} // namespace pegel
