/*
 * Judges Qt's messages by their severity and by the text of earlier notes. QtBrichtAb counts
 * warnings and criticals down in static counters, so its answer depends on the sequence of calls.
 * The functions over the notes keep no such state: they search for Qt's English wording, and
 * QtAbbruchgrund goes from specific causes to general ones and returns at the first that fits.
 */
#include "ui/Qtabbruch.h"

#include <QRegularExpression>

#include <sys/resource.h>

namespace pegel {

namespace {

// As Qt reads the variable: unset or empty is 0, a number is that number, anything else is 1.
int Zaehler(const char *variable)
{
    const QByteArray wert = qgetenv(variable);
    if (wert.isEmpty())
        return 0;
    bool zahl = false;
    // Base 0 follows C notation: "10" is 10, "0x10" is 16 and "010" is 8. Text such as "yes" does
    // not convert and so counts as 1, the first message.
    const int n = wert.toInt(&zahl, 0);
    return zahl ? n : 1;
}

bool Enthaelt(const QStringList &notizen, QLatin1StringView teil)
{
    for (const QString &n : notizen)
        if (n.contains(teil))
            return true;
    return false;
}

} // namespace

bool QtBrichtAb(QtMsgType art)
{
    // The n-th warning is fatal when the variable holds n.
    static int kritische = Zaehler("QT_FATAL_CRITICALS");
    static int warnungen = Zaehler("QT_FATAL_WARNINGS");
    if (art == QtFatalMsg)
        return true;
    if (art == QtCriticalMsg && kritische && kritische-- == 1)
        return true;
    // A critical message that was not fatal above counts here as well. With QT_FATAL_WARNINGS=2
    // the first message lowers the counter to 1, the second returns true and leaves 0, and from
    // then on the test for zero stops the counting.
    if (art == QtWarningMsg || art == QtCriticalMsg)
        return warnungen && warnungen-- == 1;
    return false;
}

bool KeinBildschirm(const QStringList &notizen)
{
    return Enthaelt(notizen, QLatin1StringView("could not connect to display"))
        || Enthaelt(notizen, QLatin1StringView("Failed to create wl_display"))
        || Enthaelt(notizen, QLatin1StringView("Failed to connect to Wayland display"));
}

QString QtAbbruchgrund(const QStringList &notizen, QtMsgType art, const QString &letzte, const QString &plattform)
{
    if (art != QtFatalMsg)
        return QStringLiteral(
            "Qt hat gewarnt, und QT_FATAL_WARNINGS bzw. QT_FATAL_CRITICALS macht daraus einen Abbruch");

    static const QRegularExpression gesucht(
        QStringLiteral("Could not (find|load) the Qt platform plugin \"([^\"]*)\""));
    QString name = plattform;
    bool gefunden = true;
    for (const QString &n : notizen) {
        const QRegularExpressionMatch treffer = gesucht.match(n);
        // A later match overwrites an earlier one, so the last plugin named in the notes decides.
        // Without a match the requested name stays and counts as found, which skips the "not
        // installed" answers.
        if (treffer.hasMatch()) {
            name = treffer.captured(2);
            gefunden = treffer.captured(1) == QLatin1StringView("load");
        }
    }
    const QString genannt
        = name.isEmpty() ? QStringLiteral("Die Qt-Plattform") : QStringLiteral("Die Qt-Plattform „%1“").arg(name);
    if (Enthaelt(notizen, QLatin1StringView("Too many open files")))
        return genannt
            + QStringLiteral(" kann nicht geladen werden: Es sind zu viele Dateien offen, ulimit -n ist zu klein");
    if (Enthaelt(notizen, QLatin1StringView("Cannot allocate memory"))
        || Enthaelt(notizen, QLatin1StringView("failed to map segment")))
        return genannt + QStringLiteral(" kann nicht geladen werden: zu wenig Arbeitsspeicher");
    if (!gefunden) {
        static const QRegularExpression vorhanden(QStringLiteral("Available platform plugins are: ([^\\n]*)\\."));
        // captured(1) is empty when the message has no such list; a list of minimalegl alone is
        // answered in the same way.
        const QString liste = vorhanden.match(letzte).captured(1);
        if (liste.isEmpty() || liste == QLatin1StringView("minimalegl"))
            return genannt
                + QStringLiteral(
                    " ist nicht installiert; es fehlen Qts Plattform-Module, das Debian-Paket qt6-qpa-plugins");
        return genannt + QStringLiteral(" ist nicht installiert (QT_QPA_PLATFORM); vorhanden sind: ") + liste;
    }
    if (Enthaelt(notizen, QLatin1StringView("even though it was found"))) {
        // Qt does not say why; under an address space limit it is nearly always the memory.
        rlimit adressraum {};
        if (::getrlimit(RLIMIT_AS, &adressraum) == 0 && adressraum.rlim_cur != RLIM_INFINITY)
            return genannt
                + QStringLiteral(
                    " ist installiert, startet aber nicht: wohl zu wenig Arbeitsspeicher, ulimit -v ist gesetzt");
        return genannt + QStringLiteral(" ist installiert, startet aber nicht");
    }
    return genannt + QStringLiteral(" kann auf diesem System nicht starten");
}

} // namespace pegel
