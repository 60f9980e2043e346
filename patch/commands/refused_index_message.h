#pragma once
#include <cstdint>
#include <string>
#include <vector>

// An index file Apply would not build because the data file no longer holds the game's own
// values of its category: its reference constant holds `percentage`, not 100.
struct RefusedIndex {
  const char* indexFile;
  std::int32_t percentage;
};

// The box that names every refused index file and says how to get the originals back.
std::string RefusedIndexesMessage(const std::vector<RefusedIndex>& refused);
