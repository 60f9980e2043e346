#pragma once
// The record of the data file as this program last left it, Varnok.dat.changes beside it: the
// file's size, the digest of the file this program first wrote into (its base: the kept copy, or
// the data file as found where none could be kept), and every byte this program left other than the
// base, with both values. With it a later run tells this program's own writes from another
// program's changes, and a file that still carries them from one put back whole by the game's
// launcher or an update. Before each write into the data file the record already holds what the
// write leaves, and the bytes it changes with their values before and after (`pending`), so that a
// write cut short by a crash is told too.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_ops.h"

namespace durodivavu {

class DataStream;

struct RecordedByte {
  std::uint32_t position;
  unsigned char base;  // the byte in the file this program first wrote into
  unsigned char left;  // the byte as this program left it
  bool operator==(const RecordedByte&) const = default;
};

struct PendingByte {
  std::uint32_t position;
  unsigned char before;
  unsigned char after;
  bool operator==(const PendingByte&) const = default;
};

struct ChangesRecord {
  std::uint64_t size = 0;
  std::uint64_t baseDigest = 0;
  std::vector<RecordedByte> bytes;  // ascending, every one left other than its base
  std::vector<PendingByte> pending;  // ascending, every one changed by the last write
  bool operator==(const ChangesRecord&) const = default;
};

std::string ChangesRecordPath(const std::string& dataFile);

std::string ChangesRecordText(const ChangesRecord& record);  // without its check line
// nullopt for anything but the one form ChangesRecordText gives, with positions inside the size.
std::optional<ChangesRecord> ParseChangesRecord(std::string_view body);

struct ChangesRecordLook {
  // Damaged: anything at the name that is not a record this program wrote, whole; counted as none.
  enum class State { Absent, Valid, Damaged } state = State::Absent;
  ChangesRecord record;
};
ChangesRecordLook ReadChangesRecord(const std::string& dataFile);
platform::FileResult WriteChangesRecord(const std::string& dataFile, const ChangesRecord& record);

// What the data file holds against its record.
struct RecordAgainstFile {
  bool forThisFile = false;  // a record of a file of this size: the rest tells
  // The record with its pending write settled by what the file holds: done where the file holds
  // the bytes after, undone where it holds those before.
  ChangesRecord settled;
  bool interrupted = false;     // the pending write is in the file in part
  // Interrupted: the pending bytes the file holds as the write left them, to put back as they were
  // before it, and how many the write changed in all.
  std::vector<PendingByte> cutShort;
  std::size_t pendingBytes = 0;
  std::size_t carried = 0;      // recorded bytes the file still holds as this program left them
  std::vector<std::uint32_t> undone;   // recorded bytes the file holds at their base again
  std::vector<std::uint32_t> changed;  // recorded bytes the file holds at neither
  // No byte of this program's left: every recorded byte (if any) undone or changed.
  bool NoneLeft() const { return carried == 0; }
};
RecordAgainstFile CompareRecord(const ChangesRecord& record, std::span<const unsigned char> data);

// The record a write of the stream's changes leaves, with those changes pending: `settled` is the
// record of the file as the stream read it.
ChangesRecord RecordWithChanges(ChangesRecord settled, const DataStream& stream);

// Whether a recorded byte lies at `position` (a byte this program wrote), by binary search.
bool Recorded(const ChangesRecord& record, std::uint32_t position);

}  // namespace durodivavu
