// Builds the shared kernel as Buendel8, with vector size 16.
#define PEGEL_BREITE 8
#define PEGEL_VEKTOR 16
#define PEGEL_KERN Buendel8
#include "werkstatt/Buendelkern.inc"
