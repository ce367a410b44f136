#pragma once

// Debian's emscripten 3.1.6 brings libc++ 13, which has no std::bit_cast yet (libc++ 14 has it). The
// WebAssembly build includes this header first in every source: it supplies std::bit_cast from the
// compiler builtin that libc++ 14 implements it with, and nothing where the library has its own.

#include <version>

#ifndef __cpp_lib_bit_cast
namespace std {

// The builtin itself refuses types of different sizes or types that are not trivially copyable.
template <class Ziel, class Quelle> constexpr Ziel bit_cast(const Quelle &quelle) noexcept
{
    return __builtin_bit_cast(Ziel, quelle);
}

} // namespace std
#endif
