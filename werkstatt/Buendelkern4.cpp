// Builds the shared kernel as Buendel4, four lanes wide.
#define PEGEL_BREITE 4
#define PEGEL_VEKTOR 16
#define PEGEL_KERN Buendel4
#include "werkstatt/Buendelkern.inc"
