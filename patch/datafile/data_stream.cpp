#include "patch/datafile/data_stream.h"

#include <algorithm>
#include <limits>

namespace durodivavu {
namespace {

// Changed ranges this close are written as one: a few large writes instead of one per constant.
// The unchanged bytes between them are checked like the changed ones before they are written.
constexpr std::size_t kJoinGap = 4096;
// The read-back before the writes goes in pieces of this size: no buffer as large as a range.
constexpr std::size_t kReadBackPiece = 64 * 1024;

struct Range {
  std::size_t begin, end;
};

// A byte the stream changed: where, and what the file held there when it was read.
struct Change {
  std::size_t position;
  unsigned char original;
};

}  // namespace

std::unique_ptr<DataStream> DataStream::Open(const std::string& path, Access access, OpenFailure& failure) {
  failure = OpenFailure::CannotOpen;
  const bool writable = access == Access::ReadWrite;
  const platform::FileMode mode = writable                                ? platform::FileMode::ReadWrite
                                  : access == Access::ReadOnlyOwnName ? platform::FileMode::ReadOwnName
                                                                      : platform::FileMode::Read;
  platform::FileHandle* file = platform::FileOpen(path, mode);
  if (file == nullptr) return nullptr;
  std::unique_ptr<DataStream> stream(new DataStream(path, file, writable));
  failure = stream->Load();
  if (failure != OpenFailure::None) {
    platform::FileClose(file);
    stream->file_ = nullptr;
    stream->Release();
    return nullptr;
  }
  return stream;
}

std::unique_ptr<DataStream> DataStream::Open(const std::string& path, Access access) {
  OpenFailure failure = OpenFailure::None;
  return Open(path, access, failure);
}

std::unique_ptr<DataStream> DataStream::FromBytes(std::vector<unsigned char> bytes) {
  std::unique_ptr<DataStream> stream(new DataStream({}, nullptr, true));
  stream->given_ = std::move(bytes);
  stream->bytes_ = stream->given_.data();
  stream->size_ = stream->given_.size();
  return stream;
}

// Another program may be writing the file while it is read: what was read is a snapshot only when
// the file's size and change time are the same before and after.
DataStream::OpenFailure DataStream::Load() {
  for (int attempt = 0; attempt < 2; ++attempt) {
    platform::FileStatus before, after;
    if (!platform::FileStatusOf(file_, before)) return OpenFailure::CannotOpen;
    // Refused before any memory is taken for it.
    if (before.size >= kSizeLimit) return OpenFailure::TooLarge;
    const auto size = static_cast<std::size_t>(before.size);
    const bool read = platform::FileTakeSnapshot(file_, size, snapshot_);
    if (!platform::FileStatusOf(file_, after)) return OpenFailure::CannotOpen;
    if (after != before) continue;
    if (!read) return OpenFailure::CannotOpen;
    read_ = before;
    bytes_ = snapshot_.Bytes();
    size_ = size;
    return OpenFailure::None;
  }
  snapshot_.Release();
  return OpenFailure::ChangedWhileRead;
}

void DataStream::Release() {
  snapshot_.Release();
  given_ = {};
  original_ = {};
  bytes_ = nullptr;
  size_ = 0;
}

DataStream::~DataStream() { Close(); }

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
  if (!writable_ || pos_ >= Size()) {
    failed_ = true;
    return false;
  }
  unsigned char& at = bytes_[static_cast<std::size_t>(pos_)];
  original_.try_emplace(pos_, at);
  at = byte;
  ++pos_;
  return true;
}

void DataStream::WriteBack() {
  // What the file held at each byte that is now different, in file order.
  std::vector<Change> changes;
  for (const auto& [written, original] : original_) {
    const auto position = static_cast<std::size_t>(written);
    if (bytes_[position] != original) changes.push_back({position, original});
  }
  std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.position < b.position; });
  std::vector<Range> ranges;
  for (const Change& c : changes) {
    if (!ranges.empty() && c.position <= ranges.back().end + kJoinGap) {
      ranges.back().end = c.position + 1;
    } else {
      ranges.push_back({c.position, c.position + 1});
    }
  }

  // Whether the name still leads to the file that was read, as it was. A check that cannot be made
  // is a failure of its own: nothing is written either way.
  const auto stillTheFile = [this](bool sameChangeTime) {
    platform::FileStatus atPath, handle;
    if (!platform::PathStatus(path_, atPath) || !platform::FileStatusOf(file_, handle)) {
      failed_ = true;
      return false;
    }
    if (atPath.SameFile(read_) && handle.size == read_.size && (!sameChangeTime || handle.changed == read_.changed)) {
      return true;
    }
    changedOutside_ = failed_ = true;
    return false;
  };
  if (!stillTheFile(true)) return;
  if (ranges.empty()) return;

  // The file must still hold what was read wherever a write goes, the bytes joined in included.
  std::unique_ptr<unsigned char[]> piece(new unsigned char[kReadBackPiece]);
  auto change = changes.begin();
  for (const Range& range : ranges) {
    for (std::size_t at = range.begin; at < range.end; at += kReadBackPiece) {
      const std::size_t count = std::min(kReadBackPiece, range.end - at);
      if (!platform::FileReadAt(file_, at, piece.get(), count)) {
        failed_ = true;
        return;
      }
      for (std::size_t i = 0; i < count; ++i) {
        unsigned char expected = bytes_[at + i];
        if (change != changes.end() && change->position == at + i) expected = (change++)->original;
        if (piece[i] != expected) {
          changedOutside_ = failed_ = true;
          return;
        }
      }
    }
  }

  for (const Range& range : ranges) {
    Check(range.end <= size_);  // never a byte past what was read
    if (!platform::FileWriteAt(file_, range.begin, bytes_ + range.begin, range.end - range.begin)) failed_ = true;
  }
  if (!platform::FileFlush(file_)) failed_ = true;
  // Our own writes changed the change time; the name and the size tell whether they reached the
  // file at the path.
  stillTheFile(false);
}

bool DataStream::Close() {
  if (file_ != nullptr) {
    if (writable_) WriteBack();
    if (!platform::FileClose(file_) && writable_) failed_ = true;
    file_ = nullptr;
  }
  Release();
  return !failed_;
}

}  // namespace durodivavu
