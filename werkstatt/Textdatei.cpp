#include "werkstatt/Textdatei.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pegel {

int TextdateiLesen(const std::string &datei, std::string &inhalt)
{
    inhalt.clear();
    // Without waiting: a FIFO's name must not block the program until someone writes to it.
    const int fd = ::open(datei.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int fehler = 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        fehler = errno;
    } else if (S_ISDIR(st.st_mode)) {
        fehler = EISDIR;
    } else if (!S_ISREG(st.st_mode)) {
        fehler = ENXIO;
    } else {
        char puffer[65536];
        while (true) {
            const ssize_t n = ::read(fd, puffer, sizeof puffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                fehler = errno;
            if (n <= 0)
                break;
            inhalt.append(puffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return fehler;
}

} // namespace pegel
