#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pegel {

// The text, followed by blanks up to `breite` characters, and at least one blank when it is
// longer, so that neighbouring cells of a plain-text table never touch. Characters, not bytes,
// are counted: every UTF-8 byte that does not continue a character starts one.
std::string Spalte(std::string_view text, std::size_t breite);

} // namespace pegel
