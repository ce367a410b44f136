// The yardstick for the window's start-up: an empty Qt window of the same outer size, place and
// title, with nothing in it. Given a text, it shows that one line in Qt's default font, and so pays
// what every window with text pays before its first letter: reading the font configuration, the
// font database, one font engine.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char **argv)
{
    const QString zeile = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QApplication anwendung(argc, argv);
    QWidget fenster;
    fenster.setWindowTitle(QStringLiteral("Der Pegelrechner"));
    fenster.move(1, 2);
    fenster.resize(1024, 738);
    if (!zeile.isEmpty())
        (new QLabel(zeile, &fenster))->move(8, 8);
    fenster.show();
    return anwendung.exec();
}
