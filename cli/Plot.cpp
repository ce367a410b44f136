#include "cli/PlotAuftrag.h"
#include "ui/Qtabbruch.h"
#include "verlauf/Szenenmaler.h"

#include <QGuiApplication>

#include <cstdlib>
#include <new>

namespace pegel {
namespace {

void Melden(const PegelPlotAuftrag &a, const QString &text, PegelPlotAbgabe an)
{
    const QByteArray utf8 = text.toUtf8();
    an(a.Empfaenger, utf8.constData(), static_cast<unsigned long>(utf8.size()));
}

void Melden(const PegelPlotAuftrag &a, const QString &text)
{
    Melden(a, text, a.Meldung);
}

// The order being drawn, and Qt's notes meanwhile: the reason when Qt gives up.
const PegelPlotAuftrag *LaufenderAuftrag = nullptr;
QStringList Notizen;

// The module speaks to the user only through its one German message. Qt's own notes (a missing
// runtime directory, a null image, a painter without a device) are English and of no use there.
// When Qt gives up after a message, it would abort without a word: the program ends with the
// German reason instead.
void Schweigen(QtMsgType art, const QMessageLogContext &ort, const QString &text)
{
    if (!QtBrichtAb(art)) {
        if (Notizen.size() < 100)
            Notizen.append(QString::fromLatin1(ort.category ? ort.category : "") + QStringLiteral(": ") + text);
        return;
    }
    if (LaufenderAuftrag)
        Melden(*LaufenderAuftrag, QtAbbruchgrund(Notizen, art, text, QStringLiteral("offscreen")),
            LaufenderAuftrag->Abbruch);
    std::_Exit(1);
}

QString ZuWenigSpeicher(const PegelPlotAuftrag &a)
{
    return QString::fromUtf8("Der Arbeitsspeicher reicht nicht für ein Bild von %1 × %2 Pixeln")
        .arg(a.Breite)
        .arg(a.Hoehe);
}

// The chart window's renderer, on the scene the program laid out.
int Zeichnen(const PegelPlotAuftrag &a)
{
    const QByteArray png = SzeneAlsPng(*static_cast<const Szene *>(a.Szene));
    if (png.isEmpty()) {
        Melden(a, ZuWenigSpeicher(a));
        return 1;
    }
    a.Bild(a.Empfaenger, png.constData(), static_cast<unsigned long>(png.size()));
    return 0;
}

} // namespace
} // namespace pegel

extern "C" Q_DECL_EXPORT int PegelPlotZeichnen(const PegelPlotAuftrag *auftrag)
{
    if (auftrag->Version != PegelPlotVersion)
        return 2; // the fields of the message may lie elsewhere; the caller knows its version
    pegel::LaufenderAuftrag = auftrag;
    const QtMessageHandler vorige = qInstallMessageHandler(pegel::Schweigen);
    int ergebnis = 1;
    try {
        // Fonts need a GUI application; the offscreen platform draws without a display.
        char name[] = "pegelrechner-cli";
        char platform[] = "-platform";
        char offscreen[] = "offscreen";
        char *argv[] = { name, platform, offscreen, nullptr };
        int argc = 3;
        QGuiApplication app(argc, argv);
        ergebnis = pegel::Zeichnen(*auftrag);
    } catch (const std::bad_alloc &) {
        pegel::Melden(*auftrag, pegel::ZuWenigSpeicher(*auftrag));
    } catch (...) {
        pegel::Melden(*auftrag, QString::fromUtf8("Unerwarteter Fehler beim Zeichnen"));
    }
    qInstallMessageHandler(vorige);
    pegel::LaufenderAuftrag = nullptr;
    pegel::Notizen.clear();
    return ergebnis;
}
