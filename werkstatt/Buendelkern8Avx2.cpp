// Builds the shared kernel as Buendel8Avx2, with vector size 32.
#define PEGEL_BREITE 8
#define PEGEL_VEKTOR 32
#define PEGEL_KERN Buendel8Avx2
#include "werkstatt/Buendelkern.inc"
