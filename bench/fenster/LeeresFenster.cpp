// The yardstick for the window's start-up: an empty Qt window of the same outer size, place and title,
// with nothing in it.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication anwendung(argc, argv);
    QWidget fenster;
    fenster.setWindowTitle(QStringLiteral("Der Pegelrechner"));
    fenster.move(1, 2);
    fenster.resize(1024, 738);
    fenster.show();
    return anwendung.exec();
}
