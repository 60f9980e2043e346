#include "patch/datafile/data_file_lock.h"

#include <chrono>
#include <thread>
#include <utility>

namespace durodivavu {
namespace {

// How long a run waits for another run of this program to finish with the data file before it
// says so, and how often it looks meanwhile.
constexpr auto kLockWait = std::chrono::seconds(2);
constexpr auto kLockPoll = std::chrono::milliseconds(25);

// Whether the name leads to the file the handle is open on.
bool NameLeadsTo(const std::string& path, platform::FileHandle* file) {
  platform::FileStatus atPath, handle;
  return platform::PathStatus(path, atPath) && platform::FileStatusOf(file, handle) && atPath.SameFile(handle);
}

// Whether the byte lock just taken keeps a writer out of another handle on the file: a file system
// that grants every lock keeps nobody out. One that cannot be asked is taken at its word.
bool LockKeeps(const std::string& path) {
  return !platform::ByteLockedElsewhere(path, kDataFileLockByte);
}

LockRefusal Holder(const std::string& path) {
  bool sharedOnly = false;
  platform::ByteLockedElsewhere(path, kDataFileLockByte, &sharedOnly);
  return sharedOnly ? LockRefusal::HeldByReaders : LockRefusal::HeldByWriter;
}

enum class Attempt { Have, Wait, Again, Fail };
struct Try {
  Attempt attempt;
  LockRefusal refusal = LockRefusal::None;
  platform::FileResult cause{};  // CannotOpen: the system's result of the open that failed
};

// The lock by the lock file, where the byte cannot keep runs apart.
Try TakeLockFile(const std::string& path, LockedDataFile& held) {
  switch (platform::LockFile::Take(LockFilePath(path), held.lockFile)) {
    case platform::LockFile::Outcome::Taken: held.kind = LockKind::LockFile; return {Attempt::Have};
    case platform::LockFile::Outcome::Held: return {Attempt::Wait, LockRefusal::HeldByLockFile};
    case platform::LockFile::Outcome::CannotCreate: held.kind = LockKind::Unavailable; return {Attempt::Have};
  }
  return {Attempt::Fail, LockRefusal::CannotOpen};
}

Try TryOnce(const std::string& path, LockRole role, LockedDataFile& held) {
  const bool writes = role == LockRole::Writes;
  platform::FileResult opened;
  platform::OpenFile file =
      platform::OpenFileAt(path, writes ? platform::FileMode::ReadWrite : platform::FileMode::Read, &opened);
  if (!file) {
    // On Windows another run's share mode keeps this one out: its lock, or its lock file, tells it
    // from another program, which gets the usual box for a file that cannot be opened.
    if (opened.error != platform::FileError::Busy) return {Attempt::Fail, LockRefusal::CannotOpen, opened};
    if (platform::ByteLockedElsewhere(path, kDataFileLockByte).error == platform::FileError::Locked) {
      return {Attempt::Wait, Holder(path)};
    }
    if (!platform::FileNotFound(LockFilePath(path))) return {Attempt::Wait, LockRefusal::HeldByLockFile};
    return {Attempt::Fail, LockRefusal::CannotOpen, opened};
  }
  const platform::FileResult locked = platform::FileLockByte(
      file.get(), kDataFileLockByte, writes ? platform::ByteLock::Exclusive : platform::ByteLock::Shared);
  if (locked.error == platform::FileError::Locked) {
    file.reset();
    return {Attempt::Wait, Holder(path)};
  }
  if (locked && LockKeeps(path)) {
    held.kind = LockKind::ByteLock;
  } else if (locked || locked.error == platform::FileError::Unsupported) {
    if (const Try byFile = TakeLockFile(path, held); byFile.attempt != Attempt::Have) return byFile;
  } else {
    return {Attempt::Fail, LockRefusal::CannotOpen, locked};
  }
  // A run that held the lock before may have put another file in its place (a restore): the lock of
  // the one the name left is no lock of the data file.
  if (!NameLeadsTo(path, file.get())) {
    held.lockFile.reset();
    return platform::FileNotFound(path) ? Try{Attempt::Fail, LockRefusal::CannotOpen, {platform::FileError::NotFound}}
                                        : Try{Attempt::Again};
  }
  held.file = std::move(file);
  return {Attempt::Have};
}

}  // namespace

std::string LockFilePath(const std::string& dataFile) { return dataFile + ".lock"; }

LockedDataFile OpenUnderLock(const std::string& path, LockRole role, LockRefusal& refusal) {
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  for (;;) {
    LockedDataFile held;
    const Try once = TryOnce(path, role, held);
    refusal = once.refusal;
    if (once.attempt == Attempt::Have) return held;
    if (once.attempt == Attempt::Fail) return {.cause = once.cause};
    const bool late = std::chrono::steady_clock::now() >= deadline;
    // A name that leads to another file at every look, for as long as the wait, cannot be had.
    if (once.attempt == Attempt::Again && late) refusal = LockRefusal::CannotOpen;
    if (late) return {};
    if (once.attempt != Attempt::Again) std::this_thread::sleep_for(kLockPoll);
  }
}

LockRefusal HoldMissingDataFile(const std::string& path, std::optional<platform::LockFile>& lockFile) {
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  while (platform::LockFile::Take(LockFilePath(path), lockFile) == platform::LockFile::Outcome::Held) {
    if (std::chrono::steady_clock::now() >= deadline) return LockRefusal::HeldByLockFile;
    std::this_thread::sleep_for(kLockPoll);
  }
  return LockRefusal::None;
}

}  // namespace durodivavu
