#pragma once
// The digest file beside the kept copy, Varnok.dat.original.digest: the size and digest of the copy
// as it was kept, and the digests of the six index files it builds. Read strictly: one form, every
// field checked, so that a damaged digest file is told as such and never taken for a damaged copy.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_ops.h"

namespace durodivavu {

// The digests of the six index files a kept copy builds, in the order Apply runs them, by the
// builders' generation (index/index_builders.h: kIndexBuildGeneration).
using IndexDigests = std::array<std::uint64_t, 6>;
struct RecordedIndexDigests {
  int generation = 0;
  IndexDigests digests{};
  bool operator==(const RecordedIndexDigests&) const = default;
};

struct KeptCopyDigestFile {
  std::uint64_t size = 0;
  std::uint64_t digest = 0;
  RecordedIndexDigests indexes;
  bool operator==(const KeptCopyDigestFile&) const = default;
};

struct DigestFileLook {
  // Damaged: anything at the name that is not a digest file this program wrote, whole: it counts
  // as no digest, and is replaced whole when the copy next proves itself.
  enum class State { Absent, Valid, Damaged } state = State::Absent;
  KeptCopyDigestFile recorded;  // Valid
};

std::string KeptCopyDigestFileText(const KeptCopyDigestFile& recorded);  // without its check line
std::optional<KeptCopyDigestFile> ParseKeptCopyDigestFile(std::string_view body);

DigestFileLook ReadKeptCopyDigestFile(const std::string& dataFile);
// Through a temporary file and a rename, as every file beside the game.
platform::FileResult WriteKeptCopyDigestFile(const std::string& dataFile, const KeptCopyDigestFile& recorded);

}  // namespace durodivavu
