// Writes the bash completion of pegelrechner-cli: the shell code of the template with the options and
// their values from the table.
//   vervollstaendigung_schreiben <template> <completion>
#include "cli/Optionen.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "Aufruf: vervollstaendigung_schreiben VORLAGE ZIEL\n";
        return 2;
    }
    std::ifstream vorlage(argv[1], std::ios::binary);
    std::stringstream text;
    text << vorlage.rdbuf();
    if (!vorlage) {
        std::cerr << argv[1] << ": nicht lesbar\n";
        return 1;
    }
    try {
        std::ofstream ziel(argv[2], std::ios::binary | std::ios::trunc);
        ziel << pegel::Vervollstaendigung(text.str());
        ziel.close();
        if (!ziel) {
            std::cerr << argv[2] << ": nicht geschrieben\n";
            return 1;
        }
    } catch (const std::exception &e) {
        std::cerr << argv[1] << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}
