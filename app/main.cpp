#include "ui/Main.h"
#include "ui/Schriften.h"

#include "Symbolbild.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Without a screen Qt would abort with an English message of its own; say it here, in German.
bool BildschirmErreichbar()
{
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" }) {
        const char *wert = std::getenv(name);
        if (wert && *wert)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (!BildschirmErreichbar()) {
        std::fputs("Der Pegelrechner braucht einen Bildschirm, aber es ist keiner erreichbar (weder DISPLAY noch "
                   "WAYLAND_DISPLAY gesetzt). Ohne Bildschirm starten mit: xvfb-run -a pegelrechner\n",
            stderr);
        return 1;
    }

    // The program reads no command line: Qt gets the program's name only.
    int qtArgc = argc > 0 ? 1 : 0;
    char *qtArgv[] = { argc > 0 ? argv[0] : nullptr, nullptr };
    // The font configuration is read meanwhile, on the second core; the window's first font needs it.
    std::thread schriften(pegel::SchriftkonfigurationLaden);
    QApplication anwendung(qtArgc, qtArgv);
    QApplication::setWindowIcon(QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(SymbolPixel), SymbolGroesse,
        SymbolGroesse, QImage::Format_ARGB32_Premultiplied)));
    schriften.join();

    pegel::TForm1 form1;
    form1.Zeigen();
    anwendung.exec();
    return 0;
}
