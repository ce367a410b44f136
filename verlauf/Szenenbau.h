#pragma once

#include "verlauf/Szene.h"
#include "verlauf/Verlaufstexte.h"
#include "werkstatt/Streuungslauf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pegel {

// The pieces from which the chart's scenes are laid out: the chart window's course over 900 minutes
// and the workshop's evening use the same colours, pens, axes, captions and legend lines, so that
// both look alike and each rule lives once.

inline constexpr double Grenze = 1e300; // larger values are drawn at the edge
inline constexpr double LegendenZeile = 1.3; // lines of text
inline constexpr double Musterbreite = 28; // pixels of the line sample in front of a legend entry

inline constexpr Farbe Schwarz { 0, 0, 0, 255 };
inline constexpr Farbe Weiss { 255, 255, 255, 255 };
inline constexpr Farbe Hinweisgrau { 60, 60, 60, 255 };
// Opacity of a band's outer (5–95 %) and inner (25–75 %) area.
inline constexpr std::uint8_t BandAussen = 45;
inline constexpr std::uint8_t BandInnen = 90;

Farbe Rgb(std::uint32_t rgb, std::uint8_t alpha = 255);
// Colours of the courses, told apart also by people with a red-green weakness; red is left to the
// legal limits. The current course is opaque, the others a little transparent.
Farbe Kurvenfarbe(int farbe, bool aktuell);
// The current course's concentration is drawn thick; every other line one pixel wide, which a
// raster draws several times faster than a wider line.
Stift Kurvenstift(int farbe, bool aktuell);
Stift Linienstift(const Bezugslinie &l);

// The font size of a picture of that size, in pixels.
int Schriftpixel(double breite, double hoehe);

// 1, 2, 2.5 or 5 times a power of ten, at least spanne / anzahl.
double Schrittweite(double spanne, int anzahl);
int Nachkommastellen(double schritt);
// A number with `stellen` decimals and a decimal comma, never "-0".
std::string Zahl(double wert, int stellen);

// An axis with its ticks, each with its value and caption: the one list that the grid, the
// numbers and the margins use.
struct Achse {
    double Min = 0;
    double Max = 1;
    using Teilstrich = Szene::Teilstrich;
    std::vector<Teilstrich> Teilung;
};

// From `unten` to a little above `oben`, in round steps, about `anzahl` of them.
Achse AchseUeber(double unten, double oben, int anzahl = 6);

// The time axis of minutes from 0: whole hours where they are far enough apart, otherwise hours and
// minutes.
Achse Zeitachse(double von, double bis, double breite, double stundenabstand, double minutenabstand);

// The time axis of clock minutes from 00:00 of the first day, each tick a clock time as `uhrzeit`
// writes it (a later day marked): the roundest step from one minute to twelve hours whose ticks are
// at least `abstand` plus their widest caption apart.
using Uhrzeittext = std::string (*)(std::int32_t minuten);
Achse Uhrzeitachse(
    double von, double bis, double breite, double abstand, int pixel, const Textmass &mass, Uhrzeittext uhrzeit);

// Words of a text on lines no wider than `breite`; a single word wider than that stands alone.
std::vector<std::string> Umbrechen(const std::string &text, double breite, int pixel, const Textmass &mass);
// The text cut at the end with "…" so that it fits `breite`.
std::string Kuerzen(const std::string &text, double breite, int pixel, bool fett, const Textmass &mass);

// The points of a course of samples `von` to `bis` (with their x and y from `ort`): every sample, or
// on a raster for each column of pixels the first, the lowest, the highest and the last of its
// samples, in the order they come, so that the line covers the same pixels as through every sample.
template <class Ort> std::vector<Punkt> Kurvenpunkte(const double *werte, int von, int bis, Aufloesung art, Ort ort)
{
    std::vector<Punkt> punkte;
    if (art == Aufloesung::Voll) {
        punkte.reserve(static_cast<std::size_t>(bis - von + 1));
        for (int i = von; i <= bis; ++i)
            punkte.push_back(ort(i, werte[i]));
        return punkte;
    }
    int spalte = 0, erster = 0, tiefster = 0, hoechster = 0, letzter = 0;
    const auto abschliessen = [&] {
        const int folge[] = { erster, std::min(tiefster, hoechster), std::max(tiefster, hoechster), letzter };
        int voriger = -1;
        for (int i : folge)
            if (i != voriger) {
                punkte.push_back(ort(i, werte[i]));
                voriger = i;
            }
    };
    for (int i = von; i <= bis; ++i) {
        const int s = static_cast<int>(std::floor(ort(i, werte[i]).X));
        if (i == von || s != spalte) {
            if (i > von)
                abschliessen();
            spalte = s;
            erster = tiefster = hoechster = letzter = i;
            continue;
        }
        letzter = i;
        if (werte[i] < werte[tiefster])
            tiefster = i;
        if (werte[i] > werte[hoechster])
            hoechster = i;
    }
    abschliessen();
    return punkte;
}

// The scene being laid out with the steps both charts take: texts measured with one Textmass,
// captions that keep apart from each other (Szene::Beschriftungen).
class Szenenbau {
protected:
    explicit Szenenbau(const Textmass &mass)
        : Mass(mass)
    { }

    void Text(std::string text, double x, double grundlinie, Farbe ton, bool fett = false, int pixel = 0)
    {
        S.Elemente.push_back(Textzeile { std::move(text), { x, grundlinie }, pixel ? pixel : Pixel, fett, ton, false });
    }
    // A text centred in a rectangle one line high.
    void TextIn(const std::string &text, const Rechteck &ort, Farbe ton, bool fett = false, int pixel = 0);
    void Strecke(Punkt a, Punkt b, const Stift &stift);
    // A new element at the end of the drawing order, built in place.
    template <class T> T &Neu() { return std::get<T>(S.Elemente.emplace_back(std::in_place_type<T>)); }
    // Inside the plotting area and over no caption placed so far.
    bool Frei(const Rechteck &r) const;
    // Reads upwards, centred on the plotting area's height, its middle at x.
    void Senkrecht(double x, const std::string &text);

    // The title centred above the plotting area; a long one gets a smaller font, down to 9 pixels,
    // and is shortened only below that.
    void Titel();
    // The reference lines up to `oben` promille across the plotting area.
    void Bezugslinien(double oben);
    // Each caption sits just above its line, at the right end, the left end or in the middle,
    // wherever it covers neither a mark's caption nor another line's.
    void Linienbeschriftungen(double oben);
    // The legend's lines below its entries from y on, each as a caption of its own.
    void Hinweiszeilen(std::span<const std::string> zeilen, double y);
    // The band's outer area (5th to 95th percentile) and over it the inner one (25th to 75th), over its
    // minutes `von` to `bis`, in the course's colour: each one polygon along its upper edge and back
    // along its lower one.
    void Bandflaechen(const Streuungsergebnis &band, std::size_t von, std::size_t bis, int farbe);
    // The 95th percentile's course over the same minutes, dashed: the unfavourable case.
    void UngunstigerVerlauf(const Streuungsergebnis &band, std::size_t von, std::size_t bis, int farbe);

    const Textmass &Mass;
    Szene S;
    int Pixel = 12;
    double H = 14; // line height
};

} // namespace pegel
