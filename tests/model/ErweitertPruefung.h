#pragma once

// Helpers for the tests of Erweitert: encodings as text, a table row, and a count of disagreements
// that records the first few with their operands.

#include "model/Erweitert.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace pegel::test {

// The sanitizer build looks for memory and undefined-behaviour faults, not for other digits, and runs
// about ten times slower: there a quarter of the random values keeps the tests short.
#if defined(__SANITIZE_ADDRESS__)
constexpr long AnzahlZufallswerte = 250'000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long AnzahlZufallswerte = 250'000;
#else
constexpr long AnzahlZufallswerte = 1'000'000;
#endif
#else
constexpr long AnzahlZufallswerte = 1'000'000;
#endif

inline Erweitert Bits(bool negativ, int exponentfeld, std::uint64_t signifikand)
{
    return Erweitert::AusBits(negativ, static_cast<std::uint16_t>(exponentfeld), signifikand);
}

// "-0x3FFF 0x8000000000000000": sign, exponent field, significand.
inline std::string Text(Erweitert x)
{
    char text[40];
    std::snprintf(text, sizeof text, "%c0x%04X 0x%016llX", x.Negativ ? '-' : '+', x.Exponentfeld,
        static_cast<unsigned long long>(x.Signifikand));
    return text;
}

struct Erwartet {
    const char *Name;
    Erweitert Ist;
    Erweitert Soll;
};

class Abgleich {
public:
    // Compares the encodings bit for bit.
    void Pruefen(const char *operation, Erweitert a, Erweitert b, Erweitert ist, Erweitert soll)
    {
        ++Vergleiche;
        if (ist.Negativ == soll.Negativ && ist.Exponentfeld == soll.Exponentfeld && ist.Signifikand == soll.Signifikand)
            return;
        Melden(operation, a, b, Text(ist), Text(soll));
    }

    void Pruefen(const char *operation, Erweitert a, Erweitert b, std::uint64_t ist, std::uint64_t soll)
    {
        ++Vergleiche;
        if (ist != soll)
            Melden(operation, a, b, std::to_string(ist), std::to_string(soll));
    }

    long Vergleiche = 0;
    long Abweichungen = 0;
    std::string Bericht;

private:
    void Melden(const char *operation, Erweitert a, Erweitert b, const std::string &ist, const std::string &soll)
    {
        if (++Abweichungen <= 10)
            Bericht += Text(a) + " " + operation + " " + Text(b) + ": " + ist + " != " + soll + "\n";
    }
};

} // namespace pegel::test
