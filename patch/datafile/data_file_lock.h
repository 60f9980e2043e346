#pragma once
// How a run of this program keeps the others off the data file while it works on it: a lock on the
// byte at 2 GiB, past any data file's end, exclusive for a run that changes the file and shared for
// one that only reads it, so that readers see the file before a writer's changes or after them,
// never between. Where the file system takes no byte locks, or grants them to every holder at once,
// a lock file beside the data file takes the byte's place.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_ops.h"
#include "platform/lock_file.h"

namespace durodivavu {

// The byte: the first a data file can never hold (DataStream::kSizeLimit).
inline constexpr std::uint64_t kDataFileLockByte = std::uint64_t{1} << 31;

// Beside the data file, in its folder: Varnok.dat.lock.
std::string LockFilePath(const std::string& dataFile);

enum class LockRole { Reads, Writes };

// What keeps the other runs off the file.
enum class LockKind {
  None,         // no lock was asked for
  ByteLock,
  LockFile,
  Unavailable,  // no byte lock, and no lock file could be made beside the data file
};

// Why the data file could not be had.
enum class LockRefusal {
  None,
  CannotOpen,
  HeldByWriter,    // another run changing it, for as long as this one waited
  HeldByReaders,   // other runs reading it, for as long as this one waited to change it
  HeldByLockFile,  // a lock file of another run, or one whose run cannot be told gone
};

struct LockedDataFile {
  platform::OpenFile file;
  std::optional<platform::LockFile> lockFile;
  LockKind kind = LockKind::None;
  platform::FileResult cause{};  // without a file, refused as CannotOpen: why, when the system told
};

// The data file open for reading (Reads) or for reading and writing (Writes) under the lock, its
// name still leading to it once the lock is held (a restore may have put another file in its
// place: then the file now at the name is opened). Another run's lock is waited for up to 2 s; on
// Windows another run's share mode is told from another program's by its lock. Without a file, the
// refusal says why.
LockedDataFile OpenUnderLock(const std::string& path, LockRole role, LockRefusal& refusal);

// For a data file that is missing: its lock file alone, under the same wait, so that runs that put
// a file at the name take turns. None also when the lock file cannot be created: nor can the file.
LockRefusal HoldMissingDataFile(const std::string& path, std::optional<platform::LockFile>& lockFile);

}  // namespace durodivavu
