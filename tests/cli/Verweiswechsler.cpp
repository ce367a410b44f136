// What another user in a shared folder can do to a name that a program is about to write: swap it
// between a symbolic link to one file and a link to another, as fast as he can, until killed.
//   verweiswechsler <name> <ziel-a> <ziel-b>
#include <cstdio>
#include <string>

#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    const std::string name = argv[1];
    const std::string zwischen = name + ".wechsel";
    for (;;)
        for (const char *ziel : { argv[2], argv[3] }) {
            ::unlink(zwischen.c_str());
            if (::symlink(ziel, zwischen.c_str()) != 0 || std::rename(zwischen.c_str(), name.c_str()) != 0)
                return 1;
        }
}
