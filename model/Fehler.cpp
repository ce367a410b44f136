#include "model/Fehler.h"

namespace pegel {

Fehler KeinIntegerwert(std::string_view text)
{
    std::string s;
    s.reserve(text.size() + Texte::KeinIntegerwertVor.size() + Texte::KeinIntegerwertNach.size());
    s.append(Texte::KeinIntegerwertVor).append(text).append(Texte::KeinIntegerwertNach);
    return Fehler(std::move(s));
}

std::string MeldungsText(std::string_view fehlertext)
{
    std::string s(fehlertext);
    if (!s.empty() && static_cast<unsigned char>(s.back()) > static_cast<unsigned char>('.'))
        s.push_back('.');
    return s;
}

} // namespace pegel
