#include "patch/datafile/data_stream.h"

#include <algorithm>
#include <limits>
#include <new>

namespace durodivavu {

std::unique_ptr<DataStream> DataStream::Open(const std::string& path, Access access, bool& tooLarge) {
  tooLarge = false;
  platform::FileHandle* file = platform::FileOpen(
      path, access == Access::ReadWrite ? platform::FileMode::ReadWrite : platform::FileMode::Read);
  if (file == nullptr) return nullptr;
  std::unique_ptr<DataStream> stream(new DataStream(file, access == Access::ReadWrite));
  if (!stream->Load(tooLarge)) {
    stream->Release();
    platform::FileClose(file);
    stream->file_ = nullptr;
    return nullptr;
  }
  return stream;
}

std::unique_ptr<DataStream> DataStream::Open(const std::string& path, Access access) {
  bool tooLarge = false;
  return Open(path, access, tooLarge);
}

std::unique_ptr<DataStream> DataStream::FromBytes(std::vector<unsigned char> bytes) {
  std::unique_ptr<DataStream> stream(new DataStream(nullptr, true));
  stream->size_ = bytes.size();
  stream->read_.reset(new unsigned char[std::max<std::size_t>(bytes.size(), 1)]);
  std::copy(bytes.begin(), bytes.end(), stream->read_.get());
  stream->bytes_ = stream->read_.get();
  return stream;
}

bool DataStream::Load(bool& tooLarge) {
  std::uint64_t size = 0;
  if (!platform::FileSize(file_, size)) return false;
  // Refused before any memory is taken for it.
  tooLarge = size >= kSizeLimit;
  if (tooLarge) return false;
  size_ = static_cast<std::size_t>(size);
  if (size == 0) return true;
  // A mapping costs no copy of the file and no page that is not read; reading costs both, so it
  // is only the way out where the file cannot be mapped. The buffer is not zero-filled first.
  if (platform::FileMap(file_, size, view_)) {
    bytes_ = view_.bytes;
    return true;
  }
  read_.reset(new (std::nothrow) unsigned char[size_]);
  bytes_ = read_.get();
  return bytes_ != nullptr && platform::FileReadAt(file_, 0, bytes_, size_);
}

// Drops the bytes; a mapping that cannot be released is a failure like a failed close.
void DataStream::Release() {
  if (view_.bytes != nullptr && !platform::FileUnmap(view_) && writable_) failed_ = true;
  read_.reset();
  bytes_ = nullptr;
  size_ = 0;
}

DataStream::~DataStream() { Close(); }

bool DataStream::ReadAt(std::size_t offset, unsigned char* bytes, std::size_t count) const {
  if (offset > size_ || count > size_ - offset) return false;
  if (file_ != nullptr) return platform::FileReadAt(file_, offset, bytes, count);
  std::copy(bytes_ + offset, bytes_ + offset + count, bytes);
  return true;
}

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
  // A write just behind the last range, or a little after it, extends it: at close the two would
  // be written as one anyway, and the list stays short enough to sort for nothing.
  if (!dirty_.empty() && dirty_.back().first <= pos_ && pos_ <= std::int64_t{dirty_.back().second} + kJoinGap) {
    dirty_.back().second = std::max(dirty_.back().second, pos_ + 1);
  } else {
    dirty_.emplace_back(pos_, pos_ + 1);
  }
  ++pos_;
  return true;
}

bool DataStream::WritePending() {
  if (dirty_.empty() || file_ == nullptr) {
    dirty_.clear();
    return !failed_;
  }
  // In file order, with ranges close to each other written as one.
  std::sort(dirty_.begin(), dirty_.end());
  std::pair<std::int32_t, std::int32_t> run = dirty_.front();
  auto write = [this](std::pair<std::int32_t, std::int32_t> r) {
    if (!platform::FileWriteAt(file_, static_cast<std::size_t>(r.first), bytes_ + r.first,
                               static_cast<std::size_t>(r.second - r.first))) {
      failed_ = true;
    }
  };
  for (const auto& range : dirty_) {
    if (range.first <= std::int64_t{run.second} + kJoinGap) {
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
  if (file_ == nullptr) {
    WritePending();
    Release();
    return !failed_;
  }
  if (writable_) {
    // Cut short or grown by another program since it was opened: writing back what this stream
    // holds would restore stale bytes or land beside the other program's.
    std::uint64_t size = 0;
    const bool told = platform::FileSize(file_, size);
    if (!told || size != size_) {
      changedOutside_ = told;
      failed_ = true;
      dirty_.clear();
    }
  }
  WritePending();
  if (writable_ && !platform::FileFlush(file_)) failed_ = true;
  Release();  // a failed unmap counts as a failed close
  if (!platform::FileClose(file_) && writable_) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace durodivavu
