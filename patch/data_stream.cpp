#include "patch/data_stream.h"

#include <algorithm>
#include <limits>

#include "platform/file_ops.h"

std::unique_ptr<DataStream> DataStream::Open(const std::string& path, Access access) {
  platform::FileHandle* file = platform::FileOpen(
      path, access == Access::ReadWrite ? platform::FileMode::ReadWrite : platform::FileMode::Read);
  if (file == nullptr) return nullptr;
  std::vector<unsigned char> bytes;
  if (!platform::FileReadAll(file, bytes) ||
      bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    platform::FileClose(file);
    return nullptr;
  }
  return std::unique_ptr<DataStream>(new DataStream(file, std::move(bytes), access == Access::ReadWrite));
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
  WritePending();
  if (writable_ && !platform::FileFlush(file_)) failed_ = true;
  if (!platform::FileClose(file_) && writable_) failed_ = true;
  file_ = nullptr;
  return !failed_;
}
