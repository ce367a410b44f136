// Loaded with LD_PRELOAD, this makes a program see a machine with 64 CPUs: the affinity mask and
// the C library's processor counts, which Qt and the program read. It lets a 2-core machine run
// the window as it starts on a large server, with as many helper threads as it would start there.
#include <sched.h>
#include <sys/sysinfo.h>

#include <cstring>

namespace {
constexpr int Prozessoren = 64;
}

extern "C" {

int sched_getaffinity(pid_t, size_t groesse, cpu_set_t *menge)
{
    std::memset(menge, 0, groesse);
    for (int i = 0; i < Prozessoren && static_cast<size_t>(i) < groesse * 8; ++i)
        CPU_SET_S(i, groesse, menge);
    return 0;
}

int get_nprocs() { return Prozessoren; }
int get_nprocs_conf() { return Prozessoren; }

} // extern "C"
