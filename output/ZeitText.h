#pragma once

#include <cstdint>
#include <string>

namespace pegel {

// The clock text of whole minutes: hours, " : ", two-digit minutes (" 2 : 05", "10 : 00").
// Hours up to 9 get a blank in front, minutes up to 9 a "0", negative ones too (" 0 : 0-5").
std::string ZeitText(std::int32_t minuten);

} // namespace pegel
