#include "patch/datafile/data_stream.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

namespace durodivavu {
namespace {

// The read-back before the writes reads the file in pieces of at most this size, each covering as
// many changed ranges as fit: a few reads in place of one per constant.
constexpr std::size_t kReadBackPiece = 64 * 1024;
constexpr std::size_t kJoinedGap = 4096;

DataStream::OpenFailure FailureOf(LockRefusal refusal) {
  switch (refusal) {
    case LockRefusal::None: return DataStream::OpenFailure::None;
    case LockRefusal::CannotOpen: return DataStream::OpenFailure::CannotOpen;
    case LockRefusal::HeldByWriter: return DataStream::OpenFailure::HeldByOtherRun;
    case LockRefusal::HeldByReaders: return DataStream::OpenFailure::ReadByOtherRun;
    case LockRefusal::HeldByLockFile: return DataStream::OpenFailure::HeldByLockFile;
  }
  return DataStream::OpenFailure::CannotOpen;
}

// One count for every stream of the process, whichever thread opens it.
std::uint64_t NextSnapshotId() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

}  // namespace

std::unique_ptr<DataStream> DataStream::Open(const std::string& path, Access access, OpenFailure& failure,
                                             platform::FileResult* cause) {
  failure = OpenFailure::CannotOpen;
  const bool writesToFile = access == Access::ReadWrite;
  LockedDataFile held;
  if (access == Access::ReadOnlyOwnName) {
    held.file = platform::OpenFileAt(path, platform::FileMode::ReadOwnName, &held.cause);
  } else {
    LockRefusal refusal = LockRefusal::None;
    held = OpenUnderLock(path, writesToFile ? LockRole::Writes : LockRole::Reads, refusal);
    failure = FailureOf(refusal);
  }
  if (cause != nullptr) *cause = held.cause;
  if (!held.file) return nullptr;
  std::unique_ptr<DataStream> stream(
      new DataStream(path, std::move(held.file), writesToFile || access == Access::Preview, writesToFile));
  stream->lockFile_ = std::move(held.lockFile);
  stream->lockKind_ = held.kind;
  failure = stream->Load();
  if (failure != OpenFailure::None) return nullptr;  // released by the destructor, nothing written
  return stream;
}

std::unique_ptr<DataStream> DataStream::Open(const std::string& path, Access access) {
  OpenFailure failure = OpenFailure::None;
  return Open(path, access, failure);
}

std::unique_ptr<DataStream> DataStream::FromBytes(std::vector<unsigned char> bytes) {
  std::unique_ptr<DataStream> stream(new DataStream({}, {}, true, true));
  stream->given_ = std::move(bytes);
  stream->bytes_ = stream->given_.data();
  stream->size_ = stream->given_.size();
  stream->snapshotId_ = NextSnapshotId();
  return stream;
}

// Another program may be writing the file while it is read: what was read is a snapshot only when
// the file's size and change time are the same before and after.
DataStream::OpenFailure DataStream::Load() {
  for (int attempt = 0; attempt < 2; ++attempt) {
    platform::FileStatus before, after;
    if (!platform::FileStatusOf(file_.get(), before)) return OpenFailure::CannotOpen;
    // Refused before any memory is taken for it.
    if (before.size >= kSizeLimit) return OpenFailure::TooLarge;
    const auto size = static_cast<std::size_t>(before.size);
    const bool read = static_cast<bool>(platform::FileTakeSnapshot(file_.get(), size, snapshot_));
    if (!platform::FileStatusOf(file_.get(), after)) return OpenFailure::CannotOpen;
    if (after != before) continue;
    if (!read) return OpenFailure::CannotOpen;
    read_ = before;
    bytes_ = snapshot_.Bytes();
    size_ = size;
    snapshotId_ = NextSnapshotId();
    return OpenFailure::None;
  }
  snapshot_.Release();
  return OpenFailure::ChangedWhileRead;
}

void DataStream::Release() {
  file_.reset();
  lockFile_.reset();
  snapshot_.Release();
  given_ = {};
  original_ = {};
  settled_ = 0;
  bytes_ = nullptr;
  size_ = 0;
}

DataStream::~DataStream() { Release(); }

bool DataStream::Seek(std::int32_t position) {
  if (position < 0) return false;
  pos_ = position;
  eof_ = false;
  return true;
}

bool DataStream::SeekRelative(std::int32_t delta) {
  const std::int64_t target = std::int64_t{pos_} + delta;
  if (target > std::numeric_limits<std::int32_t>::max()) return false;
  return Seek(static_cast<std::int32_t>(std::max<std::int64_t>(target, -1)));
}

int DataStream::ReadByte() {
  if (pos_ >= Size()) {
    eof_ = true;
    return -1;
  }
  return bytes_[static_cast<std::size_t>(pos_++)];
}

bool DataStream::WriteByte(unsigned char byte) {
  Check(layOvers_ == 0);  // it would record another file's byte as this one's
  if (!writable_ || pos_ >= Size()) {
    Fail({platform::FileError::Refused, 0});
    return false;
  }
  unsigned char& at = bytes_[static_cast<std::size_t>(pos_)];
  original_.push_back({pos_, at});
  // A file's writes repeat few places, but a damaged index may repeat one many times.
  if (original_.size() >= 2 * settled_ + 4096) Originals();
  at = byte;
  ++pos_;
  return true;
}

void DataStream::NoteOwnLinkReplaced() {
  platform::FileStatus now;
  if (file_ && platform::FileStatusOf(file_.get(), now) && now.SameFile(read_) && now.size == read_.size) {
    read_.changed = now.changed;
  }
}

bool DataStream::StillAsRead() {
  platform::FileStatus atPath, handle;
  if (const platform::FileResult path = platform::PathStatus(path_, atPath); !path) {
    Fail(path);
    return false;
  }
  if (const platform::FileResult held = platform::FileStatusOf(file_.get(), handle); !held) {
    Fail(held);
    return false;
  }
  if (atPath.SameFile(read_) && handle.size == read_.size && handle.changed == read_.changed) return true;
  changedOutside_ = true;
  Fail({platform::FileError::Other, 0});
  return false;
}

const std::vector<DataStream::WrittenByte>& DataStream::Originals() const {
  if (settled_ == original_.size()) return original_;
  const auto byPosition = [](const WrittenByte& a, const WrittenByte& b) { return a.position < b.position; };
  // Stable: of the writes to one place, the first, which found the file's own byte, stays first.
  std::stable_sort(original_.begin(), original_.end(), byPosition);
  const auto samePlace = [](const WrittenByte& a, const WrittenByte& b) { return a.position == b.position; };
  original_.erase(std::unique(original_.begin(), original_.end(), samePlace), original_.end());
  settled_ = original_.size();
  return original_;
}

unsigned char DataStream::OriginalByte(std::size_t position) const {
  const std::vector<WrittenByte>& originals = Originals();
  const auto at = static_cast<std::int32_t>(position);
  const auto written = std::lower_bound(originals.begin(), originals.end(), at,
                                        [](const WrittenByte& w, std::int32_t p) { return w.position < p; });
  return written != originals.end() && written->position == at ? written->found : bytes_[position];
}

std::vector<std::size_t> DataStream::ChangedPositions() const {
  std::vector<std::size_t> changes;
  for (const WrittenByte& written : Originals()) {
    const auto position = static_cast<std::size_t>(written.position);
    if (bytes_[position] != written.found) changes.push_back(position);
  }
  return changes;
}

std::vector<DataStream::Range> DataStream::ChangedRanges() const {
  // Every byte that is now different, in file order, and the runs of adjacent ones, none longer
  // than a piece of the read-back.
  std::vector<Range> ranges;
  for (const std::size_t at : ChangedPositions()) {
    if (!ranges.empty() && at == ranges.back().end && ranges.back().end - ranges.back().begin < kReadBackPiece) {
      ranges.back().end = at + 1;
    } else {
      ranges.push_back({at, at + 1});
    }
  }
  return ranges;
}

// The file must still hold what was read wherever a write goes, and around it: read back through
// the handle, as the file is now. What is written: the runs of changed bytes, those of one piece
// joined across gaps shorter than a page, which were just read back as they were read (one write
// in place of many, and no page written that holds no change). Empty, with the failure kept, when
// the file no longer holds what was read.
std::vector<DataStream::Range> DataStream::ReadBack(const std::vector<Range>& ranges) {
  std::unique_ptr<unsigned char[]> piece(new unsigned char[kReadBackPiece]);
  std::vector<Range> writes;
  for (std::size_t first = 0; first < ranges.size();) {
    const std::size_t begin = ranges[first].begin;
    std::size_t last = first;
    while (last + 1 < ranges.size() && ranges[last + 1].end - begin <= kReadBackPiece) ++last;
    const std::size_t count = ranges[last].end - begin;
    if (const platform::FileResult read = platform::FileReadAt(file_.get(), begin, piece.get(), count); !read) {
      changedOutside_ = read.error == platform::FileError::Short;  // cut since it was read
      Fail(read);
      return {};
    }
    bool same = true;
    for (std::size_t r = first; r <= last && same; ++r) {
      for (std::size_t at = ranges[r].begin; at < ranges[r].end; ++at) {
        same = same && piece[at - begin] == OriginalByte(at);
        piece[at - begin] = bytes_[at];
      }
    }
    if (!same || std::memcmp(piece.get(), bytes_ + begin, count) != 0) {
      changedOutside_ = true;
      Fail({platform::FileError::Other, 0});
      return {};
    }
    for (std::size_t r = first; r <= last; ++r) {
      if (r != first && ranges[r].begin - writes.back().end < kJoinedGap) {
        writes.back().end = ranges[r].end;
      } else {
        writes.push_back(ranges[r]);
      }
    }
    first = last + 1;
  }
  return writes;
}

// The writes, each after a look at the file's size: a file cut since is never grown back. The
// first look comes before any write, for the end of the last one (`end`).
void DataStream::WriteRanges(const std::vector<Range>& writes, std::size_t end) {
  platform::FileStatus now;
  for (std::size_t w = 0; w < writes.size(); ++w) {
    const Range& range = writes[w];
    Check(range.end <= size_);  // never a byte past what was read
    const std::size_t needed = w == 0 ? end : range.end;
    if (const platform::FileResult status = platform::FileStatusOf(file_.get(), now); !status || now.size < needed) {
      (w == 0 ? changedOutside_ : changedWhileWritten_) = status && now.size < needed;
      Fail(status ? platform::FileResult{platform::FileError::Short, 0} : status);
      return;
    }
    if (const platform::FileResult written =
            platform::FileWriteAt(file_.get(), range.begin, bytes_ + range.begin, range.end - range.begin);
        !written) {
      Fail(written);
    }
  }
  if (const platform::FileResult synced = platform::FileSync(file_.get()); !synced) Fail(synced);
}

void DataStream::WriteBack() {
  const std::vector<Range> ranges = ChangedRanges();
  // A check that cannot be made is a failure of its own: nothing is written either way.
  if (!StillAsRead() || ranges.empty()) return;
  const std::vector<Range> writes = ReadBack(ranges);
  if (writes.empty()) return;
  WriteRanges(writes, ranges.back().end);
  if (failed_ && (changedOutside_ || changedWhileWritten_)) return;
  // Our own writes changed the change time; the name and the size tell whether another program
  // cut, grew or replaced the file while they were made.
  platform::FileStatus atPath, handle;
  const platform::FileResult path = platform::PathStatus(path_, atPath);
  const platform::FileResult held = platform::FileStatusOf(file_.get(), handle);
  // No look, no change told: the writes were made. (A name that leads nowhere is a change.)
  if ((!path && path.error != platform::FileError::NotFound) || !held) {
    notChecked_ = true;
    Fail(!held ? held : path);
    return;
  }
  if (!path || !atPath.SameFile(read_) || handle.size != read_.size) {
    changedWhileWritten_ = true;
    Fail({platform::FileError::Other, 0});
  }
}

void DataStream::Fail(const platform::FileResult& cause) {
  if (!failed_) failure_ = cause;
  failed_ = true;
}

void DataStream::RevertWrites() {
  Check(!writesToFile_);
  for (const WrittenByte& written : Originals()) bytes_[static_cast<std::size_t>(written.position)] = written.found;
  original_.clear();
  settled_ = 0;
}

bool DataStream::Close() {
  if (file_.get()) {
    if (writesToFile_) WriteBack();
    if (const platform::FileResult closed = platform::FileClose(file_.release()); !closed && writesToFile_) Fail(closed);
  }
  Release();
  return !failed_;
}

}  // namespace durodivavu
