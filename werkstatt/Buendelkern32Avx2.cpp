// Builds the shared kernel as Buendel32Avx2, thirty-two lanes wide.
#define PEGEL_BREITE 32
#define PEGEL_VEKTOR 32
#define PEGEL_KERN Buendel32Avx2
#include "werkstatt/Buendelkern.inc"
