#pragma once
#include <cstdint>
#include <string>

namespace durodivavu {

// Where the game keeps its compiled scripts, relative to the installation directory.
inline constexpr const char* kDataFileRelativePath = "\\_work\\Data\\scripts\\_compiled\\Varnok.dat";

// The installation directory followed directly by the fixed relative path: nothing is added or
// removed, so a directory ending in a backslash gives two in a row.
std::string DataFilePath(const std::string& installDir);

enum class DataFileClass {
  Corrupt,      // below 5,000,000 bytes
  BaseGame,     // without the add-on: compatibility mode
  WithAddOn,    // 7,000,000 bytes or more
};

DataFileClass ClassifyDataFileSize(std::int64_t size);

}  // namespace durodivavu
