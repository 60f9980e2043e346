#include "patch/datafile/kept_copy.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "patch/datafile/constant_layout.h"
#include "patch/datafile/content_digest.h"
#include "patch/datafile/data_file.h"
#include "platform/atomic_file.h"
#include "platform/file_ops.h"

namespace durodivavu {
namespace {

// The kept copy is compared in pieces of this size: the piece and the data it is compared with stay
// in a core's cache. Whole Apply runs of the companion on an 8 MiB file here (41 each, medians of
// the process's time): 15.1 ms with 256 KiB pieces, 11.1 with 128, 7.7 with 64, 7.7 with 32; under
// Wine, one Apply inside a process (15 each, medians): 19.2, 19.1, 17.7 and 17.4 ms.
constexpr std::size_t kPiece = 64 * 1024;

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

// One reading of an open kept copy beside `data`: its verdict, but that a change while it is read
// is told by the caller.
KeptCopyLook ComparePieces(platform::FileHandle* file, std::span<const unsigned char> data,
                           const ChangesRecord* record) {
  std::unique_ptr<unsigned char[]> piece(new unsigned char[kPiece]);
  KeptCopyLook look{KeptCopyLook::Kind::ThisVersion};
  // The kept copy's byte behind a difference may lie in an earlier piece: it is the data file's
  // there but where an earlier difference says otherwise.
  const auto keptAt = [&](std::size_t at, std::size_t pieceStart) -> unsigned char {
    if (at >= pieceStart) return piece[at - pieceStart];
    for (auto d = look.differences.rbegin(); d != look.differences.rend() && d->position >= at; ++d) {
      if (d->position == at) return d->kept;
    }
    return data[at];
  };
  for (std::size_t start = 0; start < data.size(); start += kPiece) {
    const std::size_t count = std::min(kPiece, data.size() - start);
    if (!platform::FileReadAt(file, start, piece.get(), count)) return {KeptCopyLook::Kind::Unusable};
    if (std::memcmp(piece.get(), data.data() + start, count) == 0) continue;
    // The values lie apart: a comparison call per block, a look at each byte only in those that differ.
    constexpr std::size_t kBlock = 256;
    for (std::size_t block = 0; block < count; block += kBlock) {
      const std::size_t end = std::min(count, block + kBlock);
      if (std::memcmp(piece.get() + block, data.data() + start + block, end - block) == 0) continue;
      for (std::size_t i = block; i < end; ++i) {
        if (piece[i] == data[start + i]) continue;
        const std::size_t at = start + i;
        // A byte this program wrote is its own wherever the name it went by lay.
        if (!InsideAValue(at, [&](std::size_t behind) { return keptAt(behind, start); }) &&
            !(record != nullptr && Recorded(*record, static_cast<std::uint32_t>(at)))) {
          return {KeptCopyLook::Kind::OtherVersion};
        }
        look.differences.push_back({at, piece[i]});
      }
    }
  }
  return look;
}

// The digest of the whole open file, read piece by piece; nullopt when it cannot be read.
std::optional<std::uint64_t> DigestOfFile(platform::FileHandle* file, std::uint64_t size) {
  std::unique_ptr<unsigned char[]> piece(new unsigned char[kPiece]);
  ContentDigest digest;
  for (std::uint64_t start = 0; start < size; start += kPiece) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, size - start));
    if (!platform::FileReadAt(file, start, piece.get(), count)) return std::nullopt;
    digest.Add({piece.get(), count});
  }
  return digest.Value();
}

constexpr const char* kNotTheFileKept = "is not the file that was kept: it was changed, cut short or grown since";
constexpr const char* kTheDataFileItself =
    "is Varnok.dat itself under a second name (a hard link), so every change to the game changes it too";

KeptCopyLook Unusable(std::string fault) { return {KeptCopyLook::Kind::Unusable, std::move(fault)}; }

KeptCopyLook TheDataFileItself() {
  KeptCopyLook look = Unusable(kTheDataFileItself);
  look.theDataFile = true;
  return look;
}

platform::ReplaceOptions GameFileOptions() { return {.kind = platform::ReplaceKind::GameFile}; }

}  // namespace

std::string KeptCopyPath(const std::string& dataFile) { return dataFile + ".original"; }
std::string PreviousKeptCopyPath(const std::string& dataFile) { return dataFile + ".original.previous"; }
std::string KeptCopyDigestPath(const std::string& dataFile) { return dataFile + ".original.digest"; }

std::array<std::string, 5> GameFiles(const std::string& dataFile) {
  return {dataFile, KeptCopyPath(dataFile), PreviousKeptCopyPath(dataFile), KeptCopyDigestPath(dataFile),
          ChangesRecordPath(dataFile)};
}

std::unique_ptr<DataStream> FindKeptCopy(const std::string& dataFile) {
  const std::string path = KeptCopyPath(dataFile);
  platform::FileStatus status;
  if (!platform::RegularFileAt(path, status) || !KeptCopySize(status.size)) return nullptr;
  std::unique_ptr<DataStream> kept = DataStream::Open(path, DataStream::Access::ReadOnlyOwnName);
  // Replaced by something else between the look and the read: the snapshot tells.
  if (kept && !KeptCopySize(static_cast<std::uint64_t>(kept->Size()))) kept.reset();
  return kept;
}

KeptCopyLook LookAtKeptCopy(const std::string& dataFile, const DataStream& data, int generation,
                            const ChangesRecord* record) {
  const std::string path = KeptCopyPath(dataFile);
  platform::FileStatus status;
  if (!platform::RegularFileAt(path, status)) {
    if (platform::FileNotFound(path)) return {};
    return Unusable("is no regular file of its own (a link, a folder or something else)");
  }
  if (!KeptCopySize(status.size)) return Unusable("has a size no game's data file has");
  platform::FileResult opened;
  const platform::OpenFile file = platform::OpenFileAt(path, platform::FileMode::ReadOwnName, &opened);
  if (!file) {
    // On Windows a second name of the data file, which this process holds, is shut to it too.
    platform::FileStatus identity;
    if (opened.error == platform::FileError::Busy && platform::PathStatus(path, identity) &&
        identity.SameFile(data.AsRead())) {
      return TheDataFileItself();
    }
    return Unusable(opened.error == platform::FileError::Busy ? "is held open by another program"
                                                              : "could not be opened");
  }
  const DigestFileLook digestFile = ReadKeptCopyDigestFile(dataFile);
  KeptCopyLook look = Unusable("changed while it was read");
  // Read as the data file is: a kept copy that changes while it is read is read once more.
  for (int attempt = 0; attempt < 2; ++attempt) {
    platform::FileStatus before, after;
    if (!platform::FileStatusOf(file.get(), before)) return Unusable("could not be read");
    // The file id from the open handle: a Windows path's status carries none.
    if (before.SameFile(data.AsRead())) return TheDataFileItself();
    if (!KeptCopySize(before.size)) return Unusable("has a size no game's data file has");
    look = before.size == static_cast<std::uint64_t>(data.Size()) ? ComparePieces(file.get(), data.Bytes(), record)
                                                                   : KeptCopyLook{KeptCopyLook::Kind::OtherVersion};
    if (look.kind == KeptCopyLook::Kind::Unusable) look.fault = "could not be read";
    look.digestFile = digestFile;
    // A digest file of a copy of another size is no digest file of this one.
    if (digestFile.state == DigestFileLook::State::Valid && digestFile.recorded.size != before.size &&
        look.kind == KeptCopyLook::Kind::ThisVersion) {
      look = Unusable(kNotTheFileKept);
    }
    // Damaged, or another version of the game: only its digest tells them apart.
    if (look.kind == KeptCopyLook::Kind::OtherVersion && look.HasDigest() &&
        (digestFile.recorded.size != before.size || DigestOfFile(file.get(), before.size) != digestFile.recorded.digest)) {
      look = Unusable(kNotTheFileKept);
    }
    if (!platform::FileStatusOf(file.get(), after)) return Unusable("could not be read");
    if (after == before) break;
    look = Unusable("changed while it was read");
  }
  // Of this version, its digest is compared with it only where it is built from, adopted or restored
  // (commands/kept_copy_verdict.h): a plain Apply pays nothing for that.
  if (look.kind == KeptCopyLook::Kind::ThisVersion && look.HasDigest() &&
      digestFile.recorded.indexes.generation == generation) {
    look.indexDigests = digestFile.recorded.indexes.digests;
  }
  return look;
}

bool SameVersion(std::span<const unsigned char> kept, std::span<const unsigned char> data, const ChangesRecord* record) {
  if (kept.size() != data.size()) return false;
  // Block by block, most of them equal: a comparison call per block, a look at each byte only in
  // the few that differ.
  constexpr std::size_t kBlock = 4096;
  for (std::size_t block = 0; block < kept.size(); block += kBlock) {
    const std::size_t end = std::min(kept.size(), block + kBlock);
    if (std::memcmp(kept.data() + block, data.data() + block, end - block) == 0) continue;
    for (std::size_t at = block; at < end; ++at) {
      if (kept[at] != data[at] && !InsideAValue(at, [&](std::size_t behind) { return kept[behind]; }) &&
          !(record != nullptr && Recorded(*record, static_cast<std::uint32_t>(at)))) {
        return false;
      }
    }
  }
  return true;
}

std::uint64_t KeptCopyDigest(const DataStream& data, std::span<const ValueDifference> differences) {
  const std::span<const unsigned char> bytes = data.Bytes();
  ContentDigest digest;
  std::size_t at = 0;
  for (const ValueDifference& d : differences) {
    digest.Add(bytes.subspan(at, d.position - at));
    digest.Add({&d.kept, 1});
    at = d.position + 1;
  }
  digest.Add(bytes.subspan(at));
  return digest.Value();
}

platform::FileResult WriteKeptCopy(const std::string& dataFile, std::span<const unsigned char> bytes,
                                   std::unique_ptr<DataStream> replaced, const RecordedIndexDigests& indexes) {
  if (replaced) {
    const platform::FileResult previous =
        platform::WriteFileAtomically(PreviousKeptCopyPath(dataFile), AsText(replaced->Bytes()), GameFileOptions());
    if (!previous) return previous;
    replaced.reset();  // closed first: on Windows a file open here cannot be replaced
  }
  // Gone, and on the disk so, before the copy changes: a crash or power cut between the two writes
  // then leaves a copy without a digest, never one with another copy's. A copy that cannot be
  // written stays without one, which it proves itself without.
  const std::string digestPath = KeptCopyDigestPath(dataFile);
  if (!platform::FileNotFound(digestPath)) {
    if (const platform::FileResult removed = platform::RemoveFileDurably(digestPath); !removed) return removed;
  }
  const platform::FileResult copy = platform::WriteFileAtomically(KeptCopyPath(dataFile), AsText(bytes), GameFileOptions());
  if (!copy) return copy;
  return WriteKeptCopyDigest(dataFile, bytes.size(), DigestOf(bytes), indexes);
}

platform::FileResult WriteKeptCopyDigest(const std::string& dataFile, std::uint64_t size, std::uint64_t digest,
                                         const RecordedIndexDigests& indexes) {
  return WriteKeptCopyDigestFile(dataFile, {size, digest, indexes});
}

KeptCopyValues::KeptCopyValues(DataStream& data, std::span<const ValueDifference> differences)
    : data_(data), swapped_(differences.begin(), differences.end()) {
  data_.BeginLayOver();
  for (ValueDifference& d : swapped_) data_.ExchangeSnapshotByte(d.position, d.kept);
}

KeptCopyValues::~KeptCopyValues() {
  for (ValueDifference& d : swapped_) data_.ExchangeSnapshotByte(d.position, d.kept);
  data_.EndLayOver();
}

}  // namespace durodivavu
