#include "verlauf/Textmass.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace pegel {

namespace {

struct Zeichenbreite {
    char32_t Zeichen;
    std::uint16_t Vorschub; // font units
};

struct Schriftdaten {
    int Einheiten; // per em
    int Oben; // ascender, font units
    int Unten; // descender, font units, positive
    int Ersatz; // advance of a character the font lacks
    std::span<const Zeichenbreite> Breiten; // ordered by character
};

#include "verlauf/DejaVuBreiten.inc"

// The next character of a UTF-8 text; a broken sequence counts as one character per byte.
char32_t Naechstes(std::string_view text, std::size_t &i)
{
    const auto b = static_cast<unsigned char>(text[i++]);
    int folge = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t z = folge == 3 ? b & 0x07u : folge == 2 ? b & 0x0Fu : folge == 1 ? b & 0x1Fu : b;
    while (folge-- > 0 && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        z = (z << 6) | (static_cast<unsigned char>(text[i++]) & 0x3Fu);
    return z;
}

int Vorschub(const Schriftdaten &s, char32_t z)
{
    const auto stelle = std::lower_bound(
        s.Breiten.begin(), s.Breiten.end(), z, [](const Zeichenbreite &b, char32_t c) { return b.Zeichen < c; });
    return stelle != s.Breiten.end() && stelle->Zeichen == z ? stelle->Vorschub : s.Ersatz;
}

} // namespace

double DejaVuMass::Breite(std::string_view utf8, double pixel, bool fett) const
{
    const Schriftdaten &s = fett ? DejaVuFett : DejaVuNormal;
    long einheiten = 0;
    for (std::size_t i = 0; i < utf8.size();)
        einheiten += Vorschub(s, Naechstes(utf8, i));
    return static_cast<double>(einheiten) * pixel / s.Einheiten;
}

double DejaVuMass::Oberlaenge(double pixel) const
{
    return DejaVuNormal.Oben * pixel / DejaVuNormal.Einheiten;
}

double DejaVuMass::Unterlaenge(double pixel) const
{
    return DejaVuNormal.Unten * pixel / DejaVuNormal.Einheiten;
}

const Textmass &Schriftmass()
{
    static const DejaVuMass mass;
    return mass;
}

} // namespace pegel
