#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace pegel {

// Whether Qt ends the program after a message of this kind: a fatal one, or a warning or critical
// that QT_FATAL_WARNINGS or QT_FATAL_CRITICALS make fatal, counted as Qt counts them. Call it once
// for every message, from the message handler.
bool QtBrichtAb(QtMsgType art);

// Why Qt cannot go on, in German, one line without a final ".": from Qt's notes before (each
// "category: text") and its last message. `plattform` is the platform Qt was asked for, empty for
// its default. A display that does not answer is not among the reasons: see KeinBildschirm.
QString QtAbbruchgrund(const QStringList &notizen, QtMsgType art, const QString &letzte, const QString &plattform);

// Whether the notes say that no display answered (X11 or Wayland), the one case where the user
// must look at DISPLAY or WAYLAND_DISPLAY.
bool KeinBildschirm(const QStringList &notizen);

} // namespace pegel
