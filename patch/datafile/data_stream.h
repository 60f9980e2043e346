#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/check.h"
#include "platform/file_ops.h"

namespace durodivavu {

// The game's data file, mapped into memory (or, where it cannot be mapped, read into it once), behind the stream behaviour the scanner and its
// callers rely on: a position, an end-of-file indicator set only by a read that finds no byte and
// cleared by every seek, and writes that reach the file at their offsets at close.
// The file never grows or shrinks: a write past its end is refused, and nothing is written back
// when another program has changed the file's size meanwhile. The mapping is private: a change
// stays in this process until the stream writes it to the file at close. A closed stream holds no
// bytes.
class DataStream {
 public:
  enum class Access { ReadOnly, ReadWrite };

  // Positions are signed 32-bit numbers: a file this large or larger is no game's data file.
  static constexpr std::uint64_t kSizeLimit = std::uint64_t{1} << 31;

  // Empty when the file cannot be opened or read, and when it is too large; `tooLarge` tells the
  // last apart. A file too large is never read.
  static std::unique_ptr<DataStream> Open(const std::string& path, Access access, bool& tooLarge);
  static std::unique_ptr<DataStream> Open(const std::string& path, Access access);
  // An in-memory stream with no file behind it, for tests and benchmarks.
  static std::unique_ptr<DataStream> FromBytes(std::vector<unsigned char> bytes);

  DataStream(const DataStream&) = delete;
  DataStream& operator=(const DataStream&) = delete;
  ~DataStream();

  std::int32_t Size() const { return static_cast<std::int32_t>(size_); }
  std::int32_t Tell() const { return pos_; }
  bool Eof() const { return eof_; }

  // A negative target leaves the position as it is and returns false, as a failed fseek does.
  bool Seek(std::int32_t position);
  // False, the position kept, when the target lies beyond what a position can hold.
  bool SeekRelative(std::int32_t delta);
  void SeekToEnd() { Seek(Size()); }
  void Rewind() { Seek(0); }

  // The next byte, or -1 (setting the end-of-file indicator) when there is none.
  int ReadByte();
  // The bytes reach the file when the stream is closed, in file order and in as few writes as
  // possible: hundreds of two-byte writes would each cost a system call.
  bool WriteByte(unsigned char byte);
  // Writes what was changed and closes; false when any write, flush or the close failed. Idempotent.
  // Writes nothing when the file's size is no longer the size it had when it was opened.
  bool Close();
  bool WriteFailed() const { return failed_; }
  // After a close that wrote nothing because another program had changed the file's size.
  bool ChangedByOtherProgram() const { return changedOutside_; }

  std::span<const unsigned char> Bytes() const { return {bytes_, size_}; }
  // Exactly `count` bytes from `offset` as the file holds them, read from the file rather than
  // through the mapping, which would bring in the pages around them that no search reads.
  bool ReadAt(std::size_t offset, unsigned char* bytes, std::size_t count) const;
  // Kept for the scanner (scan/byte_sample.h) from its first search: which bytes this file holds
  // least often.
  std::optional<std::array<std::uint64_t, 256>>& AnchorRanks() const { return anchorRanks_; }
  // For the scanner, which works on the bytes directly and then leaves the stream where a
  // byte-at-a-time scan would have left it: at a position, which is never negative.
  void SetScanState(std::int32_t position, bool eof) {
    Check(position >= 0);
    pos_ = position;
    eof_ = eof;
  }

 private:
  DataStream(platform::FileHandle* file, bool writable) : file_(file), writable_(writable) {}
  bool Load(bool& tooLarge);
  bool WritePending();
  void Release();

  platform::FileHandle* file_;
  bool writable_;
  platform::FileView view_;                 // the mapped file, or
  std::unique_ptr<unsigned char[]> read_;   // the file read into memory, or the bytes given
  unsigned char* bytes_ = nullptr;          // whichever of the two holds them
  std::size_t size_ = 0;
  mutable std::optional<std::array<std::uint64_t, 256>> anchorRanks_;
  std::int32_t pos_ = 0;
  bool eof_ = false;
  bool failed_ = false;
  bool changedOutside_ = false;
  std::vector<std::pair<std::int32_t, std::int32_t>> dirty_;  // [begin, end) not yet in the file
  // Ranges this close are written as one: the bytes between them are the file's own, read when it
  // was opened. A few large writes instead of one per constant.
  static constexpr std::int32_t kJoinGap = 4096;
};

}  // namespace durodivavu
