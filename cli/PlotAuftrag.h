#pragma once

// What the command-line program hands to the drawing module pegelrechner-plot, which it loads
// only when a PNG is asked for: the chart's scene, laid out by the program itself. The program and
// the module come from one build; the version guards against a module of another one.

extern "C" {

inline constexpr int PegelPlotVersion = 5;

// Takes bytes from the module, valid only during the call: the picture's file content, or a message.
typedef void (*PegelPlotAbgabe)(void *empfaenger, const char *bytes, unsigned long laenge);

struct PegelPlotAuftrag {
    int Version; // PegelPlotVersion of the caller
    const void *Szene; // the pegel::Szene to draw, only read
    int Breite; // pixels, for the message when there is no memory for the picture
    int Hoehe; // pixels
    void *Empfaenger; // handed back to Bild and Meldung
    PegelPlotAbgabe Bild; // receives the whole file content of the picture
    PegelPlotAbgabe Meldung; // receives why there is no picture: German, UTF-8, one line, no final "."
    PegelPlotAbgabe Abbruch; // as Meldung, when Qt itself cannot go on: it must not return
};

// Draws the PNG in memory; the module writes no file and prints nothing. Returns 0 after
// handing the picture to Bild; otherwise hands a message to Meldung and returns another value.
// When Qt gives up (it cannot start its offscreen platform, or QT_FATAL_WARNINGS makes a warning
// fatal), the message goes to Abbruch instead, which ends the program.
using PegelPlotFunktion = int (*)(const PegelPlotAuftrag *auftrag);

inline constexpr const char *PegelPlotEinstieg = "PegelPlotZeichnen";
}
