#pragma once
// The game's data file as this program first found it, kept beside it: the record of the game's
// own values that every index is built from, and what a restore puts back.
#include <memory>
#include <span>
#include <string>

#include "patch/datafile/data_stream.h"

namespace durodivavu {

// Beside the data file, in its folder: Varnok.dat.original, and the one it replaced.
std::string KeptCopyPath(const std::string& dataFile);
std::string PreviousKeptCopyPath(const std::string& dataFile);

// A snapshot of the kept copy beside the data file, looked at without following links; empty when
// the name holds none. A kept copy is a regular file of 5,000,000 bytes up to but not including
// 2 GiB; sizes are compared before anything is read. Anything else at the name (a link, a
// directory, a file of a size no data file has) is never read, written or replaced through.
std::unique_ptr<DataStream> FindKeptCopy(const std::string& dataFile);

// Whether the kept copy belongs to the data file's version: the same size, and every byte in which
// they differ lies inside a constant's value, that is, 29 to 32 bytes behind a line feed that ends
// a run of name bytes.
bool SameVersion(std::span<const unsigned char> kept, std::span<const unsigned char> data);

// A byte of a constant's value in which the kept copy differs from the data file.
struct ValueDifference {
  std::size_t position;
  unsigned char kept;
};

// What the name beside the data file says of the data file's version, read piece by piece beside
// the data file's bytes as they were read: no second snapshot for the many runs that only compare.
struct KeptCopyVerdict {
  enum class Kind {
    None,          // nothing at the name
    NameTaken,     // something that is no kept copy, or one that changed while it was read
    ThisVersion,
    OtherVersion,
  } kind = Kind::None;
  // ThisVersion: every byte in which the kept copy differs, in file order.
  std::vector<ValueDifference> differences;
};
KeptCopyVerdict CompareWithKeptCopy(const std::string& dataFile, std::span<const unsigned char> data);

// Writes `bytes` as the kept copy beside the data file (a temporary file in that folder, then a
// rename that changes nothing but the kept copy's name). `replaced`: the kept copy it replaces,
// which is written first as the previous one and then closed, so that a failure at any step
// leaves the kept copy old or new. False on any failure.
bool WriteKeptCopy(const std::string& dataFile, std::span<const unsigned char> bytes,
                   std::unique_ptr<DataStream> replaced);

}  // namespace durodivavu
