#pragma once

#include <QButtonGroup>
#include <QRadioButton>

namespace pegel {

// Gives the selected option of the group tab focus and takes it from the others, so that an
// option is a tab stop exactly while it is selected.
void TabStopsAbgleichen(const QButtonGroup &gruppe);

// A radio button that keeps its group's tab stops in step with the selection. Qt itself makes the
// option that last had the focus the tab stop, which may be an option that is not selected.
class TRadioButton : public QRadioButton {
    Q_OBJECT

public:
    using QRadioButton::QRadioButton;

protected:
    void focusInEvent(QFocusEvent *e) override;
};

} // namespace pegel
