#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/check.h"
#include "patch/datafile/data_file_lock.h"
#include "platform/file_ops.h"
#include "platform/file_snapshot.h"

namespace durodivavu {

// The game's data file as one snapshot taken when it is opened (platform/file_snapshot.h), behind
// the stream behaviour the scanner and its callers rely on: a position, an end-of-file indicator set only by
// a read that finds no byte and cleared by every seek, and writes that reach the file when the
// stream is closed. What a command reads is one snapshot of the file: a file that another program
// changes while it is read is read once more, and refused when it changes again. The file never
// grows or shrinks: a write past its end is refused. Close writes only the bytes this stream
// changed, and only into the file it read: the file at the path must still be that file, of the
// size and change time it had, holding what was read wherever a write goes. A stream destroyed
// without Close writes nothing. A closed stream holds no bytes.
//
// A stream on the data file holds its lock (data_file_lock.h) from its open to its close: a stream
// opened to change the file the writer's, which keeps every other run of this program out, one
// opened to read it a reader's, which keeps writers out; so that two runs never change one file at
// once, and no run reads it while another changes it.
class DataStream {
 public:
  // ReadOnly: under a reader's lock.
  // ReadOnlyOwnName: the file at the name itself, under no lock (a file beside the data file); a
  // symbolic link there is no file to open.
  // ReadWrite: under the writer's lock.
  // Preview: opened for reading only, under a reader's lock; writes change the snapshot alone, and
  // no close ever writes them to the file.
  enum class Access { ReadOnly, ReadOnlyOwnName, ReadWrite, Preview };
  enum class OpenFailure {
    None,
    CannotOpen,
    HeldByOtherRun,  // another run of this program changing the file, for as long as it was waited for
    ReadByOtherRun,  // other runs reading it, for as long as a run that changes it waited
    HeldByLockFile,  // another run's lock file beside it, or one whose run cannot be told gone
    TooLarge,
    ChangedWhileRead,
  };

  // Positions are signed 32-bit numbers: a file this large or larger is no game's data file.
  static constexpr std::uint64_t kSizeLimit = std::uint64_t{1} << 31;
  // The lock's byte: the first a data file can never hold.
  static constexpr std::uint64_t kWriterLockByte = kDataFileLockByte;
  static_assert(kWriterLockByte == kSizeLimit);

  // Empty when the file cannot be opened or read whole, when another run holds its writer lock,
  // when it is too large (never read then) and when it changed while it was read, twice; `failure`
  // tells which, and `cause`, when given, the system's result of the open that failed.
  static std::unique_ptr<DataStream> Open(const std::string& path, Access access, OpenFailure& failure,
                                          platform::FileResult* cause = nullptr);
  static std::unique_ptr<DataStream> Open(const std::string& path, Access access);
  // An in-memory stream with no file behind it, for tests and benchmarks.
  static std::unique_ptr<DataStream> FromBytes(std::vector<unsigned char> bytes);

  DataStream(const DataStream&) = delete;
  DataStream& operator=(const DataStream&) = delete;
  // Releases the file and its lock; never writes.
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
  // Changes the snapshot; the file gets the changed bytes when the stream is closed, in file order,
  // each run of adjacent changed bytes in one write.
  bool WriteByte(unsigned char byte);
  // Writes what was changed, puts it on the disk and closes; false when any check, write, sync or
  // the close failed. Idempotent.
  bool Close();
  // Whether the name still leads to the file that was read, of the size and change time it had:
  // for a command that puts another file in its place under the writer lock. False, and
  // ChangedByOtherProgram, when it does not.
  bool StillAsRead();
  bool WriteFailed() const { return failed_; }
  // The first failure of the close, with its cause: the system's result of the call that failed
  // (a change by another program is Other, a file cut since is Short).
  const platform::FileResult& Failure() const { return failure_; }
  // The snapshot as it was read again, every write to it taken back: for a stream a command wrote
  // to in memory only, to tell what it would write (Access::Preview).
  void RevertWrites();
  // What keeps the other runs off the file while the stream is open.
  LockKind HeldBy() const { return lockKind_; }
  // Whether anything was written to the snapshot since it was taken.
  bool Changed() const { return !original_.empty(); }
  // The positions whose bytes differ from what the file held when it was read, in file order.
  std::vector<std::size_t> ChangedPositions() const;
  // The byte at `position` as the file held it when it was read, whatever was written since.
  unsigned char OriginalByte(std::size_t position) const;
  // After a close that found, before its first write, the file at the path no longer the file this
  // stream read or no longer holding what it read: nothing was written to it.
  bool ChangedByOtherProgram() const { return changedOutside_; }
  // After a close that found, once it had begun to write, the file changed or cut by another
  // program, or the name leading elsewhere: some of the changes may be in the file and some not.
  bool ChangedWhileWritten() const { return changedWhileWritten_; }
  // After a close whose writes were made and whose look at the file afterwards failed: nothing tells
  // whether another program changed it meanwhile.
  bool NotCheckedAfterWrites() const { return notChecked_; }

  std::span<const unsigned char> Bytes() const { return {bytes_, size_}; }
  // Which file was read, its size and change time then (no file: all zero).
  const platform::FileStatus& AsRead() const { return read_; }
  // Another file's bytes of the same layout laid over the snapshot, outside the record of the
  // stream's writes: each exchanged with `byte` between the two calls, while nothing is written.
  void BeginLayOver() { ++layOvers_; }
  void ExchangeSnapshotByte(std::size_t position, unsigned char& byte) {
    Check(layOvers_ > 0 && position < size_);
    std::swap(bytes_[position], byte);
  }
  void EndLayOver() {
    Check(layOvers_ > 0);
    --layOvers_;
  }
  // This run replaced a second name of the file (a hard link beside it), which moved the file's
  // change time with its count of names: the file's status is taken again, if it is still the
  // file read, of the size it had.
  void NoteOwnLinkReplaced();
  // Which snapshot the stream holds: a number no other snapshot of this process has, never 0, for
  // what is kept of it elsewhere (the scanner's byte ranks, scan/stream_byte_ranks.h).
  std::uint64_t SnapshotId() const { return snapshotId_; }
  // For the scanner, which works on the bytes directly and then leaves the stream where a
  // byte-at-a-time scan would have left it: at a position, which is never negative.
  void SetScanState(std::int32_t position, bool eof) {
    Check(position >= 0);
    pos_ = position;
    eof_ = eof;
  }

 private:
  DataStream(std::string path, platform::OpenFile file, bool writable, bool writesToFile)
      : path_(std::move(path)), file_(std::move(file)), writable_(writable), writesToFile_(writesToFile) {}
  struct Range {
    std::size_t begin, end;
  };
  OpenFailure Load();
  std::vector<Range> ChangedRanges() const;
  std::vector<Range> ReadBack(const std::vector<Range>& ranges);
  void WriteRanges(const std::vector<Range>& writes, std::size_t end);
  void WriteBack();
  void Fail(const platform::FileResult& cause);
  void Release();

  std::string path_;
  platform::OpenFile file_;
  std::optional<platform::LockFile> lockFile_;  // released after the file
  LockKind lockKind_ = LockKind::None;
  bool writable_;      // the snapshot takes writes
  bool writesToFile_;  // the close writes them to the file
  platform::FileStatus read_;               // the file as it was when it was read
  platform::FileSnapshot snapshot_;         // the file's bytes, or
  std::vector<unsigned char> given_;        // the bytes given
  unsigned char* bytes_ = nullptr;          // whichever of the two holds them
  std::size_t size_ = 0;
  std::uint64_t snapshotId_ = 0;
  std::int32_t pos_ = 0;
  bool eof_ = false;
  bool failed_ = false;
  platform::FileResult failure_;
  bool changedOutside_ = false;
  bool changedWhileWritten_ = false;
  bool notChecked_ = false;
  int layOvers_ = 0;  // another file's bytes laid over the snapshot: no write may be recorded
  // What the file held at each position written: the byte each write found there, in the order of
  // the writes, sorted by position (the first write's kept) when it is asked for or grows long. A
  // flat record, where a node per written byte cost an allocation each.
  struct WrittenByte {
    std::int32_t position;
    unsigned char found;
  };
  const std::vector<WrittenByte>& Originals() const;
  mutable std::vector<WrittenByte> original_;
  mutable std::size_t settled_ = 0;  // how many of them, from the first, are sorted and once each
};

}  // namespace durodivavu
