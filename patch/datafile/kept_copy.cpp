#include "patch/datafile/kept_copy.h"

#include <algorithm>
#include <cstring>

#include "patch/datafile/constant_layout.h"
#include "patch/datafile/data_file.h"
#include "platform/atomic_file.h"
#include "platform/file_ops.h"

namespace durodivavu {
namespace {

std::string_view AsText(std::span<const unsigned char> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A byte of a constant's value: 29 to 32 bytes behind a line feed that ends a name.
bool InsideAValue(std::span<const unsigned char> bytes, std::size_t position) {
  for (std::size_t behind = kNameToValue; behind < kNameToValue + 4 && behind < position; ++behind) {
    const std::size_t lineFeed = position - behind;
    if (bytes[lineFeed] == '\n' && IsConstantNameByte(bytes[lineFeed - 1])) return true;
  }
  return false;
}

}  // namespace

std::string KeptCopyPath(const std::string& dataFile) { return dataFile + ".original"; }
std::string PreviousKeptCopyPath(const std::string& dataFile) { return dataFile + ".original.previous"; }

KeptCopy FindKeptCopy(const std::string& dataFile) {
  KeptCopy found;
  const std::string path = KeptCopyPath(dataFile);
  platform::FileStatus status;
  if (!platform::RegularFileAt(path, status)) {
    found.nameTaken = !platform::FileNotFound(path);
    return found;
  }
  const auto sizeFits = [](std::uint64_t size) {
    return size < DataStream::kSizeLimit && ClassifyDataFileSize(static_cast<std::int64_t>(size)) != DataFileClass::Corrupt;
  };
  if (sizeFits(status.size)) found.stream = DataStream::Open(path, DataStream::Access::ReadOnlyOwnName);
  // Replaced by something else between the look and the read: the snapshot tells.
  if (found.stream && !sizeFits(static_cast<std::uint64_t>(found.stream->Size()))) found.stream.reset();
  found.nameTaken = !found.stream;
  return found;
}

bool SameVersion(std::span<const unsigned char> kept, std::span<const unsigned char> data) {
  if (kept.size() != data.size()) return false;
  // Block by block, most of them equal: a comparison call per block, a look at each byte only in
  // the few that differ.
  constexpr std::size_t kBlock = 4096;
  for (std::size_t block = 0; block < kept.size(); block += kBlock) {
    const std::size_t end = std::min(kept.size(), block + kBlock);
    if (std::memcmp(kept.data() + block, data.data() + block, end - block) == 0) continue;
    for (std::size_t at = block; at < end; ++at) {
      if (kept[at] != data[at] && !InsideAValue(kept, at)) return false;
    }
  }
  return true;
}

bool WriteKeptCopy(const std::string& dataFile, std::span<const unsigned char> bytes,
                   std::unique_ptr<DataStream> replaced) {
  const platform::ReplaceOptions ownName{.notThroughLink = true};
  if (replaced) {
    if (!platform::WriteFileAtomically(PreviousKeptCopyPath(dataFile), AsText(replaced->Bytes()), ownName)) return false;
    replaced.reset();  // closed first: on Windows a file open here cannot be replaced
  }
  return platform::WriteFileAtomically(KeptCopyPath(dataFile), AsText(bytes), ownName);
}

}  // namespace durodivavu
