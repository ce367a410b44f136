#pragma once

#include <string>

namespace pegel {

// Reads the whole regular file `datei` into `inhalt`. Returns 0, or the error number of the failure:
// EISDIR for a folder, ENXIO for anything that is not a regular file (a FIFO's name does not block
// until someone writes to it). Its German reason is GrundText's.
int TextdateiLesen(const std::string &datei, std::string &inhalt);

} // namespace pegel
