#include "patch/datafile/kept_copy.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "patch/datafile/constant_layout.h"
#include "patch/datafile/data_file.h"
#include "platform/atomic_file.h"
#include "platform/file_ops.h"

namespace durodivavu {
namespace {

std::string_view AsText(std::span<const unsigned char> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A size a kept copy can have: a data file's, too large for none.
bool KeptCopySize(std::uint64_t size) {
  return size < DataStream::kSizeLimit && ClassifyDataFileSize(static_cast<std::int64_t>(size)) != DataFileClass::Corrupt;
}

// A byte of a constant's value: 29 to 32 bytes behind a line feed that ends a name, in the kept
// copy's bytes as `keptByte` gives them.
template <typename KeptByte>
bool InsideAValue(std::size_t position, const KeptByte& keptByte) {
  for (std::size_t behind = kNameToValue; behind < kNameToValue + 4 && behind < position; ++behind) {
    const std::size_t lineFeed = position - behind;
    if (keptByte(lineFeed) == '\n' && IsConstantNameByte(keptByte(lineFeed - 1))) return true;
  }
  return false;
}

}  // namespace

std::string KeptCopyPath(const std::string& dataFile) { return dataFile + ".original"; }
std::string PreviousKeptCopyPath(const std::string& dataFile) { return dataFile + ".original.previous"; }

std::unique_ptr<DataStream> FindKeptCopy(const std::string& dataFile) {
  const std::string path = KeptCopyPath(dataFile);
  platform::FileStatus status;
  if (!platform::RegularFileAt(path, status) || !KeptCopySize(status.size)) return nullptr;
  std::unique_ptr<DataStream> kept = DataStream::Open(path, DataStream::Access::ReadOnlyOwnName);
  // Replaced by something else between the look and the read: the snapshot tells.
  if (kept && !KeptCopySize(static_cast<std::uint64_t>(kept->Size()))) kept.reset();
  return kept;
}

namespace {

// One reading of an open kept copy beside `data`: its verdict, but that a change while it is read
// is told by the caller.
KeptCopyVerdict ComparePieces(platform::FileHandle* file, std::span<const unsigned char> data) {
  constexpr std::size_t kPiece = 256 * 1024;
  std::unique_ptr<unsigned char[]> piece(new unsigned char[kPiece]);
  KeptCopyVerdict verdict{KeptCopyVerdict::Kind::ThisVersion, {}};
  // The kept copy's byte behind a difference may lie in an earlier piece: it is the data file's
  // there but where an earlier difference says otherwise.
  const auto keptAt = [&](std::size_t at, std::size_t pieceStart) -> unsigned char {
    if (at >= pieceStart) return piece[at - pieceStart];
    for (auto d = verdict.differences.rbegin(); d != verdict.differences.rend() && d->position >= at; ++d) {
      if (d->position == at) return d->kept;
    }
    return data[at];
  };
  for (std::size_t start = 0; start < data.size(); start += kPiece) {
    const std::size_t count = std::min(kPiece, data.size() - start);
    if (!platform::FileReadAt(file, start, piece.get(), count)) return {KeptCopyVerdict::Kind::NameTaken, {}};
    if (std::memcmp(piece.get(), data.data() + start, count) == 0) continue;
    for (std::size_t i = 0; i < count; ++i) {
      if (piece[i] == data[start + i]) continue;
      const std::size_t at = start + i;
      if (!InsideAValue(at, [&](std::size_t behind) { return keptAt(behind, start); })) {
        return {KeptCopyVerdict::Kind::OtherVersion, {}};
      }
      verdict.differences.push_back({at, piece[i]});
    }
  }
  return verdict;
}

}  // namespace

KeptCopyVerdict CompareWithKeptCopy(const std::string& dataFile, std::span<const unsigned char> data) {
  const std::string path = KeptCopyPath(dataFile);
  platform::FileStatus status;
  if (!platform::RegularFileAt(path, status)) {
    return {platform::FileNotFound(path) ? KeptCopyVerdict::Kind::None : KeptCopyVerdict::Kind::NameTaken, {}};
  }
  if (!KeptCopySize(status.size)) return {KeptCopyVerdict::Kind::NameTaken, {}};
  const platform::OpenFile open = platform::OpenFileAt(path, platform::FileMode::ReadOwnName);
  if (!open) return {KeptCopyVerdict::Kind::NameTaken, {}};
  platform::FileHandle* file = open.get();
  KeptCopyVerdict verdict{KeptCopyVerdict::Kind::NameTaken, {}};
  // Read as the data file is: a kept copy that changes while it is read is read once more.
  for (int attempt = 0; attempt < 2; ++attempt) {
    platform::FileStatus before, after;
    if (!platform::FileStatusOf(file, before)) break;
    if (!KeptCopySize(before.size)) break;
    verdict = before.size == data.size() ? ComparePieces(file, data) : KeptCopyVerdict{KeptCopyVerdict::Kind::OtherVersion, {}};
    if (!platform::FileStatusOf(file, after)) {
      verdict = {KeptCopyVerdict::Kind::NameTaken, {}};
      break;
    }
    if (after == before) break;
    verdict = {KeptCopyVerdict::Kind::NameTaken, {}};
  }
  return verdict;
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
      if (kept[at] != data[at] && !InsideAValue(at, [&](std::size_t behind) { return kept[behind]; })) return false;
    }
  }
  return true;
}

bool WriteKeptCopy(const std::string& dataFile, std::span<const unsigned char> bytes,
                   std::unique_ptr<DataStream> replaced) {
  // Written under the writer lock of the data file, as every kept copy is.
  const platform::ReplaceOptions ownName{.notThroughLink = true, .underWriterLock = true};
  if (replaced) {
    if (!platform::WriteFileAtomically(PreviousKeptCopyPath(dataFile), AsText(replaced->Bytes()), ownName)) return false;
    replaced.reset();  // closed first: on Windows a file open here cannot be replaced
  }
  return static_cast<bool>(platform::WriteFileAtomically(KeptCopyPath(dataFile), AsText(bytes), ownName));
}

}  // namespace durodivavu
