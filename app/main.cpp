#include "ui/Main.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    // The program reads no command line: Qt gets the program's name only.
    int qtArgc = argc > 0 ? 1 : 0;
    char *qtArgv[] = { argc > 0 ? argv[0] : nullptr, nullptr };
    QApplication anwendung(qtArgc, qtArgv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pegelrechner.svg")));

    pegel::TForm1 form1;
    form1.Zeigen();
    anwendung.exec();
    return 0;
}
