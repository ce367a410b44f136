#include "output/Festkomma.h"
#include "tests/model/ErweitertPruefung.h"
#include "tests/output/FestkommaReferenz.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <random>
#include <string>

namespace pegel {
namespace {

using referenz::Bits80;

// Counts the values where Festkomma and the integer reference disagree and records the first few.
class Abgleich {
public:
    void Pruefen(const Bits80 &bits, int breite, int dezimalen)
    {
        const std::string ist
            = Festkomma(Erweitert::AusBits(bits.Negativ, bits.Exponentfeld, bits.Signifikand), breite, dezimalen);
        const std::string soll = referenz::Festkomma(bits, breite, dezimalen);
        if (ist == soll)
            return;
        if (++Abweichungen <= 10) {
            char kopf[96];
            std::snprintf(kopf, sizeof kopf,
                "%c exp 0x%04X sig 0x%016" PRIX64 " width %d decimals %d: ", bits.Negativ ? '-' : '+',
                bits.Exponentfeld, bits.Signifikand, breite, dezimalen);
            Bericht += kopf + ist + " != " + soll + "\n";
        }
    }
    void Pruefen(Erweitert wert, int breite, int dezimalen)
    {
        Pruefen(Bits80 { wert.Negativ, wert.Exponentfeld, wert.Signifikand }, breite, dezimalen);
    }

    long Abweichungen = 0;
    std::string Bericht;
};

constexpr std::uint16_t ExponentEins = 0x3FFF; // exponent field of 1.0

// The next 80-bit value of a positive normal x toward zero or away from it.
Erweitert Naechster(Erweitert x, bool aufwaerts)
{
    if (aufwaerts && x.Signifikand == ~std::uint64_t { 0 })
        return Erweitert::AusBits(false, static_cast<std::uint16_t>(x.Exponentfeld + 1), Erweitert::IntegerBit);
    if (!aufwaerts && x.Signifikand == Erweitert::IntegerBit)
        return Erweitert::AusBits(false, static_cast<std::uint16_t>(x.Exponentfeld - 1), ~std::uint64_t { 0 });
    return Erweitert::AusBits(false, x.Exponentfeld, aufwaerts ? x.Signifikand + 1 : x.Signifikand - 1);
}

// Random valid 80-bit patterns: half of them over every exponent (subnormals, the exponent form up to
// the largest value, infinities and NaNs), half in the fixed form up to 2^120 and down to 2^-70,
// where rounding of the digit string decides the text. Widths and decimal counts vary; every
// fourth value uses the program's own (6 or 10, 2 decimals).
TEST(FestkommaKreuzprobe, ZufallswerteUeberAlleExponenten)
{
    std::mt19937_64 zufall(20240917);
    std::uniform_int_distribution<int> alleExponenten(0, 0x7FFF);
    std::uniform_int_distribution<int> festform(ExponentEins - 70, ExponentEins + 119);
    std::uniform_int_distribution<int> breiten(0, 30);
    std::uniform_int_distribution<int> dezimalen(0, 20);
    Abgleich abgleich;
    for (long i = 0; i < test::AnzahlZufallswerte; ++i) {
        Bits80 b;
        b.Negativ = (zufall() & 1) != 0;
        b.Exponentfeld = static_cast<std::uint16_t>(i % 2 == 0 ? alleExponenten(zufall) : festform(zufall));
        b.Signifikand = zufall();
        // Short significands make exact ties and carries common.
        if (i % 3 == 0)
            b.Signifikand &= ~std::uint64_t { 0 } << (zufall() % 64);
        b = referenz::Gueltig(b);
        if (i % 4 == 0)
            abgleich.Pruefen(b, i % 8 == 0 ? 6 : 10, 2);
        else
            abgleich.Pruefen(b, breiten(zufall), dezimalen(zufall));
    }
    EXPECT_EQ(abgleich.Abweichungen, 0) << abgleich.Bericht;
}

// The doubles nearest to every x.xx5 from 0.005 to 99.995, the 80-bit values nearest to them and one
// 80-bit step to either side: ties and near-ties of the program's own texts.
TEST(FestkommaKreuzprobe, HalbeHundertstelZwischenNullUndHundert)
{
    Abgleich abgleich;
    for (int i = 0; i < 10000; ++i) {
        const double naechsterDouble = (10.0 * i + 5.0) / 1000.0;
        const Erweitert naechster80 = Erweitert(10 * i + 5) / Erweitert(1000);
        for (const Erweitert w :
            { Erweitert(naechsterDouble), naechster80, Naechster(naechster80, false), Naechster(naechster80, true) }) {
            abgleich.Pruefen(w, 6, 2);
            abgleich.Pruefen(-w, 10, 2);
        }
    }
    EXPECT_EQ(abgleich.Abweichungen, 0) << abgleich.Bericht;
}

// Both sides of 2^120, where the exponent form begins, and the largest finite value, at every width.
TEST(FestkommaKreuzprobe, ExponentformGrenzen)
{
    Abgleich abgleich;
    const Erweitert grenze = Erweitert::AusBits(false, ExponentEins + 120, Erweitert::IntegerBit);
    const Erweitert groesster = Erweitert::AusBits(false, 0x7FFE, ~std::uint64_t { 0 });
    for (int breite = 0; breite <= 30; ++breite) {
        for (const Erweitert w : { grenze, Naechster(grenze, false), Naechster(grenze, true), groesster,
                 Erweitert(9.99999999999999999e40L), Erweitert(1.25e38L) }) {
            abgleich.Pruefen(w, breite, 2);
            abgleich.Pruefen(-w, breite, 2);
        }
    }
    EXPECT_EQ(abgleich.Abweichungen, 0) << abgleich.Bericht;
}

} // namespace
} // namespace pegel
