#include "model/Fehler.h"

namespace pegel {

namespace {

// How much of a long entry text a message quotes at each end: 41 characters of the widest digits
// take about half the width of a small screen.
constexpr std::size_t ZitatJeSeite = 20;

// Whether a character starts at byte i: at the first byte, and at every byte that does not
// continue a UTF-8 sequence (10xxxxxx).
bool ZeichenAnfang(std::string_view text, std::size_t i)
{
    return i == 0 || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
}

} // namespace

Fehler KeinIntegerwert(std::string_view text)
{
    const std::string zitat = MitteGekuerzt(text, ZitatJeSeite);
    std::string s;
    s.reserve(zitat.size() + Texte::KeinIntegerwertVor.size() + Texte::KeinIntegerwertNach.size());
    s.append(Texte::KeinIntegerwertVor).append(zitat).append(Texte::KeinIntegerwertNach);
    return Fehler(std::move(s));
}

std::string MitteGekuerzt(std::string_view text, std::size_t zeichenJeSeite)
{
    // Cutting only where a character starts keeps every valid character whole.
    std::size_t zeichen = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        zeichen += ZeichenAnfang(text, i) ? 1 : 0;
    if (zeichen <= 2 * zeichenJeSeite + 1)
        return std::string(text);
    std::size_t kopfEnde = 0;
    for (std::size_t gezaehlt = 0; kopfEnde < text.size(); ++kopfEnde)
        if (ZeichenAnfang(text, kopfEnde) && gezaehlt++ == zeichenJeSeite)
            break;
    std::size_t schwanzAnfang = text.size();
    for (std::size_t gezaehlt = 0; gezaehlt < zeichenJeSeite;)
        if (ZeichenAnfang(text, --schwanzAnfang))
            ++gezaehlt;
    std::string s;
    s.reserve(kopfEnde + 3 + text.size() - schwanzAnfang);
    s.append(text.substr(0, kopfEnde)).append("…").append(text.substr(schwanzAnfang));
    return s;
}

std::string MeldungsText(std::string_view fehlertext)
{
    std::string s(fehlertext);
    if (!s.empty() && static_cast<unsigned char>(s.back()) > static_cast<unsigned char>('.'))
        s.push_back('.');
    return s;
}

} // namespace pegel
