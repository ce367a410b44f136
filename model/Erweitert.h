#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <type_traits>

#ifndef __SIZEOF_INT128__
#error "Erweitert needs unsigned __int128 (GCC or Clang on a 64-bit target, or Clang for wasm32)"
#endif

namespace pegel {

namespace intern {
__extension__ typedef unsigned __int128 U128;
} // namespace intern

// The 80-bit extended format of the x87 unit, computed in whole numbers so that every target gives the
// same bits: a sign, a 15-bit exponent field with bias 16383 (0 for zeros and subnormals, 0x7FFF for
// infinities and NaNs) and a 64-bit significand whose top bit is the explicit integer bit, set exactly
// when the exponent field is not 0. The value of a finite number is Signifikand × 2^(field − 16446),
// with field 1 in place of 0. Every operation rounds once, to nearest with ties to even, as the x87
// unit does at its 64-bit precision: with gradual underflow to subnormals and overflow to infinity.
// A NaN operand gives that NaN made quiet (of two, the one with the larger significand), an invalid
// operation the x87's default NaN.
class Erweitert {
public:
    static constexpr int Bias = 16383;
    static constexpr std::uint16_t FeldUnendlich = 0x7FFF;
    static constexpr std::uint64_t IntegerBit = std::uint64_t { 1 } << 63;
    // The exponent of the last significand bit of subnormals and of the smallest normal binade.
    static constexpr int KleinsterExponent = 1 - Bias - 63;

    std::uint64_t Signifikand = 0;
    std::uint16_t Exponentfeld = 0;
    bool Negativ = false;

    // +0.
    constexpr Erweitert() = default;

    // The value of an encoding as stored.
    static constexpr Erweitert AusBits(bool negativ, std::uint16_t exponentfeld, std::uint64_t signifikand)
    {
        Erweitert x;
        x.Negativ = negativ;
        x.Exponentfeld = exponentfeld;
        x.Signifikand = signifikand;
        return x;
    }

    // Exact: every double is an 80-bit value. A signalling NaN becomes quiet, as on loading it.
    constexpr explicit Erweitert(double wert);

    // Exact for every whole number of up to 64 bits; zero is +0.
    template <std::integral T> constexpr explicit Erweitert(T ganz);

    // The exact value of a long double, rounded once to 80 bits (to nearest, ties to even). Where long
    // double is the x87 format itself or a double, nothing is rounded and the value is kept as it is.
    // Where it is wider (the 113-bit significand of IEEE quadruple precision on ARM64 Linux and in
    // WebAssembly), the bits beyond the 64th are rounded off, a value beyond the 80-bit range becomes
    // infinite and one below half the smallest 80-bit subnormal becomes zero with its sign.
    explicit Erweitert(long double wert);

    constexpr bool IstNan() const { return Exponentfeld == FeldUnendlich && (Signifikand << 1) != 0; }
    constexpr bool IstUnendlich() const { return Exponentfeld == FeldUnendlich && (Signifikand << 1) == 0; }
    constexpr bool IstNull() const { return Signifikand == 0 && Exponentfeld == 0; }
    constexpr Erweitert Betrag() const { return AusBits(false, Exponentfeld, Signifikand); }
    constexpr Erweitert operator-() const { return AusBits(!Negativ, Exponentfeld, Signifikand); }

    // u of a finite non-zero value m × 2^u with 1 ≤ m < 2.
    constexpr int BinaerExponent() const
    {
        if (Exponentfeld != 0)
            return Exponentfeld - Bias;
        return 63 - std::countl_zero(Signifikand) + KleinsterExponent;
    }

    // The nearest whole number, ties to even, of a value from 0 to below 2^64. For a value below 2^63
    // this is what the x87 unit gives for (wert + 2^63) − 2^63: the sum lies where its 64-bit
    // significand has a spacing of exactly 1, so the addition does the rounding.
    constexpr std::uint64_t GanzzahlGerundet() const;

    friend constexpr Erweitert operator*(Erweitert a, Erweitert b);
    friend constexpr Erweitert operator/(Erweitert a, Erweitert b);
    // Ordered less than: false whenever a NaN takes part; −0 and +0 are equal.
    friend constexpr bool operator<(Erweitert a, Erweitert b);
};

// The 80-bit value nearest to 10^k, for 0 ≤ k ≤ GroessteZehnerpotenz (exact up to 10^27).
inline constexpr int GroessteZehnerpotenz = 4931; // floor(16383 × log10(2))
Erweitert ZehnHoch(int k);

namespace intern {

constexpr int Bitlaenge(U128 v)
{
    const auto oben = static_cast<std::uint64_t>(v >> 64);
    if (oben != 0)
        return 128 - std::countl_zero(oben);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(v));
}

constexpr Erweitert Null(bool negativ)
{
    return Erweitert::AusBits(negativ, 0, 0);
}

constexpr Erweitert Unendlich(bool negativ)
{
    return Erweitert::AusBits(negativ, Erweitert::FeldUnendlich, Erweitert::IntegerBit);
}

// The x87's default NaN for an invalid operation ("real indefinite").
constexpr Erweitert UngueltigNan()
{
    return Erweitert::AusBits(true, Erweitert::FeldUnendlich, 0xC000000000000000u);
}

// The NaN result of an operation with at least one NaN operand, made quiet: the only NaN; of a
// signalling and a quiet one the quiet one; of two alike the one with the larger significand.
constexpr Erweitert NanErgebnis(Erweitert a, Erweitert b)
{
    constexpr std::uint64_t LeiseBit = std::uint64_t { 1 } << 62;
    Erweitert r = b;
    if (!b.IstNan()) {
        r = a;
    } else if (a.IstNan()) {
        const bool aLeise = (a.Signifikand & LeiseBit) != 0;
        const bool bLeise = (b.Signifikand & LeiseBit) != 0;
        if (aLeise != bLeise ? aLeise : a.Signifikand >= b.Signifikand)
            r = a;
    }
    r.Signifikand |= LeiseBit;
    return r;
}

// v × 2^e, where `rest` says that something non-zero lies below v's last bit, rounded to the 80-bit
// format. With `rest` set v must have at least 65 bits, so that the bit worth half the last kept one
// is among v's own bits.
constexpr Erweitert Runden(bool negativ, U128 v, bool rest, int e)
{
    if (v == 0)
        return Null(negativ);
    int laenge = Bitlaenge(v);
    // Two bits beyond the 64 kept ones and the rest as one sticky bit decide the rounding alike.
    if (laenge > 66) {
        const int weg = laenge - 66;
        rest = rest || (v & ((U128 { 1 } << weg) - 1)) != 0;
        v >>= weg;
        e += weg;
        laenge = 66;
    }
    const int oben = e + laenge - 1; // exponent of the leading bit
    if (oben > Erweitert::Bias)
        return Unendlich(negativ);
    int letzter = std::max(oben - 63, Erweitert::KleinsterExponent); // exponent of the last kept bit
    const int weg = letzter - e;
    std::uint64_t m = 0;
    if (weg <= 0) {
        m = static_cast<std::uint64_t>(v << -weg);
    } else if (weg <= 66) {
        const U128 behalten = v >> weg;
        const U128 unten = v & ((U128 { 1 } << weg) - 1);
        const U128 halb = U128 { 1 } << (weg - 1);
        const bool auf = unten > halb || (unten == halb && (rest || (behalten & 1) != 0));
        const U128 gerundet = behalten + (auf ? 1 : 0);
        if (gerundet >> 64 != 0) {
            m = Erweitert::IntegerBit;
            ++letzter;
        } else {
            m = static_cast<std::uint64_t>(gerundet);
        }
    }
    // Beyond 66 dropped bits the value lies below half the last kept bit: m stays 0.
    if (m == 0)
        return Null(negativ);
    if ((m & Erweitert::IntegerBit) == 0)
        return Erweitert::AusBits(negativ, 0, m);
    const int feld = letzter - Erweitert::KleinsterExponent + 1;
    if (feld >= Erweitert::FeldUnendlich)
        return Unendlich(negativ);
    return Erweitert::AusBits(negativ, static_cast<std::uint16_t>(feld), m);
}

// A normal result: the significand m cut off from an exact value, and whether the cut-off part was
// more than or exactly half of m's last bit. The rounding may carry into the next binade, and from
// the largest one into infinity.
constexpr Erweitert RundenNormal(bool negativ, std::uint64_t m, bool ueberHalb, bool genauHalb, int feld)
{
    if (ueberHalb || (genauHalb && (m & 1) != 0)) {
        ++m;
        if (m == 0) {
            m = Erweitert::IntegerBit;
            ++feld;
        }
    }
    return Erweitert::AusBits(negativ, static_cast<std::uint16_t>(feld), m);
}

// A finite non-zero value as M × 2^E with the top bit of M set.
struct Normiert {
    std::uint64_t M = 0;
    int E = 0;
};

constexpr Normiert Normieren(Erweitert x)
{
    const int verschiebung = std::countl_zero(x.Signifikand);
    const int feld = x.Exponentfeld == 0 ? 1 : x.Exponentfeld;
    return { x.Signifikand << verschiebung, feld + Erweitert::KleinsterExponent - 1 - verschiebung };
}

} // namespace intern

constexpr Erweitert::Erweitert(double wert)
{
    const auto bits = std::bit_cast<std::uint64_t>(wert);
    constexpr std::uint64_t Bruchmaske = (std::uint64_t { 1 } << 52) - 1;
    const auto feld = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t bruch = bits & Bruchmaske;
    Negativ = (bits >> 63) != 0;
    if (feld == 0x7FF) {
        Exponentfeld = FeldUnendlich;
        Signifikand = IntegerBit | (bruch << 11);
        if (bruch != 0)
            Signifikand |= std::uint64_t { 1 } << 62;
    } else if (feld != 0) {
        Exponentfeld = static_cast<std::uint16_t>(feld - 1023 + Bias);
        Signifikand = IntegerBit | (bruch << 11);
    } else if (bruch != 0) {
        // A subnormal double, bruch × 2^-1074, is a normal 80-bit number.
        const int verschiebung = std::countl_zero(bruch);
        Signifikand = bruch << verschiebung;
        Exponentfeld = static_cast<std::uint16_t>(-1074 - verschiebung + 63 + Bias);
    }
}

template <std::integral T> constexpr Erweitert::Erweitert(T ganz)
{
    if (ganz == 0)
        return;
    std::uint64_t betrag = static_cast<std::uint64_t>(ganz);
    if constexpr (std::is_signed_v<T>) {
        if (ganz < 0) {
            Negativ = true;
            betrag = 0 - betrag;
        }
    }
    const int verschiebung = std::countl_zero(betrag);
    Signifikand = betrag << verschiebung;
    Exponentfeld = static_cast<std::uint16_t>(63 - verschiebung + Bias);
}

constexpr std::uint64_t Erweitert::GanzzahlGerundet() const
{
    if (IstNull() || Exponentfeld < Bias - 1)
        return 0; // below one half
    const int nachkomma = 63 - (Exponentfeld - Bias); // significand bits below the units place
    if (nachkomma <= 0)
        return Signifikand;
    const intern::U128 v = Signifikand;
    const intern::U128 behalten = v >> nachkomma;
    const intern::U128 unten = v & ((intern::U128 { 1 } << nachkomma) - 1);
    const intern::U128 halb = intern::U128 { 1 } << (nachkomma - 1);
    const bool auf = unten > halb || (unten == halb && (behalten & 1) != 0);
    return static_cast<std::uint64_t>(behalten) + (auf ? 1 : 0);
}

constexpr Erweitert operator*(Erweitert a, Erweitert b)
{
    if (a.IstNan() || b.IstNan())
        return intern::NanErgebnis(a, b);
    const bool negativ = a.Negativ != b.Negativ;
    if (a.IstUnendlich() || b.IstUnendlich())
        return a.IstNull() || b.IstNull() ? intern::UngueltigNan() : intern::Unendlich(negativ);
    if (a.IstNull() || b.IstNull())
        return intern::Null(negativ);
    if (a.Exponentfeld != 0 && b.Exponentfeld != 0) {
        // Both normal: the exact product has its top bit at 127 or 126 and is rounded right here
        // unless the result leaves the normal range.
        const intern::U128 p = intern::U128 { a.Signifikand } * b.Signifikand;
        const bool oben = (p >> 127) != 0;
        const int feld = a.Exponentfeld + b.Exponentfeld - Erweitert::Bias + (oben ? 1 : 0);
        if (feld >= 1 && feld < Erweitert::FeldUnendlich) {
            const auto m = static_cast<std::uint64_t>(p >> (oben ? 64 : 63));
            const std::uint64_t unten = static_cast<std::uint64_t>(p) << (oben ? 0 : 1); // the cut-off bits
            return intern::RundenNormal(negativ, m, unten > Erweitert::IntegerBit,
                unten == Erweitert::IntegerBit, feld);
        }
    }
    // The exact 128-bit product; subnormal operands need no normalising first.
    const int ea = (a.Exponentfeld == 0 ? 1 : a.Exponentfeld) + Erweitert::KleinsterExponent - 1;
    const int eb = (b.Exponentfeld == 0 ? 1 : b.Exponentfeld) + Erweitert::KleinsterExponent - 1;
    return intern::Runden(negativ, intern::U128 { a.Signifikand } * b.Signifikand, false, ea + eb);
}

constexpr Erweitert operator/(Erweitert a, Erweitert b)
{
    using intern::U128;
    if (a.IstNan() || b.IstNan())
        return intern::NanErgebnis(a, b);
    const bool negativ = a.Negativ != b.Negativ;
    if (a.IstUnendlich())
        return b.IstUnendlich() ? intern::UngueltigNan() : intern::Unendlich(negativ);
    if (b.IstUnendlich())
        return intern::Null(negativ);
    if (b.IstNull())
        return a.IstNull() ? intern::UngueltigNan() : intern::Unendlich(negativ);
    if (a.IstNull())
        return intern::Null(negativ);
    if (a.Exponentfeld != 0 && b.Exponentfeld != 0) {
        // Both normal: with x·2^63 or x·2^64 as the dividend, whichever keeps the quotient below
        // 2^64, the quotient has exactly 64 bits, and the remainder against the divisor's half
        // decides the rounding, unless the result leaves the normal range.
        const bool gross = a.Signifikand >= b.Signifikand;
        const int feld = a.Exponentfeld - b.Exponentfeld + Erweitert::Bias - (gross ? 0 : 1);
        if (feld >= 1 && feld < Erweitert::FeldUnendlich) {
            const U128 zaehler = U128 { a.Signifikand } << (gross ? 63 : 64);
            const U128 q = zaehler / b.Signifikand;
            const auto r = static_cast<std::uint64_t>(zaehler - q * b.Signifikand);
            const std::uint64_t bisDivisor = b.Signifikand - r;
            return intern::RundenNormal(negativ, static_cast<std::uint64_t>(q), r > bisDivisor, r == bisDivisor, feld);
        }
    }
    const intern::Normiert x = intern::Normieren(a);
    const intern::Normiert y = intern::Normieren(b);
    // (x.M × 2^64) / y.M lies between 2^63 and 2^65: 64 or 65 quotient bits. Two more come from the
    // remainder by comparison, and what remains after them is the sticky bit.
    const U128 zaehler = U128 { x.M } << 64;
    const U128 q = zaehler / y.M;
    U128 r = zaehler - q * y.M;
    U128 v = q;
    for (int i = 0; i < 2; ++i) {
        r <<= 1;
        v <<= 1;
        if (r >= y.M) {
            r -= y.M;
            v |= 1;
        }
    }
    return intern::Runden(negativ, v, r != 0, x.E - y.E - 64 - 2);
}

constexpr bool operator<(Erweitert a, Erweitert b)
{
    if (a.IstNan() || b.IstNan() || (a.IstNull() && b.IstNull()))
        return false;
    if (a.Negativ != b.Negativ)
        return a.Negativ;
    // Same sign: for valid encodings the magnitudes are ordered as exponent field, then significand.
    const bool betragKleiner
        = a.Exponentfeld != b.Exponentfeld ? a.Exponentfeld < b.Exponentfeld : a.Signifikand < b.Signifikand;
    const bool betragGleich = a.Exponentfeld == b.Exponentfeld && a.Signifikand == b.Signifikand;
    return a.Negativ ? !betragKleiner && !betragGleich : betragKleiner;
}

namespace intern {

// 10^0 to 10^27 are exact: 10^k = 5^k × 2^k and 5^27 < 2^64.
inline constexpr int GroessteExakteZehnerpotenz = 27;
inline constexpr std::array<Erweitert, GroessteExakteZehnerpotenz + 1> ExakteZehnerpotenzen = [] {
    std::array<Erweitert, GroessteExakteZehnerpotenz + 1> t {};
    std::uint64_t fuenfHochK = 1;
    for (int k = 0; k <= GroessteExakteZehnerpotenz; ++k) {
        t[static_cast<std::size_t>(k)] = Runden(false, fuenfHochK, false, k);
        fuenfHochK *= 5;
    }
    return t;
}();

Erweitert GrosseZehnerpotenz(int k);

} // namespace intern

inline Erweitert ZehnHoch(int k)
{
    if (k <= intern::GroessteExakteZehnerpotenz)
        return intern::ExakteZehnerpotenzen[static_cast<std::size_t>(k)];
    return intern::GrosseZehnerpotenz(k);
}

} // namespace pegel
