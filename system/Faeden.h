#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace pegel {

// The most threads that PEGEL_THREADS may ask for.
inline constexpr unsigned HoechsteFadenzahl = 256;

// How many threads a parallel computation uses: PEGEL_THREADS when it holds a valid number,
// otherwise the CPUs this process may run on (its affinity mask, so that taskset and a container's
// CPU set count, not the machine's cores), at least 1. Under an address space limit (ulimit -v) no
// more than a quarter of the room left goes to the threads, each with its stack and `bytesJeFaden`
// of buffers: the work needs the same memory on 2 cores as on 64.
unsigned Fadenzahl(std::size_t bytesJeFaden = 0);

// Empty when PEGEL_THREADS is unset or a whole number from 1 to HoechsteFadenzahl; otherwise the
// German line that refuses it. The programs check it once at their start.
std::string FadenzahlPruefen();

// The C library's allocator gives each new thread an arena of its own, with 64 MB of address space
// reserved for it. Under an address space limit (ulimit -v) these reservations, not the memory
// used, decide whether a program with many threads starts at all: one arena for all threads keeps
// the need the same on 2 or 64 cores. Called once, first thing in main.
void SpeicherArenenBegrenzen();

// A helper thread with a small stack (the C library's default reserves the whole stack limit, 8 MB
// of address space). Starting may fail when the system has no thread left: Laeuft() is then false,
// and the caller does the work with the threads it has. The destructor waits for the thread.
class Faden {
public:
    explicit Faden(std::function<void()> arbeit);
    ~Faden();
    Faden(const Faden &) = delete;
    Faden &operator=(const Faden &) = delete;

    bool Laeuft() const { return Gestartet; }

    struct Zustand;

private:
    std::unique_ptr<Zustand> Daten;
    bool Gestartet = false;
};

} // namespace pegel
