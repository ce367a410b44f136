#pragma once

#include "form/Formular.h"

#include <memory>
#include <string>

namespace pegel::test {

// A complete calculation as the window makes it: the start-up, the three entries, "Berechnen".
inline std::shared_ptr<const Rechnung> Gerechnet(
    int trinkdauer = 120, int menge = 100, int gewicht = 70, bool weiblich = false)
{
    Formular form;
    form.FormCreate();
    if (weiblich)
        form.OptionKlicken(Option::TRBweiblich);
    form.EingabeSetzen(Eingabe::Edit1, std::to_string(trinkdauer));
    form.EingabeSetzen(Eingabe::Edit2, std::to_string(menge));
    form.EingabeSetzen(Eingabe::Edit3, std::to_string(gewicht));
    form.BerechnenClick();
    return form.LetzteRechnung();
}

} // namespace pegel::test
