#pragma once

// What the command-line program hands to the drawing module pegelrechner-plot, which it loads
// only when a plot is asked for. Plain C types, so the program itself needs no Qt.

extern "C" {

inline constexpr int PegelPlotVersion = 1;

struct PegelPlotAuftrag {
    int Version; // PegelPlotVersion of the caller
    const char *Datei; // UTF-8 path of the picture
    int Svg; // 1: SVG, 0: PNG
    int Breite; // pixels
    int Hoehe; // pixels
    const double *Promille; // the samples, sample i belongs to minute i / 10
    int AnzahlWerte;
    const char *Titel; // UTF-8
    int HatEnde; // 0 when the end of drinking lies outside the computed span
    double EndeStunden; // h
    double EndePromille; // promille
    const char *EndeText; // UTF-8 caption of the marker
    double MaxStunden; // h
    double MaxPromille; // promille
    const char *MaxText; // UTF-8 caption of the marker
};

// Draws the picture. Returns 0 on success; otherwise writes a German message (UTF-8, terminated)
// into fehler and returns another value.
using PegelPlotFunktion = int (*)(const PegelPlotAuftrag *auftrag, char *fehler, unsigned long fehlerGroesse);

inline constexpr const char *PegelPlotEinstieg = "PegelPlotZeichnen";
}
