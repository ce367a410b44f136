/*
 * Gives each test object its own temporary folder, from creation to removal, and reads files back
 * as raw bytes.
 */
#include "tests/Arbeitsordner.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

namespace pegel::test {

Arbeitsordner::Arbeitsordner()
{
    // mkdtemp writes the final name over the X's, so it needs a modifiable string.
    std::string muster = (std::filesystem::temp_directory_path() / "pegel-test-XXXXXX").string();
    if (!::mkdtemp(muster.data()))
        throw std::runtime_error("kein Arbeitsordner");
    Ordner = muster;
}

Arbeitsordner::~Arbeitsordner()
{
    std::error_code egal;
    // A test may leave a folder without rights behind.
    std::filesystem::permissions(Ordner, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, egal);
    // The error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(Ordner, egal);
}

std::vector<std::string> Arbeitsordner::Dateinamen() const
{
    std::vector<std::string> namen;
    // Iteration order is unspecified, hence the sort; subfolders are listed by name but not
    // entered.
    for (const auto &eintrag : std::filesystem::directory_iterator(Ordner))
        namen.push_back(eintrag.path().filename().string());
    std::sort(namen.begin(), namen.end());
    return namen;
}

std::string DateiLesen(const std::filesystem::path &datei)
{
    std::ifstream ein(datei, std::ios::binary);
    return { std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>() };
}

} // namespace pegel::test
