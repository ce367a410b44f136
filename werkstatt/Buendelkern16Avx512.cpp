// Builds the shared kernel as Buendel16Avx512, with vector size 64.
#define PEGEL_BREITE 16
#define PEGEL_VEKTOR 64
#define PEGEL_KERN Buendel16Avx512
#include "werkstatt/Buendelkern.inc"
