#include "output/Festkomma.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pegel {

namespace {

// q × 10^17 rounded to 80 bits, then to the nearest integer, ties to even. The product is below
// 1.6 × 10^18 < 2^61, where the second rounding is what adding and subtracting 2^63 would give.
std::uint64_t Ziffernzahl(Erweitert q)
{
    return (q * ZehnHoch(17)).GanzzahlGerundet();
}

constexpr std::uint64_t ZehnHoch18 = 1000000000000000000u;

// Writes n with exactly `laenge` digits, leading zeros included, two digits at a time.
void ZiffernSchreiben(std::uint64_t n, char *ziel, int laenge)
{
    static constexpr char Paare[] = "00010203040506070809"
                                    "10111213141516171819"
                                    "20212223242526272829"
                                    "30313233343536373839"
                                    "40414243444546474849"
                                    "50515253545556575859"
                                    "60616263646566676869"
                                    "70717273747576777879"
                                    "80818283848586878889"
                                    "90919293949596979899";
    int i = laenge;
    while (i >= 2) {
        const auto paar = static_cast<std::size_t>(n % 100) * 2;
        n /= 100;
        i -= 2;
        ziel[i] = Paare[paar];
        ziel[i + 1] = Paare[paar + 1];
    }
    if (i == 1)
        ziel[0] = static_cast<char>('0' + n % 10);
}

// Adds one to the last of `anzahl` digits, carrying to the left. Returns true when the carry
// runs out of the first digit (all digits were 9 and are now 0).
bool Aufrunden(char *ziffern, int anzahl)
{
    for (int i = anzahl - 1; i >= 0; --i) {
        if (ziffern[i] != '9') {
            ++ziffern[i];
            return false;
        }
        ziffern[i] = '0';
    }
    return true;
}

std::string Rechtsbuendig(std::string_view text, int breite)
{
    const auto laenge = static_cast<int>(text.size());
    std::string s(static_cast<std::size_t>(std::max(breite, laenge)), ' ');
    std::memcpy(s.data() + s.size() - text.size(), text.data(), text.size());
    return s;
}

// "d.ddd…E+dddd" for magnitudes whose scaling exponent e exceeds 35. The 18 digits after an
// extra leading "1" (or all 18 when there is none) are rounded to n digits, and the first n digits
// of the whole string are shown: with an extra "1" the last rounded digit is not shown.
std::string Exponentform(bool negativ, const char *ziffern18, bool fuehrendeEins, int e, int breite)
{
    const int n = std::clamp(breite - 8, 2, 18);
    std::array<char, 19> ganz {};
    ganz[0] = '1';
    char *teil = ganz.data() + 1;
    std::memcpy(teil, ziffern18, 18);
    bool eins = fuehrendeEins;
    if (n < 18 && teil[n] >= '5' && Aufrunden(teil, n))
        eins = true;
    const char *gezeigt = eins ? ganz.data() : teil;
    const int exponent = eins ? e + 1 : e;

    std::array<char, 32> text {};
    int p = 0;
    text[p++] = negativ ? '-' : ' ';
    text[p++] = gezeigt[0];
    text[p++] = '.';
    for (int i = 1; i < n; ++i)
        text[p++] = gezeigt[i];
    text[p++] = 'E';
    text[p++] = exponent < 0 ? '-' : '+';
    ZiffernSchreiben(static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent), text.data() + p, 4);
    p += 4;
    return Rechtsbuendig(std::string_view(text.data(), static_cast<std::size_t>(p)), breite);
}

} // namespace

std::string Festkomma(Erweitert wert, int breite, int dezimalen)
{
    if (wert.IstNan())
        return Rechtsbuendig("Nan", breite);
    const bool negativ = wert.Negativ;
    if (wert.IstUnendlich())
        return Rechtsbuendig(negativ ? "-Inf" : "+Inf", breite);
    dezimalen = std::max(dezimalen, 0);

    // Scaling to 1 ≤ q < 16 by powers of ten chosen from the binary exponent; each division is
    // rounded to 80 bits, and those roundings decide the digits of large values.
    Erweitert q = wert.Betrag();
    int e = 0;
    if (!(q < ZehnHoch(1))) {
        for (;;) {
            const int k = (q.BinaerExponent() * 1233) >> 12; // floor(u × 0.301025390625), u ≥ 3
            if (k == 0)
                break;
            q = q / ZehnHoch(k);
            e += k;
        }
    }

    // The 18-digit string, or 19 digits starting with "1" when q × 10^17 reached 10^18. One spare
    // place in front takes a carry.
    const std::uint64_t n = Ziffernzahl(q);
    const bool fuehrendeEins = n >= ZehnHoch18;
    const int laenge = fuehrendeEins ? 19 : 18;
    std::array<char, 20> puffer {};
    char *ziffern = puffer.data() + 1;
    ZiffernSchreiben(n, ziffern, laenge);

    if (e > 35)
        return Exponentform(negativ, fuehrendeEins ? ziffern + 1 : ziffern, fuehrendeEins, e, breite);

    // Rounding on the digit string, half away from zero: only the first dropped digit counts.
    int ganzzahlig = e + 1 + (fuehrendeEins ? 1 : 0);
    const int behalten = ganzzahlig + dezimalen;
    int vorhanden = laenge;
    if (behalten < laenge) {
        vorhanden = behalten;
        if (ziffern[behalten] >= '5' && Aufrunden(ziffern, behalten)) {
            --ziffern;
            *ziffern = '1';
            ++ganzzahlig;
            ++vorhanden;
        }
    }

    // "-", the integer digits, "." and the decimals, right-aligned; digits beyond the string are 0.
    const int textlaenge = (negativ ? 1 : 0) + ganzzahlig + (dezimalen > 0 ? 1 + dezimalen : 0);
    std::string s(static_cast<std::size_t>(std::max(breite, textlaenge)), ' ');
    char *p = s.data() + s.size() - static_cast<std::size_t>(textlaenge);
    if (negativ)
        *p++ = '-';
    for (int i = 0; i < ganzzahlig; ++i)
        *p++ = i < vorhanden ? ziffern[i] : '0';
    if (dezimalen > 0) {
        *p++ = '.';
        for (int i = ganzzahlig; i < ganzzahlig + dezimalen; ++i)
            *p++ = i < vorhanden ? ziffern[i] : '0';
    }
    return s;
}

std::string Festkomma(long double wert, int breite, int dezimalen)
{
    return Festkomma(Erweitert(wert), breite, dezimalen);
}

} // namespace pegel
