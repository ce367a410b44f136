/*
 * Turns a file on disk into UTF-8 text in memory, or into a German reason for the failure. The
 * path runs one way: the file is opened, its kind and size are judged through the open descriptor,
 * it is read in blocks up to the bound, and it is converted as a whole if it begins with a UTF-16
 * byte order mark. A failure after opening is collected as a text first, so that the descriptor is
 * closed in one place and the caller's string ends up empty.
 */
#include "werkstatt/Textdatei.h"

#include "output/Ausgabedatei.h"
#include "werkstatt/Eingabe.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pegel {

namespace {

// Megabytes with one decimal, rounded up, so that a file just above the bound does not read as the
// bound itself: "4,1", "4096".
std::string Megabytes(std::uint64_t bytes)
{
    constexpr std::uint64_t mb = 1u << 20;
    // Whole megabytes and the remainder are scaled apart, so the size itself is not multiplied by
    // ten. Adding mb - 1 rounds up: 4 MB and one byte give 40 + (10 + 1048575) / 1048576 = 41
    // tenths, shown as "4,1".
    const std::uint64_t zehntel = bytes / mb * 10 + ((bytes % mb) * 10 + mb - 1) / mb;
    std::string s = std::to_string(zehntel / 10);
    if (zehntel % 10 != 0)
        s += "," + std::to_string(zehntel % 10);
    return s;
}

void Utf8Anhaengen(std::string &s, std::uint32_t zeichen)
{
    if (zeichen < 0x80) {
        s += static_cast<char>(zeichen);
    } else if (zeichen < 0x800) {
        s += static_cast<char>(0xC0 | (zeichen >> 6));
        s += static_cast<char>(0x80 | (zeichen & 0x3F));
    } else if (zeichen < 0x10000) {
        s += static_cast<char>(0xE0 | (zeichen >> 12));
        s += static_cast<char>(0x80 | ((zeichen >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (zeichen & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (zeichen >> 18));
        s += static_cast<char>(0x80 | ((zeichen >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((zeichen >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (zeichen & 0x3F));
    }
}

} // namespace

std::string ZuGrossText(std::uint64_t bytes)
{
    return "Die Datei ist zu groß (" + Megabytes(bytes) + " MB; höchstens " + Megabytes(Grenzen::DateiBytes) + " MB)";
}

std::string Utf16AlsUtf8(std::string_view bytes, bool grossEndian)
{
    constexpr std::uint32_t ersatz = 0xFFFD;
    std::string s;
    // One unit becomes at most three bytes of UTF-8; a surrogate pair needs four for its two
    // units.
    s.reserve(bytes.size() / 2 * 3);
    const auto einheit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<std::uint32_t>(grossEndian ? a << 8 | b : b << 8 | a);
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t e = einheit(i);
        // The size test makes sure that a whole second unit follows. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = U+1F600. If the second unit is no low surrogate it is not
        // consumed: the first becomes U+FFFD and the second is read on its own in the next round.
        if (e >= 0xD800 && e < 0xDC00 && i + 3 < bytes.size()) {
            const std::uint32_t zweite = einheit(i + 2);
            if (zweite >= 0xDC00 && zweite < 0xE000) {
                Utf8Anhaengen(s, 0x10000 + ((e - 0xD800) << 10) + (zweite - 0xDC00));
                i += 2;
                continue;
            }
        }
        Utf8Anhaengen(s, e >= 0xD800 && e < 0xE000 ? ersatz : e);
    }
    if (i < bytes.size())
        Utf8Anhaengen(s, ersatz);
    return s;
}

std::string TextdateiLesen(const std::string &datei, std::string &inhalt)
{
    inhalt.clear();
    // Without waiting: a FIFO's name must not block the program until someone writes to it.
    const int fd = ::open(datei.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return GrundText(errno);
    std::string grund;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        grund = GrundText(errno);
    } else if (S_ISDIR(st.st_mode)) {
        grund = GrundText(EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
        grund = GrundText(ENXIO);
    } else if (static_cast<std::uint64_t>(st.st_size) > Grenzen::DateiBytes) {
        grund = ZuGrossText(static_cast<std::uint64_t>(st.st_size));
    } else {
        // One byte beyond the bound tells a file that has grown since from one that ends at it.
        inhalt.reserve(static_cast<std::size_t>(st.st_size));
        char puffer[65536];
        while (inhalt.size() <= Grenzen::DateiBytes) {
            const std::size_t rest = Grenzen::DateiBytes + 1 - inhalt.size();
            const ssize_t n = ::read(fd, puffer, rest < sizeof puffer ? rest : sizeof puffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                grund = GrundText(errno);
            if (n <= 0)
                break;
            inhalt.append(puffer, static_cast<std::size_t>(n));
        }
        if (grund.empty() && inhalt.size() > Grenzen::DateiBytes) {
            // The size is asked for again so that the message names what the file has grown to; if
            // that yields nothing larger, the bytes read so far are named.
            const bool gemessen = ::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > inhalt.size();
            grund = ZuGrossText(gemessen ? static_cast<std::uint64_t>(st.st_size) : inhalt.size());
        }
    }
    ::close(fd);
    if (!grund.empty()) {
        inhalt.clear();
        inhalt.shrink_to_fit();
        return grund;
    }
    const std::string_view text = inhalt;
    // `text` looks into `inhalt`, which works because the converted string is complete before it
    // is assigned. The two bytes of the mark are cut off.
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
        inhalt = Utf16AlsUtf8(text.substr(2), text.starts_with("\xFE\xFF"));
    return {};
}

} // namespace pegel
