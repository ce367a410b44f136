#pragma once

#include <QString>

#include <exception>

class QWidget;

namespace pegel {

// The caption of every message box: the running program's file name without its directory and
// without everything from its first "." on, every character after the first in lower case.
QString ProgrammtitelAus(const QString &programmdatei);
// The same for this program, fixed at its first use.
const QString &Programmtitel();

// Shows a failure that left a handler: a modal box with the error icon, one OK button and the
// failure's text with the "." rule. Returns when the user has confirmed it.
void Fehlermeldung(QWidget *fenster, const std::exception &fehler);

// The data file could not be created: a modal box without icon, centred on the screen, with the
// text as it stands.
void DatenDateiFehlermeldung(QWidget *fenster);

} // namespace pegel
