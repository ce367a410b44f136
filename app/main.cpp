#include "ui/Main.h"
#include "output/Ausgabedatei.h"
#include "system/Faeden.h"
#include "system/Terminal.h"
#include "ui/Qtabbruch.h"

#include "Symbolbild.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <exception>
#include <memory>
#include <new>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <system_error>
#include <utility>

namespace {

constexpr const char *KeinBildschirm
    = "Der Pegelrechner braucht einen Bildschirm, aber es ist keiner erreichbar (DISPLAY bzw. WAYLAND_DISPLAY). "
      "Ohne Bildschirm starten mit: xvfb-run -a pegelrechner";

constexpr const char *BildschirmWeg
    = "Die Verbindung zum Bildschirm ist abgebrochen (der X-Server ist beendet); der Pegelrechner endet.";

// The program's own line to the terminal, and its end with exit code 1.
[[noreturn]] void Beenden(const std::string &zeile)
{
    pegel::TerminalZeile(stderr, zeile);
    std::fflush(stderr);
    std::_Exit(1);
}

// A lack of resources that no handler of the program could turn into a message box: at start
// (no memory, no thread, no file) or in Qt's own code. One German line instead of the C++
// runtime's English "terminate called after throwing".
[[noreturn]] void UnbehandelterFehler()
{
    std::string grund = "ein unerwarteter Fehler";
    try {
        if (const std::exception_ptr fehler = std::current_exception())
            std::rethrow_exception(fehler);
    } catch (const std::bad_alloc &) {
        grund = "zu wenig Arbeitsspeicher";
    } catch (const std::system_error &) {
        grund = "das System gibt ihm nicht genug Mittel (Speicher, Threads oder Dateien)";
    } catch (...) { }
    Beenden("Der Pegelrechner muss beendet werden: " + grund + ".");
}

// Qt's notes while the application starts, each as "category: text". When Qt gives up, the
// program says why in German and ends with 1: no screen that answers (none named, or a DISPLAY or
// WAYLAND_DISPLAY that leads nowhere), or the true reason, the platform named. Notes of a start
// that succeeds are printed as Qt would print them.
QStringList Startnotizen;
QList<QString> Startausgaben;
bool Gestartet = false;

// The line for a lack of resources: at start the program cannot start, later it must end.
[[noreturn]] void MittelErschoepft(const std::string &grund)
{
    Beenden(
        (Gestartet ? "Der Pegelrechner muss beendet werden: " : "Der Pegelrechner kann nicht starten: ") + grund + ".");
}

std::string DateiGrenze()
{
    rlimit grenze {};
    if (::getrlimit(RLIMIT_NOFILE, &grenze) == 0 && grenze.rlim_cur != RLIM_INFINITY)
        return "zu viele offene Dateien (ulimit -n " + std::to_string(grenze.rlim_cur) + ")";
    return "zu viele offene Dateien";
}

void Nachricht(QtMsgType art, const QMessageLogContext &ort, const QString &text)
{
    // Every thread with an event loop and every plugin takes a file descriptor; without one Qt
    // goes on crippled, or GLib ends the program below it.
    if (text.contains(QLatin1StringView("Too many open files")))
        MittelErschoepft(DateiGrenze());
    if (pegel::QtBrichtAb(art)) {
        if (Gestartet)
            Beenden("Der Pegelrechner muss beendet werden: "
                + pegel::QtAbbruchgrund(Startnotizen, art, text, QGuiApplication::platformName()).toStdString() + ".");
        if (art == QtFatalMsg && pegel::KeinBildschirm(Startnotizen))
            Beenden(KeinBildschirm);
        Beenden("Der Pegelrechner kann nicht starten: "
            + pegel::QtAbbruchgrund(
                Startnotizen, art, text, qEnvironmentVariable("QT_QPA_PLATFORM").section(u':', 0, 0))
                  .toStdString()
            + ".");
    }
    // Without its helper threads Qt would go on but never show the window.
    if (!Gestartet && text.startsWith(QLatin1StringView("QThread::start: Thread creation error")))
        Beenden("Der Pegelrechner kann nicht starten: Das System gibt ihm keinen weiteren Thread (zu wenig "
                "Arbeitsspeicher, oder ulimit -u erreicht).");
    // Qt's X11 connection, when the server has gone, prints its English note and ends with 1.
    // Its reader thread and the window's thread may both notice it: one line all the same.
    if (text.startsWith(QLatin1StringView("The X11 connection broke"))) {
        static std::atomic_flag gesagt = ATOMIC_FLAG_INIT;
        if (!gesagt.test_and_set())
            pegel::TerminalZeile(stderr, BildschirmWeg);
        return;
    }
    if (Gestartet) {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(art, ort, text)));
        return;
    }
    if (Startnotizen.size() < 100)
        Startnotizen.append(QString::fromLatin1(ort.category ? ort.category : "") + QStringLiteral(": ") + text);
    Startausgaben.append(qFormatLogMessage(art, ort, text));
}

// GLib, under Qt's event loop, ends the program by a breakpoint trap when it cannot set up a
// thread's event loop (no file descriptor left, at ulimit -n 8); its handler for fatal errors
// says why in German instead. GLib is there when Qt uses it; the program does not link it.
void GlibFehlerAbfangen()
{
    using Meldungsfunktion = void (*)(const char *, int, const char *, void *);
    using Einrichten = unsigned (*)(const char *, int, Meldungsfunktion, void *);
    const auto einrichten = reinterpret_cast<Einrichten>(::dlsym(RTLD_DEFAULT, "g_log_set_handler"));
    if (!einrichten)
        return;
    constexpr int Schwer = 1 << 2; // G_LOG_LEVEL_ERROR
    constexpr int Fatal = 1 << 1; // G_LOG_FLAG_FATAL
    einrichten(
        "GLib", Schwer | Fatal,
        [](const char *, int, const char *text, void *) {
            const std::string meldung = text ? text : "";
            MittelErschoepft(meldung.find("Too many open files") != std::string::npos
                    ? DateiGrenze()
                    : "die Bibliothek GLib meldet einen schweren Fehler");
        },
        nullptr);
}

// Qt's helper threads (the X11 event reader among them) take the C library's default stack, the
// whole stack limit, 8 MB of address space each. Under an address space limit (ulimit -v) that
// is what fails first; 1 MB is more than any of them uses.
void ThreadstapelBegrenzen()
{
    constexpr std::size_t Stapel = 1u << 20;
    pthread_attr_t vorgabe;
    std::size_t groesse = 0;
    if (pthread_getattr_default_np(&vorgabe) != 0)
        return;
    if (pthread_attr_getstacksize(&vorgabe, &groesse) == 0 && groesse > Stapel
        && pthread_attr_setstacksize(&vorgabe, Stapel) == 0)
        pthread_setattr_default_np(&vorgabe);
    pthread_attr_destroy(&vorgabe);
}

} // namespace

int main(int argc, char **argv)
{
    pegel::SpeicherArenenBegrenzen();
    pegel::SchreibsignaleIgnorieren();
    std::set_terminate(UnbehandelterFehler);
    if (const std::string fehler = pegel::FadenzahlPruefen(); !fehler.empty())
        Beenden("Der Pegelrechner kann nicht starten: " + fehler);
    ThreadstapelBegrenzen();
    GlibFehlerAbfangen();

    // The program reads no command line: Qt gets the program's name only.
    int qtArgc = argc > 0 ? 1 : 0;
    char *qtArgv[] = { argc > 0 ? argv[0] : nullptr, nullptr };
    qInstallMessageHandler(Nachricht);
    QApplication anwendung(qtArgc, qtArgv);
    for (const QString &ausgabe : std::as_const(Startausgaben))
        std::fprintf(stderr, "%s\n", qPrintable(ausgabe));
    Startausgaben.clear();
    Gestartet = true;
    // Qt converts and scales large pictures on its thread pool, with one thread per core it sees,
    // each kept for half a minute. Under an address space limit a 15-core machine then had no room
    // left for the window's own work, and a pool thread that cannot start leaves its share undone.
    // Two threads on small stacks are plenty for the window's pictures, on any machine.
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(static_cast<int>(std::min(pegel::Fadenzahl(), 2u)));
    pool->setStackSize(256u << 10);
    QApplication::setWindowIcon(QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(SymbolPixel), SymbolGroesse,
        SymbolGroesse, QImage::Format_ARGB32_Premultiplied)));

    // The window holds its form with three whole courses: on the heap, so that a small stack
    // (ulimit -s) suffices.
    const auto form1 = std::make_unique<pegel::TForm1>();
    form1->Zeigen();
    anwendung.exec();
    return 0;
}
