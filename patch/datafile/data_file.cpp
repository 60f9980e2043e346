/*
 * Forms the data file's path by plain joining and sorts a file into three classes by its size
 * alone.
 */
#include "patch/datafile/data_file.h"

namespace durodivavu {

std::string DataFilePath(const std::string& installDir) { return installDir + kDataFileRelativePath; }

// Each limit belongs to the class above it: 4,999,999 is Corrupt, 5,000,000 is BaseGame and
// 7,000,000 is WithAddOn.
DataFileClass ClassifyDataFileSize(std::int64_t size) {
  if (size < 5'000'000) return DataFileClass::Corrupt;
  if (size < 7'000'000) return DataFileClass::BaseGame;
  return DataFileClass::WithAddOn;
}

}  // namespace durodivavu
