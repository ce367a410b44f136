// Slow storage for the writer's tests, loaded with LD_PRELOAD: every write() to a regular file
// waits LANGSAM_US microseconds (default 300000) and then writes at most 4096 bytes, as a USB stick
// or a network share may. It changes no result, it only leaves time for a race or a signal.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

extern "C" ssize_t write(int fd, const void *daten, size_t anzahl)
{
    using Schreiben = ssize_t (*)(int, const void *, size_t);
    static const auto echt = reinterpret_cast<Schreiben>(::dlsym(RTLD_NEXT, "write"));
    struct stat status = {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        const char *warten = std::getenv("LANGSAM_US");
        ::usleep(warten != nullptr ? static_cast<useconds_t>(std::atoi(warten)) : 300000);
        if (anzahl > 4096)
            anzahl = 4096;
    }
    return echt(fd, daten, anzahl);
}
