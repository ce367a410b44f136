/*
 * Builds the name and the text of the result data file and passes both on to be written. The name
 * depends only on the model inputs, so equal inputs give the same name. The whole text is
 * assembled in memory before the write begins.
 */
#include "output/DatenDatei.h"

#include "output/Ergebnistexte.h"

#include <charconv>

namespace pegel {

namespace {

void ZahlAnhaengen(std::string &s, std::int32_t zahl)
{
    // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room.
    char text[12];
    const auto ende = std::to_chars(text, text + sizeof text, zahl).ptr;
    s.append(text, ende);
}

bool NurLeerzeichen(const std::string &name)
{
    return !name.empty() && name.find_first_not_of(' ') == std::string::npos;
}

} // namespace

std::string DatenDateiNameBilden(const Modellzustand &z)
{
    std::string name = "GWTR-";
    ZahlAnhaengen(name, z.Gewicht);
    name += '-';
    ZahlAnhaengen(name, z.Alkoholmenge);
    name += '-';
    ZahlAnhaengen(name, z.Trinkdauer);
    name += '-';
    ZahlAnhaengen(name, z.Resorbtionsdefizit);
    name += z.Maennlich ? "-m" : "-w";
    name += ".DAT";
    return name;
}

std::string DatenDateiInhalt(const Verlauf &magen, const Verlauf &blut, const Verlauf &promille)
{
    std::string inhalt;
    // A line takes 6 + 3 × 10 characters plus CR LF, 38 bytes at the normal cell widths.
    inhalt.reserve((AnzahlZeilen + 1) * 38);
    for (int zeile = 0; zeile <= AnzahlZeilen; ++zeile) {
        // Row 150 reads sample 9000, so each Verlauf must reach that index.
        const auto i = static_cast<std::size_t>(zeile * SchritteJeZeile);
        inhalt += ZeitZelle(zeile);
        inhalt += WertZelle(magen[i]);
        inhalt += WertZelle(blut[i]);
        inhalt += WertZelle(promille[i]);
        inhalt += "\r\n";
    }
    return inhalt;
}

bool DatenDateiSchreiben(const std::string &name, const Verlauf &magen, const Verlauf &blut, const Verlauf &promille)
{
    // Linux would accept a name of blanks, but such a name never gives a data file.
    if (NurLeerzeichen(name))
        return false;
    return static_cast<bool>(AusgabedateiSchreiben(name, DatenDateiInhalt(magen, blut, promille)));
}

} // namespace pegel
