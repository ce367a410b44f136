// The scenario file's reader on any bytes: it never crashes and either refuses with a message or
// gives a scenario whose saved text reads back to the same scenario and saves to the same bytes.
// And the workshop's number reader against a reference: the C library's strtod on the same text
// with "." as the separator, for the texts that the grammar accepts and that are not ambiguous.

#include "werkstatt/Eingabe.h"
#include "werkstatt/Szenariodatei.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Abbrechen(const char *was, std::string_view eingabe)
{
    std::fprintf(stderr, "%s bei: %.*s\n", was, static_cast<int>(eingabe.size()), eingabe.data());
    std::abort();
}

// Plain digits with at most one "," or "." and at least one digit, blanks or tabs around; the value
// as strtod reads it in the C locale. Empty for any other text.
std::optional<double> Referenz(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    std::string punkt;
    int trenner = 0;
    int ziffern = 0;
    int gueltige = 0;
    int nachkomma = 0;
    int nachkommaOhneEndnullen = 0;
    int gueltigeOhneEndnullen = 0;
    for (char c : text) {
        if (c == ',' || c == '.') {
            ++trenner;
            punkt.push_back('.');
        } else if (c >= '0' && c <= '9') {
            ++ziffern;
            if (gueltige > 0 || c != '0')
                ++gueltige;
            if (trenner > 0)
                ++nachkomma;
            // Zeros at the end of the fraction count neither as decimals nor as significant digits.
            if (trenner == 0 || c != '0') {
                nachkommaOhneEndnullen = nachkomma;
                gueltigeOhneEndnullen = gueltige;
            }
            punkt.push_back(c);
        } else {
            return std::nullopt;
        }
    }
    if (trenner > 1 || ziffern == 0 || gueltigeOhneEndnullen > 15 || nachkommaOhneEndnullen > 22)
        return std::nullopt;
    // "1.000": 1 to 3 digits without a leading zero, a dot and exactly 3 digits could group thousands,
    // and with no upper bound both readings are allowed.
    const std::size_t punktStelle = text.find('.');
    if (punktStelle != std::string_view::npos && punktStelle >= 1 && punktStelle <= 3 && text.front() != '0'
        && text.size() == punktStelle + 4)
        return std::nullopt;
    return std::strtod(punkt.c_str(), nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view eingabe(reinterpret_cast<const char *>(data), size);

    const pegel::Szenariolesung l = pegel::SzenarioAusText(eingabe);
    if (l.Wert.has_value() == !l.Meldung.empty())
        Abbrechen("Szenario und Meldung zugleich oder keins von beiden", eingabe);
    if (l.Wert) {
        const std::string text = pegel::SzenarioText(*l.Wert);
        const pegel::Szenariolesung wieder = pegel::SzenarioAusText(text);
        if (!wieder.Wert)
            Abbrechen("gespeicherter Text nicht wieder lesbar", eingabe);
        if (pegel::SzenarioText(*wieder.Wert) != text)
            Abbrechen("gespeicherter Text nicht beständig", eingabe);
    }

    // Short texts only: the reference limits the digits the same way, but a long text says little more.
    if (size <= 40) {
        constexpr pegel::Feldregel alles { "Zahl", 0, false, 1e300 };
        const pegel::Gelesen<double> g = pegel::ZahlLesen(alles, eingabe);
        const std::optional<double> r = Referenz(eingabe);
        // The reference takes a leading "-" for no number; the reader refuses it with its own reason.
        if (g.Wert.has_value() != r.has_value())
            Abbrechen("Zahl angenommen oder abgelehnt anders als die Referenz", eingabe);
        if (g.Wert && std::bit_cast<std::uint64_t>(*g.Wert) != std::bit_cast<std::uint64_t>(*r))
            Abbrechen("Zahl anders gerundet als strtod", eingabe);
    }
    return 0;
}
