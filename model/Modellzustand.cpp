/*
 * Loads the start-up defaults into a record; My is left out, since MyBestimmen derives it from
 * MyBasis.
 */
#include "model/Modellzustand.h"

namespace pegel {

void KonstantenSetzen(Modellzustand &z)
{
    z.Modellzeit = 0;
    z.Zeitschritt = Konstante::Zeitschritt;
    z.Resorbtionsrate = Konstante::Resorbtionsrate;
    z.Michaeliskonstante = Konstante::Michaeliskonstante;
    z.Bezugsgewicht = Konstante::Bezugsgewicht;
    z.MyBasis = Konstante::MyBasis;
    z.Maennlich = true;
    z.MyGewichtsabhaengig = true;
    // Has to agree with Maennlich, set to true above.
    z.Fluessigkeitsfaktor = Konstante::FaktorMaennlich;
    z.Resorbtionsdefizit = Konstante::Resorbtionsdefizit;
}

} // namespace pegel
