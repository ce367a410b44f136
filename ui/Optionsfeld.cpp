/*
 * Sets the focus policies of a button group from its checked states, again after Qt's own handling
 * of each focus gain.
 */
#include "ui/Optionsfeld.h"

namespace pegel {

void TabStopsAbgleichen(const QButtonGroup &gruppe)
{
    for (QAbstractButton *option : gruppe.buttons())
        option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRadioButton::focusInEvent(QFocusEvent *e)
{
    QRadioButton::focusInEvent(e);
    if (group())
        TabStopsAbgleichen(*group());
}

} // namespace pegel
