#pragma once

#include <string_view>

namespace pegel {

// The fixed captions of the results and of the programmer corner, named after their controls. The
// window's layout places them; pegelrechner-cli prints them beside the same values.
namespace Festtext {
inline constexpr std::string_view Ergebnisse = "Ergebnisse";
inline constexpr std::string_view Label7 = "Trinkende :";
inline constexpr std::string_view Label8 = "max. Blutalkohol-";
inline constexpr std::string_view Label9 = "konzentration :";
inline constexpr std::string_view Label10 = "Fahrtüchtigkeit :";
inline constexpr std::string_view Label11 = "Ernüchterung :";
inline constexpr std::string_view Label12 = "Zeit :";
inline constexpr std::string_view Label13 = "Blutalkohol-";
inline constexpr std::string_view Label14 = "konzentation :";
inline constexpr std::string_view LP029 = "0,29";
inline constexpr std::string_view LPNuechtern = "0,00";
inline constexpr std::string_view Label22 = "Zusätzliche Informationen für den Programmirer:";
inline constexpr std::string_view Label23 = "my   in g/h:";
inline constexpr std::string_view Label24 = "Flüssigkeitshaushaltsfaktor :";
inline constexpr std::string_view Label25 = "Resorbtionsdefizit  in % :";
inline constexpr std::string_view Label26 = "Dateiname :";
} // namespace Festtext

} // namespace pegel
