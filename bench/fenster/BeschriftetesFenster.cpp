// A second yardstick for the window's start-up: the empty window of the same size, place and title
// with one line of text in Qt's default font. It pays what every window with text pays before its
// first letter: reading the font configuration, the font database, one font engine.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication anwendung(argc, argv);
    QWidget fenster;
    fenster.setWindowTitle(QStringLiteral("Der Pegelrechner"));
    fenster.move(1, 2);
    fenster.resize(1024, 738);
    QLabel zeile(QStringLiteral("Der Pegelrechner"), &fenster);
    zeile.move(8, 8);
    fenster.show();
    return anwendung.exec();
}
