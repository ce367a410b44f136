#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace pegel {

// The program's texts are UTF-8. A message for a terminal is converted to the character set of the
// user's locale (LC_ALL, LC_CTYPE, LANG), so that a Latin-1 terminal shows "gültiger" and not
// "gÃ¼ltiger"; signs the set lacks are replaced by their nearest ASCII ("„" by ","). The C and
// POSIX locale, whose set is plain ASCII, keep UTF-8: most terminals started without a locale
// show it correctly. Data (JSON, CSV, files) is never converted.
std::string FuerTerminal(std::string_view utf8);

// Writes the text, converted as above, and a line feed to `ziel`; a control character in it (other
// than a tab or a line feed) is written as U+FFFD, so that the text cannot steer the terminal.
void TerminalZeile(std::FILE *ziel, std::string_view utf8);

} // namespace pegel
