#pragma once

// What the command-line program hands to the drawing module pegelrechner-plot, which it loads
// only when a plot is asked for. Plain C types, so the program itself needs no Qt.

extern "C" {

inline constexpr int PegelPlotVersion = 4;

// Takes bytes from the module, valid only during the call: the picture's file content, or a message.
typedef void (*PegelPlotAbgabe)(void *empfaenger, const char *bytes, unsigned long laenge);

// One readout as a mark on the course.
struct PegelPlotMarke {
    int Vorhanden; // 0 when the readout has no sample: no mark, Grund says why
    double Minute;
    double Promille;
    const char *Text; // UTF-8 caption of the mark
    const char *Grund; // UTF-8 line of the legend, without a mark
};

struct PegelPlotAuftrag {
    int Version; // PegelPlotVersion of the caller
    int Svg; // 1: SVG, 0: PNG
    int Breite; // pixels
    int Hoehe; // pixels
    const double *Promille; // the samples, sample i belongs to minute i / 10
    int AnzahlWerte;
    const char *Titel; // UTF-8
    const char *Name; // UTF-8, the course's name in the legend
    PegelPlotMarke Marken[4]; // end of drinking, maximum, fitness to drive, sober
    void *Empfaenger; // handed back to Bild and Meldung
    PegelPlotAbgabe Bild; // receives the whole file content of the picture
    PegelPlotAbgabe Meldung; // receives why there is no picture: German, UTF-8, one line, no final "."
    PegelPlotAbgabe Abbruch; // as Meldung, when Qt itself cannot go on: it must not return
};

// Draws the picture in memory; the module writes no file and prints nothing. Returns 0 after
// handing the picture to Bild; otherwise hands a message to Meldung and returns another value.
// When Qt gives up (it cannot start its offscreen platform, or QT_FATAL_WARNINGS makes a warning
// fatal), the message goes to Abbruch instead, which ends the program.
using PegelPlotFunktion = int (*)(const PegelPlotAuftrag *auftrag);

inline constexpr const char *PegelPlotEinstieg = "PegelPlotZeichnen";
}
