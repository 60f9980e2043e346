#pragma once
// A game installed where a test wants it, laid out by the product's own relative path of the data
// file, so that no test spells that path out again.
#include <filesystem>
#include <vector>

namespace testdata {

// The data file of a game installed in `installDir`, with this system's separators.
std::filesystem::path DataFileOf(const std::filesystem::path& installDir);

// Makes the folders of the data file's path and writes the data file.
void InstallGame(const std::filesystem::path& installDir, const std::vector<unsigned char>& bytes);

}  // namespace testdata
