// The file operations of the fault tests, one for every row of the table
// (platform/file_operations.def): platform's forward to these in place of the product's
// forwarders (platform/file_ops.cpp), so the linker takes them and never that file.
#include <functional>
#include <map>

#include "platform/file_ops.h"
#include "platform/file_ops_os.h"
#include "platform/file_snapshot.h"
#include "tests/platform/file_faults.h"

namespace fault {
namespace {

struct State {
  bool recording = false;
  std::optional<std::size_t> failAt;
  // What a failed operation reports: an I/O error, as a vanished device gives, unless told otherwise.
  platform::FileResult cause{platform::FileError::Other, 5};
  std::map<std::size_t, std::function<void()>> actions;  // by the index of the operation they precede
  std::optional<std::string> held;
  std::vector<OperationRecord> operations;
  std::optional<OperationRecord> failed;
  std::map<const platform::FileHandle*, OperationRecord> handles;  // writes: written to yet
  ByteLocks byteLocks = ByteLocks::Work;  // kept across recordings: a file system's way
};

State& Current() {
  static State state;
  return state;
}

// Records the operation; true when it is the one to fail.
bool Fails(FileOperation operation, const std::string& path, bool writes) {
  State& s = Current();
  // With recording off no index is used up, so nothing can fail and no action runs.
  if (!s.recording) return false;
  s.operations.push_back({operation, path, writes});
  // The record is already pushed, so size() - 1 is this operation's own index: the third operation
  // gives 3 - 1 = 2. The action runs before the OS call that the caller makes next.
  if (const auto action = s.actions.find(s.operations.size() - 1); action != s.actions.end()) {
    s.recording = false;  // what the other program does is not the command's
    action->second();
    s.recording = true;
  }
  // A held path must match the opened one character for character. This return comes before failed
  // is set, so FailedOperation stays empty for a held file.
  if (operation == FileOperation::Open && s.held == path) return true;
  // An empty failAt equals no index, so a plain recording passes here every time.
  if (s.failAt != s.operations.size() - 1) return false;
  s.failed = s.operations.back();
  return true;
}

// A flush or close writes only on a handle that has been written to; a status, a read or the start
// of a writeback (which changes no byte) never writes.
bool Fails(FileOperation operation, const platform::FileHandle* file) {
  auto& handles = Current().handles;
  const auto found = handles.find(file);
  if (found == handles.end()) return Fails(operation, "<unknown handle>", true);
  if (operation == FileOperation::WriteAt) found->second.writes = true;
  const bool changesNothing = operation == FileOperation::ReadAll || operation == FileOperation::Snapshot ||
                              operation == FileOperation::Status || operation == FileOperation::ReadAt ||
                              operation == FileOperation::Lock || operation == FileOperation::StartWriteback;
  const bool fails = Fails(operation, found->second.path, found->second.writes && !changesNothing);
  if (Current().recording && !Current().operations.empty()) Current().operations.back().handle = file;
  return fails;
}

}  // namespace

const char* OperationName(FileOperation operation) {
  switch (operation) {
    case FileOperation::Open: return "open";
    case FileOperation::ReadAll: return "read";
    case FileOperation::Snapshot: return "snapshot";
    case FileOperation::Status: return "status";
    case FileOperation::PathStatus: return "status of a name";
    case FileOperation::RegularFileAt: return "regular file at a name";
    case FileOperation::Ownership: return "ownership";
    case FileOperation::ReadAt: return "read at";
    case FileOperation::WriteAt: return "write";
    case FileOperation::Sync: return "sync";
    case FileOperation::StartWriteback: return "start of writeback";
    case FileOperation::FolderSync: return "folder sync";
    case FileOperation::Lock: return "lock";
    case FileOperation::LockProbe: return "look at a lock";
    case FileOperation::Close: return "close";
    case FileOperation::Replace: return "replace";
    case FileOperation::ReplaceTarget: return "follow link";
    case FileOperation::Remove: return "remove";
    case FileOperation::Find: return "find";
    case FileOperation::Names: return "list a folder";
  }
  return "?";
}

void RecordOperations() {
  State& s = Current();
  s.recording = true;
  s.failAt.reset();
  s.actions.clear();
  s.held.reset();
  s.operations.clear();
  s.failed.reset();
}

void FailOperation(std::size_t index) { FailOperation(index, {platform::FileError::Other, 5}); }

void FailOperation(std::size_t index, const platform::FileResult& cause) {
  RecordOperations();
  Current().failAt = index;
  Current().cause = cause;
}

const platform::FileResult& InjectedCause() { return Current().cause; }

void ActBefore(std::size_t index, std::function<void()> action) {
  // A running recording is kept, so several actions, or a FailOperation made beforehand, stay in
  // force together. Actions are keyed by index: a second one for the same index takes the first
  // one's place.
  if (!Current().recording) RecordOperations();
  Current().actions[index] = std::move(action);
}

void HoldFile(const std::string& path) {
  RecordOperations();
  Current().held = path;
}

// The operations and the failed one stay readable until the next recording starts.
void StopRecording() { Current().recording = false; }

void SetByteLocks(ByteLocks locks) { Current().byteLocks = locks; }

// Refers to the live list, which the next recording clears; copy it before starting another.
const std::vector<OperationRecord>& RecordedOperations() { return Current().operations; }
std::optional<OperationRecord> FailedOperation() { return Current().failed; }

}  // namespace fault

namespace platform::failing {

using fault::FileOperation;

namespace {

// What a failed operation reports.
FileResult Injected() { return fault::InjectedCause(); }

// The record of the operation just made, to add what it did.
fault::OperationRecord* Last() {
  auto& s = fault::Current();
  return s.recording && !s.operations.empty() ? &s.operations.back() : nullptr;
}

}  // namespace

FileHandle* FileOpen(const std::string& path, FileMode mode, FileResult* result) {
  const bool writes = mode == FileMode::ReadWrite || mode == FileMode::CreateNew;
  const bool held = fault::Current().recording && fault::Current().held == path;
  if (fault::Fails(FileOperation::Open, path, writes)) {
    if (result != nullptr) *result = held ? FileResult{FileError::Busy, 32} : Injected();
    return nullptr;
  }
  FileHandle* file = os::FileOpen(path, mode, result);
  if (file != nullptr) {
    fault::Current().handles[file] = {FileOperation::Open, path, false};
    if (fault::OperationRecord* op = Last()) op->handle = file;
  }
  return file;
}

FileResult FileReadAll(FileHandle* file, std::vector<unsigned char>& contents, std::size_t limit) {
  if (fault::Fails(FileOperation::ReadAll, file)) {
    contents.clear();
    return Injected();
  }
  return os::FileReadAll(file, contents, limit);
}

FileResult FileWriteAt(FileHandle* file, std::uint64_t offset, const unsigned char* bytes, std::size_t count) {
  const bool fails = fault::Fails(FileOperation::WriteAt, file);
  const std::size_t lands = fails ? count / 2 : count;  // torn: the first half lands
  if (fault::OperationRecord* op = Last()) {
    op->offset = offset;
    op->count = count;
    op->bytes.assign(bytes, bytes + lands);
  }
  if (fails) {
    if (lands > 0) os::FileWriteAt(file, offset, bytes, lands);
    return Injected();
  }
  return os::FileWriteAt(file, offset, bytes, count);
}

FileResult FileTakeSnapshot(FileHandle* file, std::size_t size, FileSnapshot& snapshot) {
  if (fault::Fails(FileOperation::Snapshot, file)) {
    snapshot.Release();
    return Injected();
  }
  return os::FileTakeSnapshot(file, size, snapshot);
}

FileResult FileStatusOf(FileHandle* file, FileStatus& status) {
  if (fault::Fails(FileOperation::Status, file)) return Injected();
  return os::FileStatusOf(file, status);
}

FileResult PathStatus(const std::string& path, FileStatus& status) {
  if (fault::Fails(FileOperation::PathStatus, path, false)) return Injected();
  return os::PathStatus(path, status);
}

FileResult RegularFileAt(const std::string& path, FileStatus& status) {
  if (fault::Fails(FileOperation::RegularFileAt, path, false)) return Injected();
  return os::RegularFileAt(path, status);
}

FileResult FileCopyOwnership(const std::string& like, FileHandle* file) {
  if (fault::Fails(FileOperation::Ownership, file)) return Injected();
  return os::FileCopyOwnership(like, file);
}

// This process's own record, no question to the system: nothing that can fail.
using os::FileOpenInThisProcess;

FileResult FileReadAt(FileHandle* file, std::uint64_t offset, unsigned char* bytes, std::size_t count) {
  if (fault::Fails(FileOperation::ReadAt, file)) return Injected();
  return os::FileReadAt(file, offset, bytes, count);
}

// Recorded, for the order of what reaches the disk, but never asked of the disk itself: these
// tests run each command hundreds of times, and what a sync costs is the disk's.
FileResult FileSync(FileHandle* file, SyncScope scope) {
  const bool fails = fault::Fails(FileOperation::Sync, file);
  if (fault::OperationRecord* op = Last()) op->attributes = scope == SyncScope::DataAndAttributes;
  return fails ? Injected() : FileResult{};
}

// Recorded and never asked of the disk, as a sync; it changes nothing and promises nothing, so a
// failure of it is none: the sync after it tells the disk's.
void FileStartWriteback(FileHandle* file) { fault::Fails(FileOperation::StartWriteback, file); }

FileResult FolderSync(const std::string& path) {
  return fault::Fails(FileOperation::FolderSync, path, false) ? Injected() : FileResult{};
}

FileResult FileLockByte(FileHandle* file, std::uint64_t offset, ByteLock kind) {
  if (fault::Fails(FileOperation::Lock, file)) return Injected();
  switch (fault::Current().byteLocks) {
    case fault::ByteLocks::Work: break;
    case fault::ByteLocks::Refused: return {FileError::Unsupported, 37};  // ENOLCK
    case fault::ByteLocks::GrantedToAll: return {};
  }
  return os::FileLockByte(file, offset, kind);
}

FileResult ByteLockedElsewhere(const std::string& path, std::uint64_t offset, bool* sharedOnly) {
  if (fault::Fails(FileOperation::LockProbe, path, false)) return Injected();
  switch (fault::Current().byteLocks) {
    case fault::ByteLocks::Work: break;
    case fault::ByteLocks::Refused: return {FileError::Unsupported, 37};
    case fault::ByteLocks::GrantedToAll: return {};
  }
  return os::ByteLockedElsewhere(path, offset, sharedOnly);
}

FileResult FileClose(FileHandle* file) {
  const bool fails = fault::Fails(FileOperation::Close, file);
  fault::Current().handles.erase(file);
  const FileResult closed = os::FileClose(file);
  return fails ? Injected() : closed;
}

FileResult FileReplace(const std::string& from, const std::string& to) {
  const bool fails = fault::Fails(FileOperation::Replace, to, true);
  if (fault::OperationRecord* op = Last()) op->from = from;
  if (fails) return Injected();
  return os::FileReplace(from, to);
}

std::optional<std::string> FileReplaceTarget(const std::string& path) {
  if (fault::Fails(FileOperation::ReplaceTarget, path, false)) return std::nullopt;
  return os::FileReplaceTarget(path);
}

FileResult FileRemove(const std::string& path) {
  if (fault::Fails(FileOperation::Remove, path, true)) return Injected();
  return os::FileRemove(path);
}

bool FileNotFound(const std::string& path) {
  if (fault::Fails(FileOperation::Find, path, false)) return false;  // cannot tell
  return os::FileNotFound(path);
}

FileResult NamesBeside(const std::string& path, std::vector<std::string>& names) {
  if (fault::Fails(FileOperation::Names, path, false)) {
    names.clear();
    return Injected();
  }
  return os::NamesBeside(path, names);
}

}  // namespace platform::failing

#define PLATFORM_FILE_OPS_LAYER failing
#include "platform/file_ops_forwarders.h"
