#include "ui/Fehlermeldung.h"

#include "model/Fehler.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>

namespace pegel {

namespace {

// A message box that places its outer frame in the middle of the screen when it is shown. The
// dialog would centre itself over its parent window instead.
class ZentrierteMeldung : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *e) override
    {
        QMessageBox::showEvent(e);
        const QScreen *bildschirm = parentWidget() ? parentWidget()->screen() : screen();
        if (!bildschirm)
            return;
        const QRect flaeche = bildschirm->availableGeometry();
        const QSize aussen = frameGeometry().size();
        move(flaeche.x() + (flaeche.width() - aussen.width()) / 2,
            flaeche.y() + (flaeche.height() - aussen.height()) / 2);
    }
};

// The text as it stands, never read as markup. It can be selected with the mouse, so that a user
// can copy a message, and a test can read it from the screen. The styles put an icon on dialog
// buttons; the box has its one icon or none.
void Einrichten(QMessageBox &box)
{
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (QAbstractButton *ok = box.button(QMessageBox::Ok))
        ok->setIcon(QIcon());
}

} // namespace

QString ProgrammtitelAus(const QString &programmdatei)
{
    QString name = QFileInfo(programmdatei).fileName();
    const qsizetype punkt = name.indexOf(u'.');
    if (punkt >= 0)
        name.truncate(punkt);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

const QString &Programmtitel()
{
    static const QString titel = ProgrammtitelAus(QCoreApplication::applicationFilePath());
    return titel;
}

void Fehlermeldung(QWidget *fenster, const std::exception &fehler)
{
    QMessageBox box(QMessageBox::Critical, Programmtitel(), QString::fromStdString(MeldungsText(fehler.what())),
        QMessageBox::Ok, fenster);
    Einrichten(box);
    box.exec();
}

void DatenDateiFehlermeldung(QWidget *fenster)
{
    ZentrierteMeldung box(QMessageBox::NoIcon, Programmtitel(),
        QString::fromUtf8(
            Texte::DatenDateiNichtErzeugt.data(), static_cast<qsizetype>(Texte::DatenDateiNichtErzeugt.size())),
        QMessageBox::Ok, fenster);
    Einrichten(box);
    box.exec();
}

} // namespace pegel
