#include "ui/Main.h"
#include "output/Ausgabedatei.h"
#include "ui/Schriften.h"

#include "Symbolbild.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

namespace {

constexpr const char *KeinBildschirm
    = "Der Pegelrechner braucht einen Bildschirm, aber es ist keiner erreichbar (DISPLAY bzw. WAYLAND_DISPLAY). "
      "Ohne Bildschirm starten mit: xvfb-run -a pegelrechner\n";

// Qt's notes while the application starts. Without a screen that answers (none named, or a DISPLAY
// or WAYLAND_DISPLAY that leads nowhere) Qt ends the start with a fatal English message advising to
// reinstall; the program says it in German instead and ends with 1. Notes of a start that succeeds
// are printed as Qt would print them.
QList<QString> Startnotizen;

void StartNachricht(QtMsgType art, const QMessageLogContext &ort, const QString &text)
{
    if (art == QtFatalMsg) {
        std::fputs(KeinBildschirm, stderr);
        std::_Exit(1);
    }
    Startnotizen.append(qFormatLogMessage(art, ort, text));
}

} // namespace

int main(int argc, char **argv)
{
    pegel::SchreibsignaleIgnorieren();

    // The program reads no command line: Qt gets the program's name only.
    int qtArgc = argc > 0 ? 1 : 0;
    char *qtArgv[] = { argc > 0 ? argv[0] : nullptr, nullptr };
    // The font configuration is read meanwhile, on the second core; the window's first font needs it.
    std::thread schriften(pegel::SchriftkonfigurationLaden);
    qInstallMessageHandler(StartNachricht);
    QApplication anwendung(qtArgc, qtArgv);
    qInstallMessageHandler(nullptr);
    for (const QString &notiz : std::as_const(Startnotizen))
        std::fprintf(stderr, "%s\n", qPrintable(notiz));
    Startnotizen.clear();
    QApplication::setWindowIcon(QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(SymbolPixel), SymbolGroesse,
        SymbolGroesse, QImage::Format_ARGB32_Premultiplied)));
    schriften.join();

    pegel::TForm1 form1;
    form1.Zeigen();
    anwendung.exec();
    return 0;
}
