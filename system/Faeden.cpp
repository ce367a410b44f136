/*
 * Decides how many threads a computation may use and runs work on helper threads with small
 * stacks. The count starts from the environment variable or the permitted processors and is then
 * lowered to fit the address space left. The startup check shares its parser with that count, so
 * both accept the same values. In a build without threads a Faden never starts, and its caller has
 * to do the work.
 */
#include "system/Faeden.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

#if !defined(__EMSCRIPTEN__)
#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace pegel {

namespace {

constexpr const char *Variable = "PEGEL_THREADS";

// The band's lanes, Qt's painting helpers and the readers need a few dozen KB; 1 MB leaves room for
// the sanitizers' larger frames.
constexpr std::size_t Stapelgroesse = std::size_t { 1 } << 20;

// The address space still to be had under ulimit -v, in bytes; 0 when there is no such limit (or it
// cannot be read).
std::uint64_t FreierAdressraum()
{
#if defined(__EMSCRIPTEN__)
    return 0;
#else
    rlimit grenze {};
    if (::getrlimit(RLIMIT_AS, &grenze) != 0 || grenze.rlim_cur == RLIM_INFINITY)
        return 0;
    std::uint64_t seiten = 0;
    if (std::FILE *f = std::fopen("/proc/self/statm", "r")) {
        unsigned long long gesamt = 0;
        // The first field of statm is the total program size in pages, hence the multiplication by
        // the page size below.
        if (std::fscanf(f, "%llu", &gesamt) == 1)
            seiten = gesamt;
        std::fclose(f);
    }
    const std::uint64_t belegt = seiten * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    // With the limit used up this gives 1, not 0, because the caller takes 0 as no limit.
    return grenze.rlim_cur > belegt ? grenze.rlim_cur - belegt : 1;
#endif
}

// The value of PEGEL_THREADS when it is a valid count, 0 when it is unset or invalid.
unsigned GesetzteFadenzahl(bool &ungueltig)
{
    ungueltig = false;
    const char *text = std::getenv(Variable);
    if (!text)
        return 0;
    const std::string_view wert(text);
    unsigned zahl = 0;
    const auto [ende, fehler] = std::from_chars(wert.data(), wert.data() + wert.size(), zahl);
    // The end pointer must reach the end of the text, so "8x" is refused although from_chars reads
    // an 8 from it.
    if (wert.empty() || fehler != std::errc {} || ende != wert.data() + wert.size() || zahl < 1
        || zahl > HoechsteFadenzahl) {
        ungueltig = true;
        return 0;
    }
    return zahl;
}

unsigned ErlaubteProzessoren()
{
#if defined(__EMSCRIPTEN__)
    return 1;
#else
    cpu_set_t menge;
    CPU_ZERO(&menge);
    if (::sched_getaffinity(0, sizeof menge, &menge) == 0) {
        const int anzahl = CPU_COUNT(&menge);
        if (anzahl > 0)
            return static_cast<unsigned>(anzahl);
    }
    // hardware_concurrency may return 0 when the number is unknown, so 1 is the floor.
    return std::max(1u, std::thread::hardware_concurrency());
#endif
}

} // namespace

unsigned Fadenzahl(std::size_t bytesJeFaden)
{
    bool ungueltig = false;
    unsigned anzahl = GesetzteFadenzahl(ungueltig);
    if (!anzahl)
        anzahl = std::min(ErlaubteProzessoren(), HoechsteFadenzahl);
    if (const std::uint64_t frei = FreierAdressraum()) {
        const std::uint64_t jeFaden = Stapelgroesse + bytesJeFaden;
        // With 40 MiB free and no buffers, 40 / 4 / 1 gives at most 10 threads. The limit also
        // lowers a number set by the user. The clamp needs anzahl to be at least 1, which both
        // sources above ensure.
        anzahl = static_cast<unsigned>(std::clamp<std::uint64_t>(frei / 4 / jeFaden, 1, anzahl));
    }
    return anzahl;
}

std::string FadenzahlPruefen()
{
    bool ungueltig = false;
    GesetzteFadenzahl(ungueltig);
    if (!ungueltig)
        return {};
    // getenv cannot return null here, since ungueltig is set only for a variable that exists.
    std::string wert = std::getenv(Variable);
    if (wert.size() > 40)
        wert = wert.substr(0, 40) + "…";
    return std::string(Variable) + "=„" + wert + "“ ist keine gültige Anzahl von Threads: erwartet wird eine ganze Zahl von 1 bis "
        + std::to_string(HoechsteFadenzahl) + ".";
}

void SpeicherArenenBegrenzen()
{
#if !defined(__EMSCRIPTEN__) && defined(M_ARENA_MAX)
    ::mallopt(M_ARENA_MAX, 1);
#endif
}

struct Faden::Zustand {
    std::function<void()> Arbeit;
#if !defined(__EMSCRIPTEN__)
    pthread_t Kennung {};
#endif
};

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)

// The work is dropped without being run, and Laeuft() stays false.
Faden::Faden(std::function<void()>) { }
Faden::~Faden() = default;

#else

namespace {

void *Ausfuehren(void *zustand)
{
    static_cast<Faden::Zustand *>(zustand)->Arbeit();
    return nullptr;
}

} // namespace

Faden::Faden(std::function<void()> arbeit)
    : Daten(std::make_unique<Zustand>())
{
    Daten->Arbeit = std::move(arbeit);
    pthread_attr_t eigenschaften;
    if (::pthread_attr_init(&eigenschaften) != 0)
        return;
    ::pthread_attr_setstacksize(&eigenschaften, Stapelgroesse);
    // The new thread gets a pointer to the heap state, so Arbeit has to be stored before this
    // call.
    Gestartet = ::pthread_create(&Daten->Kennung, &eigenschaften, Ausfuehren, Daten.get()) == 0;
    ::pthread_attr_destroy(&eigenschaften);
}

Faden::~Faden()
{
    // The join comes before Daten is released, because members are destroyed only after this body;
    // the thread may use its state until then.
    if (Gestartet)
        ::pthread_join(Daten->Kennung, nullptr);
}

#endif

} // namespace pegel
