#include "system/Terminal.h"

#ifndef __EMSCRIPTEN__
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#endif

namespace pegel {

namespace {

#ifndef __EMSCRIPTEN__

// The locale's character set, or an empty text where UTF-8 stays. Read from the environment
// without changing the program's own locale, which must stay "C" for every number it writes.
std::string Zeichensatz()
{
    const locale_t umgebung = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (!umgebung)
        return {};
    std::string satz = ::nl_langinfo_l(CODESET, umgebung);
    ::freelocale(umgebung);
    if (satz == "UTF-8" || satz == "utf8" || satz == "ANSI_X3.4-1968" || satz.empty())
        return {};
    return satz;
}

#endif

} // namespace

std::string FuerTerminal(std::string_view utf8)
{
#ifdef __EMSCRIPTEN__
    return std::string(utf8);
#else
    static const std::string satz = Zeichensatz();
    if (satz.empty())
        return std::string(utf8);
    const iconv_t wandler = ::iconv_open((satz + "//TRANSLIT").c_str(), "UTF-8");
    if (wandler == reinterpret_cast<iconv_t>(-1))
        return std::string(utf8);
    std::string ergebnis;
    std::string ein(utf8);
    char *einZeiger = ein.data();
    std::size_t einRest = ein.size();
    char puffer[256];
    while (einRest > 0) {
        char *ausZeiger = puffer;
        std::size_t ausRest = sizeof puffer;
        const std::size_t n = ::iconv(wandler, &einZeiger, &einRest, &ausZeiger, &ausRest);
        ergebnis.append(puffer, static_cast<std::size_t>(ausZeiger - puffer));
        if (n == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // A byte that is no UTF-8 (a file name as given) or a sign without replacement.
            ergebnis += '?';
            ++einZeiger;
            --einRest;
        }
    }
    char *ausZeiger = puffer;
    std::size_t ausRest = sizeof puffer;
    ::iconv(wandler, nullptr, nullptr, &ausZeiger, &ausRest);
    ergebnis.append(puffer, static_cast<std::size_t>(ausZeiger - puffer));
    ::iconv_close(wandler);
    return ergebnis;
#endif
}

void TerminalZeile(std::FILE *ziel, std::string_view utf8)
{
    // A control character from a file or a name (a NUL, a CR, an escape sequence) would move the
    // cursor or change the terminal; it is shown as U+FFFD. Line feeds are the message's own.
    std::string text(utf8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
            text.replace(i, 1, "\uFFFD");
            i += 2;
        }
    }
    const std::string zeile = FuerTerminal(text) + "\n";
    std::fwrite(zeile.data(), 1, zeile.size(), ziel);
}

} // namespace pegel
