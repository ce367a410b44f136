#pragma once

#include "model/Auswertung.h"
#include "model/Modellzustand.h"
#include "output/Ergebnistexte.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pegel {

// One complete calculation as the chart shows it: copies of the three series, the readouts and
// their texts, the inputs and the model settings it was computed with. Made only when "Berechnen"
// ran to its end; a later calculation does not change it.
struct Rechnung {
    std::uint64_t Nummer = 0; // 1 for the first complete calculation of a form, counting up
    Verlauf Magen {}; // g
    Verlauf Blut {}; // g
    Verlauf Promille {}; // promille
    Auswertung Werte;
    Ergebnistexte Texte; // of LTEnde, LPEnde, LTmax, LPmax, LT029, LT000
    std::int32_t Trinkdauer = 0; // min
    std::int32_t Alkoholmenge = 0; // g
    std::int32_t Gewicht = 0; // kg
    std::int32_t Resorbtionsdefizit = 0; // percent
    bool Maennlich = true;
    bool MyGewichtsabhaengig = false;
    double Fluessigkeitsfaktor = 0;
    double My = 0; // g/min
    std::string DatenDateiName;
    // How the legend names it: the data file's name without ".DAT" and how the elimination rate is
    // set, "GWTR-70-100-120-10-m · my gewichtsabhängig", so that two calculations with the same
    // inputs under different presets stay apart.
    std::string Name;
    // What the picture is titled: "Blutalkoholverlauf: 70 kg, männlich, 100 g Alkohol in 120 Min., …".
    std::string Titel;
};

// Takes the record and the readouts of a calculation that has just run to its end.
void RechnungFesthalten(
    Rechnung &r, std::uint64_t nummer, const Modellzustand &z, const Auswertung &a, const Ergebnistexte &texte);

// The four readouts as marks on the course, in the order of the result rows: end of drinking,
// maximum, fitness to drive, sober. A mark sits at the readout's minute and concentration (for the
// two limits, on the limit's line) and is labelled with the row's caption and the readouts' own
// texts. A readout without a sample has no mark; `Grund` then says why, with the text the window
// shows in its place.
enum class Markenart { Trinkende, Maximum, Fahrtuechtigkeit, Ernuechterung };
inline constexpr int AnzahlMarken = 4;

struct Marke {
    Markenart Art;
    bool Vorhanden = false;
    double Minute = 0; // of the readout
    double Promille = 0;
    std::string Text; // UTF-8: "Trinkende 2 : 00 · 0.99 ‰"
    std::string Grund; // UTF-8, only without a mark
};

std::array<Marke, AnzahlMarken> Marken(const Rechnung &r);

// The captions of the reference lines: the two limits of the readouts and the two legal limits.
struct Bezugslinie {
    double Promille;
    std::string_view Text; // UTF-8, with a decimal comma
    bool Gesetzlich; // a legal limit rather than one of the readouts
};
inline constexpr std::array<Bezugslinie, 4> Bezugslinien { {
    { 0.29, "0,29 ‰ Fahrtüchtigkeit", false },
    { 0.005, "0,005 ‰ Ernüchterung", false },
    { 0.5, "0,5 ‰ Grenzwert", true },
    { 1.1, "1,1 ‰ absolute Fahruntüchtigkeit", true },
} };

// Reading the course at one sample, formatted as the table formats its cells, without the blanks
// in front: the time in hours with its minute ("2.02 h, Minute 121.0"), and the three values.
std::string AbleseZeit(int probe);
struct Ablesung {
    std::string Promille;
    std::string Magen;
    std::string Blut;
};
Ablesung Ablesen(const Rechnung &r, int probe);

// The sample nearest to a time in minutes, within 0 to 9000.
int ProbeBei(double minute);

} // namespace pegel
