#pragma once

#include "werkstatt/Abendlauf.h"

#include <string>
#include <string_view>
#include <vector>

namespace pegel {

// The workshop's readouts and table as the window shows them and the command line prints them.
namespace Werkstatttexte {
inline constexpr std::string_view Maximum = "max. Blutalkoholkonzentration";
inline constexpr std::string_view Unter05 = "unter 0,5 ‰ ab";
inline constexpr std::string_view Fahrtuechtigkeit = "Fahrtüchtigkeit (unter 0,29 ‰) ab";
inline constexpr std::string_view Ernuechterung = "Ernüchterung (unter 0,005 ‰) ab";
// A limit that the course has not passed when it ends at 48 hours.
inline constexpr std::string_view NichtErreicht = "nicht innerhalb von 48 Stunden";
// A limit that the course never reaches, before the limit: "nie über 0,5 ‰".
inline constexpr std::string_view NieUeber = "nie über ";
inline constexpr std::string_view TabelleUhrzeit = "Uhrzeit";
inline constexpr std::string_view TabelleMagen = "Magen in g";
inline constexpr std::string_view TabelleBlut = "Blut in g";
inline constexpr std::string_view TabellePromille = "‰";
} // namespace Werkstatttexte

// A value with two decimals and a decimal comma, rounded as the main window rounds its readouts:
// "1,29".
std::string Zweistellig(double wert);

struct Abendtexte {
    std::string Maximum; // "22:04"
    std::string MaximumPromille; // "1,29 ‰"
    std::string Unter05;
    std::string Fahrtuechtigkeit;
    std::string Ernuechterung;
};

Abendtexte AbendtexteBilden(const Abendwerte &w);

// One limit's readout ("0,5", "0,29", "0,005" as `grenze`): "23:00", "nie über 0,29 ‰", "nicht innerhalb
// von 48 Stunden", or when the course rose above it again "23:00 (zuvor ab 15:13 darunter, dazwischen
// wieder darüber: 20:48–23:00)".
std::string GrenzzeitText(const Grenzzeit &g, std::string_view grenze);
// "nie über 0,5 ‰"
std::string NieUeberText(std::string_view grenze);

// The table: one row every 6 minutes from the first drink's start to the end of the course.
struct Abendzeile {
    std::int32_t Probe; // sample number
    std::string Uhrzeit; // "20:06"
    std::string Magen; // g, "12,34"
    std::string Blut; // g
    std::string Promille;
};

std::vector<Abendzeile> AbendtabelleBilden(const Abendverlauf &v);

} // namespace pegel
