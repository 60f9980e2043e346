#include "patch/data_stream.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/file_ops.h"

std::unique_ptr<DataStream> DataStream::Open(const std::string& path, Access access, bool& tooLarge) {
  tooLarge = false;
  platform::FileHandle* file = platform::FileOpen(
      path, access == Access::ReadWrite ? platform::FileMode::ReadWrite : platform::FileMode::Read);
  if (file == nullptr) return nullptr;
  const std::optional<std::uint64_t> size = platform::FileSize(file);
  tooLarge = size && *size >= kSizeLimit;
  std::vector<unsigned char> bytes;
  // Read no more than the size just told: a file that grew meanwhile is no longer the one sized.
  if (!size || tooLarge || !platform::FileReadAll(file, bytes, static_cast<std::size_t>(*size)) ||
      bytes.size() != *size) {
    platform::FileClose(file);
    return nullptr;
  }
  return std::unique_ptr<DataStream>(new DataStream(file, std::move(bytes), access == Access::ReadWrite));
}

std::unique_ptr<DataStream> DataStream::Open(const std::string& path, Access access) {
  bool tooLarge = false;
  return Open(path, access, tooLarge);
}

std::unique_ptr<DataStream> DataStream::FromBytes(std::vector<unsigned char> bytes) {
  return std::unique_ptr<DataStream>(new DataStream(nullptr, std::move(bytes), true));
}

DataStream::DataStream(platform::FileHandle* file, std::vector<unsigned char> bytes, bool writable)
    : file_(file), bytes_(std::move(bytes)), writable_(writable) {}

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
  bytes_[static_cast<std::size_t>(pos_)] = byte;
  if (!dirty_.empty() && dirty_.back().second == pos_) {
    ++dirty_.back().second;
  } else {
    dirty_.emplace_back(pos_, pos_ + 1);
  }
  ++pos_;
  return true;
}

bool DataStream::Flush() { return !failed_; }

bool DataStream::WritePending() {
  if (dirty_.empty() || file_ == nullptr) {
    dirty_.clear();
    return !failed_;
  }
  // In file order, with ranges close to each other written as one: the bytes between them are the
  // file's own, read when it was opened. A few large writes instead of one per constant.
  constexpr std::int32_t kJoinGap = 4096;
  std::sort(dirty_.begin(), dirty_.end());
  std::pair<std::int32_t, std::int32_t> run = dirty_.front();
  auto write = [this](std::pair<std::int32_t, std::int32_t> r) {
    if (!platform::FileWriteAt(file_, static_cast<std::size_t>(r.first), bytes_.data() + r.first,
                               static_cast<std::size_t>(r.second - r.first))) {
      failed_ = true;
    }
  };
  for (const auto& range : dirty_) {
    if (range.first <= run.second + kJoinGap) {
      run.second = std::max(run.second, range.second);
    } else {
      write(run);
      run = range;
    }
  }
  write(run);
  dirty_.clear();
  return !failed_;
}

bool DataStream::Close() {
  if (file_ == nullptr) return WritePending();
  if (writable_) {
    // Cut short or grown by another program since it was read: writing back what this stream
    // holds would restore stale bytes or land beside the other program's.
    const std::optional<std::uint64_t> size = platform::FileSize(file_);
    if (!size || *size != bytes_.size()) {
      changedOutside_ = size.has_value();
      failed_ = true;
      dirty_.clear();
    }
  }
  WritePending();
  if (writable_ && !platform::FileFlush(file_)) failed_ = true;
  if (!platform::FileClose(file_) && writable_) failed_ = true;
  file_ = nullptr;
  return !failed_;
}
