// GanzzahlAusText against a reference that reads the text by its accepted forms, one after the
// other, with the standard library's number parser. Any difference in value, in acceptance or in
// the failure text (which quotes a long text shortened in the middle) aborts.

#include "model/Fehler.h"
#include "model/GanzzahlAusText.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool NurZiffern(std::string_view s, std::string_view erlaubt)
{
    return !s.empty() && s.find_first_not_of(erlaubt) == std::string_view::npos;
}

std::string_view OhneFuehrendeNullen(std::string_view s)
{
    const auto erste = s.find_first_not_of('0');
    return erste == std::string_view::npos ? std::string_view("0") : s.substr(erste);
}

std::optional<std::int32_t> Referenz(std::string_view text)
{
    const auto anfang = text.find_first_not_of(' ');
    if (anfang == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = text.substr(anfang);

    for (const std::string_view praefix : { "0x", "0X", "$", "x", "X" }) {
        if (!rest.starts_with(praefix))
            continue;
        const std::string_view ziffern = rest.substr(praefix.size());
        if (!NurZiffern(ziffern, "0123456789abcdefABCDEF"))
            return std::nullopt;
        const std::string_view wesentlich = OhneFuehrendeNullen(ziffern);
        if (wesentlich.size() > 8)
            return std::nullopt;
        std::uint32_t bits = 0;
        std::from_chars(wesentlich.data(), wesentlich.data() + wesentlich.size(), bits, 16);
        return static_cast<std::int32_t>(bits);
    }

    bool negativ = false;
    std::string_view ziffern = rest;
    if (rest.front() == '+' || rest.front() == '-') {
        negativ = rest.front() == '-';
        ziffern.remove_prefix(1);
    }
    if (!NurZiffern(ziffern, "0123456789"))
        return std::nullopt;
    const std::string_view wesentlich = OhneFuehrendeNullen(ziffern);
    if (wesentlich.size() > 10)
        return std::nullopt;
    std::int64_t betrag = 0;
    std::from_chars(wesentlich.data(), wesentlich.data() + wesentlich.size(), betrag);
    const std::int64_t wert = negativ ? -betrag : betrag;
    if (wert < INT32_MIN || wert > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(wert);
}

// The text as the failure quotes it: split into characters (a byte that does not continue a UTF-8
// sequence starts one), more than 41 of them shortened to the first and last 20 with "…" between.
std::string Zitat(std::string_view text)
{
    std::vector<std::string_view> zeichen;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (zeichen.empty() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            zeichen.push_back(text.substr(i, 1));
        else
            zeichen.back() = std::string_view(zeichen.back().data(), zeichen.back().size() + 1);
    }
    if (zeichen.size() <= 41)
        return std::string(text);
    std::string zitat;
    for (std::size_t i = 0; i < 20; ++i)
        zitat += zeichen[i];
    zitat += "…";
    for (std::size_t i = zeichen.size() - 20; i < zeichen.size(); ++i)
        zitat += zeichen[i];
    return zitat;
}

[[noreturn]] void Abweichung(std::string_view text, const char *was)
{
    std::fprintf(stderr, "GanzzahlAusText mismatch (%s) for %zu bytes: '%.*s'\n", was, text.size(),
        static_cast<int>(text.size()), text.data());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::optional<std::int32_t> ist;
    std::string meldung;
    try {
        ist = pegel::GanzzahlAusText(text);
    } catch (const pegel::Fehler &f) {
        meldung = f.what();
    }
    const std::optional<std::int32_t> soll = Referenz(text);
    if (ist.has_value() != soll.has_value())
        Abweichung(text, ist ? "accepted" : "refused");
    if (ist && *ist != *soll)
        Abweichung(text, "value");
    if (!ist) {
        // what() is a C string: compare up to a NUL byte the text may hold.
        const std::string erwartet = "'" + Zitat(text) + "' ist kein gültiger Integerwert";
        if (std::strcmp(meldung.c_str(), erwartet.c_str()) != 0)
            Abweichung(text, "failure text");
    }
    return 0;
}
