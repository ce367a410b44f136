// Runs a fuzz target's check once for every file named on the command line (or every file in a
// named directory), for builds without libFuzzer and for replaying a crash input. Arguments that
// start with "-" are libFuzzer options and are ignored.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

void Abspielen(const std::filesystem::path &datei)
{
    std::ifstream f(datei, std::ios::binary);
    const std::vector<char> inhalt { std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>() };
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(inhalt.data()), inhalt.size());
}

} // namespace

int main(int argc, char **argv)
{
    int anzahl = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.starts_with('-'))
            continue;
        if (std::filesystem::is_directory(argument)) {
            for (const auto &eintrag : std::filesystem::recursive_directory_iterator(argument)) {
                if (eintrag.is_regular_file()) {
                    Abspielen(eintrag.path());
                    ++anzahl;
                }
            }
        } else {
            Abspielen(argument);
            ++anzahl;
        }
    }
    std::printf("%d Eingaben abgespielt, keine Abweichung\n", anzahl);
    // Nothing to replay is a mistake of the caller, a missing seed folder for instance.
    return anzahl > 0 ? 0 : 1;
}
