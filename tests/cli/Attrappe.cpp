// Stands in for the drawing module where a library it needs gives up while it is loaded, as the
// GL dispatcher does when the address space is full: an English note, then abort().
#include <cstdio>
#include <cstdlib>

__attribute__((constructor)) static void BeimLadenAbbrechen()
{
    std::fputs("Could not allocate dispatch index array\n", stderr);
    std::abort();
}
