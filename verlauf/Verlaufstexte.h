#pragma once

#include "form/Rechnung.h"

#include <array>
#include <string>
#include <string_view>

namespace pegel {

// What the chart says about one calculation. Every number it shows has a decimal comma, the
// window's own texts included ("0.99" in the window, "0,99" in the chart).

// How the legend names a course: the data file's name without ".DAT" and how the elimination rate
// is set, "GWTR-70-100-120-10-m · my gewichtsabhängig", so that two calculations with the same
// inputs under different presets stay apart.
std::string Kurvenname(const Rechnung &r);
// What the picture is titled: "Blutalkoholverlauf: 70 kg, männlich, 100 g Alkohol in 120 Min., …".
std::string Bildtitel(const Rechnung &r);

// The four readouts as marks on the course, in the order of the result rows: end of drinking,
// maximum, fitness to drive, sober. A mark sits on the course at the readout's minute and is
// labelled with the row's caption and the readout's texts. A readout without a sample, and a limit
// the course never reaches, has no mark; `Grund` then says why, with the text the window shows.
enum class Markenart { Trinkende, Maximum, Fahrtuechtigkeit, Ernuechterung };
inline constexpr int AnzahlMarken = 4;

struct Marke {
    Markenart Art;
    bool Vorhanden = false;
    int Minute = 0; // of the readout
    double Promille = 0; // of the course at that minute
    std::string Text; // UTF-8: "Trinkende 2 : 00 · 0,99 ‰"
    std::string Grund; // UTF-8, only without a mark
};

std::array<Marke, AnzahlMarken> Marken(const Rechnung &r);

// The reference lines with their captions: the two limits of the readouts and the two legal limits.
struct Bezugslinie {
    double Promille;
    std::string_view Text; // UTF-8
    bool Gesetzlich; // a legal limit rather than one of the readouts
};
inline constexpr std::array<Bezugslinie, 4> Bezugslinien { {
    { 0.005, "0,005 ‰ Ernüchterung", false },
    { 0.29, "0,29 ‰ Fahrtüchtigkeit", false },
    { 0.5, "0,5 ‰ Grenzwert", true },
    { 1.1, "1,1 ‰ absolute Fahruntüchtigkeit", true },
} };

// Reading the course at one sample, as the table formats its cells but with a decimal comma and
// without the blanks in front: the time in hours with its minute ("2,02 h, Minute 121,0"), and the
// three values.
std::string AbleseZeit(int probe);
struct Ablesung {
    std::string Promille;
    std::string Magen;
    std::string Blut;
};
Ablesung Ablesen(const Rechnung &r, int probe);

// The sample nearest to a time in minutes, within 0 to 9000.
int ProbeBei(double minute);

// A number's text with a decimal comma: every point between two digits becomes a comma.
std::string Dezimalkomma(std::string text);

} // namespace pegel
