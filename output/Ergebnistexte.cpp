#include "output/Ergebnistexte.h"

#include "output/Festkomma.h"
#include "output/ZeitText.h"

namespace pegel {

Ergebnistexte ErgebnistexteBilden(const Auswertung &a)
{
    Ergebnistexte t;
    t.LTEnde = ZeitText(a.TEnde);
    t.LPEnde = a.PEnde ? Festkomma(*a.PEnde, 6, 2) : std::string(Texte::KeinWert);
    t.LTmax = ZeitText(a.Tmax);
    t.LPmax = Festkomma(a.Pmax, 6, 2);
    t.LT029 = a.T029 ? ZeitText(*a.T029) : std::string(Texte::NichtUnterschritten);
    t.LT000 = a.T000 ? ZeitText(*a.T000) : std::string(Texte::NichtUnterschritten);
    return t;
}

std::string Label1Text(double myGrammProMinute)
{
    // The product is formatted as it stands at 80 bits, not rounded back to a double first.
    return Festkomma(Erweitert(myGrammProMinute) * Erweitert(60), 6, 2);
}

std::string Label2Text(double fluessigkeitsfaktor)
{
    return Festkomma(fluessigkeitsfaktor, 6, 2);
}

std::string Label3Text(std::int32_t resorbtionsdefizit)
{
    // The product in 32-bit integers (wrapping, never undefined), the quotient at 80 bits.
    const auto produkt = static_cast<std::int32_t>(static_cast<std::uint32_t>(resorbtionsdefizit) * 10u);
    return Festkomma(Erweitert(produkt) / Erweitert(10), 6, 2);
}

std::string ZeitZelle(int zeile)
{
    return Festkomma(Erweitert(zeile) / Erweitert(10), 6, 2);
}

std::string WertZelle(double wert)
{
    return Festkomma(wert, 10, 2);
}

} // namespace pegel
