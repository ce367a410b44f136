#pragma once

// A second, independent implementation of the fixed-point text, for checking Festkomma. It never
// computes with long double: the value comes in as its 80-bit pattern, the powers of ten are built
// as big integers, and every 80-bit division and multiplication is emulated in integers with
// round to nearest, ties to even. Slow and plain on purpose. Shared by the tests and the fuzz target.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace pegel::referenz {

// An 80-bit extended value as stored: sign, 15-bit exponent field, 64-bit significand with an
// explicit integer bit.
struct Bits80 {
    bool Negativ = false;
    std::uint16_t Exponentfeld = 0;
    std::uint64_t Signifikand = 0;
};

// Makes any pattern a valid encoding: the integer bit set exactly when the exponent field is not 0.
inline Bits80 Gueltig(Bits80 b)
{
    constexpr std::uint64_t IntegerBit = std::uint64_t { 1 } << 63;
    b.Signifikand = b.Exponentfeld == 0 ? (b.Signifikand & ~IntegerBit) : (b.Signifikand | IntegerBit);
    return b;
}

namespace detail {

__extension__ typedef unsigned __int128 U128;

// m × 2^e with m either 0 or normalised (bit 63 set); the exponent is not bounded.
struct Zahl {
    std::uint64_t M = 0;
    int E = 0;
};

inline int Bitlaenge(U128 v)
{
    const auto oben = static_cast<std::uint64_t>(v >> 64);
    return static_cast<int>(oben != 0 ? 64 + std::bit_width(oben) : std::bit_width(static_cast<std::uint64_t>(v)));
}

// v × 2^e, with `rest` telling that something non-zero lies below v's last bit, rounded to 64
// significant bits, ties to even.
inline Zahl Runden(U128 v, bool rest, int e)
{
    if (v == 0)
        return {};
    const int laenge = Bitlaenge(v);
    if (laenge <= 64)
        return { static_cast<std::uint64_t>(v << (64 - laenge)), e - (64 - laenge) };
    const int weg = laenge - 64;
    U128 behalten = v >> weg;
    const U128 unten = v & ((U128 { 1 } << weg) - 1);
    const U128 halb = U128 { 1 } << (weg - 1);
    const bool auf = unten > halb || (unten == halb && (rest || (behalten & 1) != 0));
    int exponent = e + weg;
    if (auf) {
        ++behalten;
        if (behalten >> 64 != 0) {
            behalten >>= 1;
            ++exponent;
        }
    }
    return { static_cast<std::uint64_t>(behalten), exponent };
}

// x / y (both non-zero) as the 80-bit unit divides: 2 quotient bits beyond the 65 of
// (x.M << 64) / y.M and the remainder as the sticky bit.
inline Zahl Teilen(Zahl x, Zahl y)
{
    const U128 dividend = U128 { x.M } << 64;
    const U128 q1 = dividend / y.M;
    const U128 r1 = dividend % y.M;
    const U128 q2 = (r1 << 2) / y.M;
    const U128 r2 = (r1 << 2) % y.M;
    return Runden((q1 << 2) | q2, r2 != 0, x.E - y.E - 64 - 2);
}

inline Zahl Malnehmen(Zahl x, Zahl y)
{
    if (x.M == 0 || y.M == 0)
        return {};
    return Runden(U128 { x.M } * y.M, false, x.E + y.E);
}

// The nearest integer, ties to even; the value must lie below 2^64.
inline std::uint64_t GanzRunden(Zahl x)
{
    if (x.M == 0)
        return 0;
    if (x.E >= 0)
        return x.M << x.E;
    const int weg = -x.E;
    if (weg > 64)
        return 0; // below 1/2
    const U128 v = x.M;
    const U128 behalten = v >> weg;
    const U128 unten = v & ((U128 { 1 } << weg) - 1);
    const U128 halb = U128 { 1 } << (weg - 1);
    const bool auf = unten > halb || (unten == halb && (behalten & 1) != 0);
    return static_cast<std::uint64_t>(behalten + (auf ? 1 : 0));
}

// 10^k, exact, as base-2^32 digits, lowest first.
using Gross = std::vector<std::uint32_t>;

inline void MalZehn(Gross &g)
{
    std::uint64_t uebertrag = 0;
    for (std::uint32_t &stelle : g) {
        const std::uint64_t p = std::uint64_t { stelle } * 10 + uebertrag;
        stelle = static_cast<std::uint32_t>(p);
        uebertrag = p >> 32;
    }
    if (uebertrag != 0)
        g.push_back(static_cast<std::uint32_t>(uebertrag));
}

inline bool Bit(const Gross &g, int i)
{
    return ((g[static_cast<std::size_t>(i / 32)] >> (i % 32)) & 1) != 0;
}

// The nearest 80-bit value to a big integer: its top 64 bits, one more bit and whether anything
// below that is non-zero.
inline Zahl NaechsteZahl(const Gross &g)
{
    int laenge = static_cast<int>(g.size()) * 32;
    while (!Bit(g, laenge - 1))
        --laenge;
    const int oben = std::max(laenge - 66, 0);
    U128 v = 0;
    for (int i = laenge - 1; i >= oben; --i)
        v = (v << 1) | (Bit(g, i) ? 1 : 0);
    bool rest = false;
    for (int i = 0; i < oben && !rest; ++i)
        rest = Bit(g, i);
    return Runden(v, rest, oben);
}

constexpr int GroessteZehnerpotenz = 4931;

inline const std::vector<Zahl> &Zehnerpotenzen()
{
    static const std::vector<Zahl> tabelle = [] {
        std::vector<Zahl> t;
        Gross g { 1 };
        for (int k = 0; k <= GroessteZehnerpotenz; ++k) {
            t.push_back(NaechsteZahl(g));
            MalZehn(g);
        }
        return t;
    }();
    return tabelle;
}

inline std::string Rechts(const std::string &text, int breite)
{
    const int fehlt = breite - static_cast<int>(text.size());
    return fehlt > 0 ? std::string(static_cast<std::size_t>(fehlt), ' ') + text : text;
}

// Adds one to the last digit of s, carrying; returns true when a "1" must go in front.
inline bool EinsDazu(std::string &s)
{
    for (std::size_t i = s.size(); i-- > 0;) {
        if (s[i] < '9') {
            ++s[i];
            return false;
        }
        s[i] = '0';
    }
    return true;
}

} // namespace detail

inline std::string Festkomma(const Bits80 &x, int breite, int dezimalen)
{
    using namespace detail;
    if (x.Exponentfeld == 0x7FFF) {
        if ((x.Signifikand << 1) != 0)
            return Rechts("Nan", breite);
        return Rechts(x.Negativ ? "-Inf" : "+Inf", breite);
    }
    const std::string vorzeichen = x.Negativ ? "-" : "";
    dezimalen = std::max(dezimalen, 0);

    // The magnitude as m × 2^e, subnormals normalised with an unbounded exponent.
    Zahl q;
    if (x.Signifikand != 0) {
        const int e = (x.Exponentfeld == 0 ? 1 : x.Exponentfeld) - 16383 - 63;
        q = Runden(x.Signifikand, false, e);
    }

    const std::vector<Zahl> &zehn = Zehnerpotenzen();
    const Zahl zehnEins = zehn[1];
    const bool unterZehn = q.M == 0 || q.E < zehnEins.E || (q.E == zehnEins.E && q.M < zehnEins.M);
    int e10 = 0;
    if (!unterZehn) {
        for (;;) {
            const int u = q.E + 63;
            const int k = u * 1233 / 4096;
            if (k == 0)
                break;
            q = Teilen(q, zehn[static_cast<std::size_t>(k)]);
            e10 += k;
        }
    }

    const std::uint64_t n = GanzRunden(Malnehmen(q, zehn[17]));
    std::string ziffern = std::to_string(n);
    if (ziffern.size() < 18)
        ziffern.insert(0, 18 - ziffern.size(), '0');
    const bool neunzehn = ziffern.size() == 19;

    if (e10 > 35) {
        const int stellen = std::clamp(breite - 8, 2, 18);
        const std::string teil18 = neunzehn ? ziffern.substr(1) : ziffern;
        std::string gerundet = teil18.substr(0, static_cast<std::size_t>(stellen));
        bool eins = neunzehn;
        if (stellen < 18 && teil18[static_cast<std::size_t>(stellen)] >= '5' && EinsDazu(gerundet))
            eins = true;
        const std::string ganz = (eins ? "1" : "") + gerundet;
        const std::string gezeigt = ganz.substr(0, static_cast<std::size_t>(stellen));
        const int exponent = e10 + (eins ? 1 : 0);
        std::string exponentText = std::to_string(exponent < 0 ? -exponent : exponent);
        exponentText.insert(0, 4 - std::min<std::size_t>(4, exponentText.size()), '0');
        const std::string text = (x.Negativ ? "-" : " ") + gezeigt.substr(0, 1) + "." + gezeigt.substr(1) + "E"
            + (exponent < 0 ? "-" : "+") + exponentText;
        return Rechts(text, breite);
    }

    int ganzStellen = e10 + 1 + (neunzehn ? 1 : 0);
    const auto behalten = static_cast<std::size_t>(ganzStellen + dezimalen);
    if (behalten < ziffern.size()) {
        const char naechste = ziffern[behalten];
        ziffern.resize(behalten);
        if (naechste >= '5' && EinsDazu(ziffern)) {
            ziffern.insert(0, "1");
            ++ganzStellen;
        }
    } else {
        ziffern.append(behalten - ziffern.size(), '0');
    }
    std::string text = vorzeichen + ziffern.substr(0, static_cast<std::size_t>(ganzStellen));
    if (dezimalen > 0)
        text += "." + ziffern.substr(static_cast<std::size_t>(ganzStellen));
    return Rechts(text, breite);
}

} // namespace pegel::referenz
