// Builds the shared kernel as Buendel16Avx2, sixteen lanes wide.
#define PEGEL_BREITE 16
#define PEGEL_VEKTOR 32
#define PEGEL_KERN Buendel16Avx2
#include "werkstatt/Buendelkern.inc"
