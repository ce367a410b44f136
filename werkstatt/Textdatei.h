#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pegel {

// Reads the whole regular file `datei` into `inhalt`, at most Grenzen::DateiBytes of it. Returns an
// empty text, or the German reason of the failure without a final "." (GrundText's for an error
// number): a folder, anything that is not a regular file (a FIFO's name does not block until someone
// writes to it), or a file beyond the bound, which is known from its size before anything is read
// and also ends the reading of a file that grows meanwhile. A file in UTF-16 with its byte order mark
// (a spreadsheet's "Unicode text") is read as UTF-8.
std::string TextdateiLesen(const std::string &datei, std::string &inhalt);

// "Die Datei ist zu groß (4096 MB; höchstens 4 MB)": the reason for a file of `bytes` bytes.
std::string ZuGrossText(std::uint64_t bytes);

// UTF-16 (little- or big-endian, without its byte order mark) as UTF-8; what is no UTF-16 (half a
// pair of surrogates, an odd last byte) becomes U+FFFD.
std::string Utf16AlsUtf8(std::string_view bytes, bool grossEndian);

} // namespace pegel
