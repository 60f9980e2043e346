// The file operations of the fault tests: the same functions as the product's forwarders
// (platform/file_ops.cpp), so the linker takes these and never that file.
#include <functional>
#include <map>

#include "platform/file_ops.h"
#include "platform/file_ops_os.h"
#include "platform/file_snapshot.h"
#include "tests/platform/file_faults.h"

namespace fault {
namespace {

// One record shared by the whole process, with no lock around it. RecordOperations resets each
// field except handles, because a file opened before a recording starts can still be read, written
// or closed during it.
struct State {
  bool recording = false;
  std::optional<std::size_t> failAt;
  std::map<std::size_t, std::function<void()>> actions;  // by the index of the operation they precede
  std::optional<std::string> held;
  std::vector<OperationRecord> operations;
  std::optional<OperationRecord> failed;
  // Filled by FileOpen and emptied by FileClose whether or not a recording is on, since later
  // calls bring only the handle and the path has to come from here.
  std::map<const platform::FileHandle*, OperationRecord> handles;  // writes: written to yet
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

// A flush or close writes only on a handle that has been written to; a status or a read never
// writes.
bool Fails(FileOperation operation, const platform::FileHandle* file) {
  auto& handles = Current().handles;
  const auto found = handles.find(file);
  // A handle that FileOpen did not register has no path to report, and its operation is counted as
  // writing whatever it is.
  if (found == handles.end()) return Fails(operation, "<unknown handle>", true);
  // Set even with recording off and even when this write is about to fail, since a failing write
  // can still leave bytes in the file. Open, read, write, flush thus records the read as false and
  // the flush as true.
  if (operation == FileOperation::WriteAt) found->second.writes = true;
  const bool reads = operation == FileOperation::ReadAll || operation == FileOperation::Snapshot ||
                     operation == FileOperation::Status || operation == FileOperation::ReadAt;
  return Fails(operation, found->second.path, found->second.writes && !reads);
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
    case FileOperation::Permissions: return "permissions";
    case FileOperation::ReadAt: return "read at";
    case FileOperation::WriteAt: return "write";
    case FileOperation::Flush: return "flush";
    case FileOperation::Close: return "close";
    case FileOperation::Replace: return "replace";
    case FileOperation::ReplaceTarget: return "follow link";
    case FileOperation::Remove: return "remove";
    case FileOperation::Find: return "find";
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

void FailOperation(std::size_t index) {
  // Resets first, then sets the index; the other order would wipe it. HoldFile does the same, so
  // the later of the two calls replaces the earlier.
  RecordOperations();
  Current().failAt = index;
}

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

// Refers to the live list, which the next recording clears; copy it before starting another.
const std::vector<OperationRecord>& RecordedOperations() { return Current().operations; }
std::optional<OperationRecord> FailedOperation() { return Current().failed; }

}  // namespace fault

namespace platform {

using fault::FileOperation;

FileHandle* FileOpen(const std::string& path, FileMode mode) {
  const bool writes = mode == FileMode::ReadWrite || mode == FileMode::CreateNew;
  if (fault::Fails(FileOperation::Open, path, writes)) return nullptr;
  FileHandle* file = os::FileOpen(path, mode);
  // Starts as not written to, even for a writable mode: the open itself is recorded as writing,
  // the handle only from its first FileWriteAt.
  if (file != nullptr) fault::Current().handles[file] = {FileOperation::Open, path, false};
  return file;
}

bool FileReadAll(FileHandle* file, std::vector<unsigned char>& contents, std::size_t limit) {
  if (fault::Fails(FileOperation::ReadAll, file)) {
    // Leaves no bytes from an earlier read for the caller to mistake for this one's.
    contents.clear();
    return false;
  }
  return os::FileReadAll(file, contents, limit);
}

bool FileWriteAt(FileHandle* file, std::size_t offset, const unsigned char* bytes, std::size_t count) {
  const bool fails = fault::Fails(FileOperation::WriteAt, file);
  // Fails has just pushed this write as the last record, and an action's own operations are not
  // recorded, so back() is this one. With recording off, back() would be an older record or the
  // list empty.
  if (fault::Current().recording) {
    fault::Current().operations.back().offset = offset;
    fault::Current().operations.back().count = count;
  }
  if (fails) {
    // A count of 5 lands 2 bytes, and a count of 1 lands none.
    if (count > 1) os::FileWriteAt(file, offset, bytes, count / 2);  // torn: the first half lands
    return false;
  }
  return os::FileWriteAt(file, offset, bytes, count);
}

bool FileTakeSnapshot(FileHandle* file, std::size_t size, FileSnapshot& snapshot) {
  if (fault::Fails(FileOperation::Snapshot, file)) {
    snapshot.Release();
    return false;
  }
  return os::FileTakeSnapshot(file, size, snapshot);
}

bool FileStatusOf(FileHandle* file, FileStatus& status) {
  if (fault::Fails(FileOperation::Status, file)) return false;
  return os::FileStatusOf(file, status);
}

bool PathStatus(const std::string& path, FileStatus& status) {
  if (fault::Fails(FileOperation::PathStatus, path, false)) return false;
  return os::PathStatus(path, status);
}

bool RegularFileAt(const std::string& path, FileStatus& status) {
  if (fault::Fails(FileOperation::RegularFileAt, path, false)) return false;
  return os::RegularFileAt(path, status);
}

bool FileCopyPermissions(const std::string& like, FileHandle* file) {
  if (fault::Fails(FileOperation::Permissions, file)) return false;
  return os::FileCopyPermissions(like, file);
}

// This process's own record, no question to the system: nothing that can fail.
bool FileOpenInThisProcess(const FileStatus& file) { return os::FileOpenInThisProcess(file); }

bool FileReadAt(FileHandle* file, std::size_t offset, unsigned char* bytes, std::size_t count) {
  if (fault::Fails(FileOperation::ReadAt, file)) return false;
  return os::FileReadAt(file, offset, bytes, count);
}

bool FileFlush(FileHandle* file) {
  const bool fails = fault::Fails(FileOperation::Flush, file);
  // The real flush stands first so that && cannot skip it when the failure is due.
  return os::FileFlush(file) && !fails;
}

bool FileClose(FileHandle* file) {
  const bool fails = fault::Fails(FileOperation::Close, file);
  // Comes after Fails, which needs the entry for its path, and before the handle is released, as a
  // later open may get the same address.
  fault::Current().handles.erase(file);
  return os::FileClose(file) && !fails;
}

bool FileReplace(const std::string& from, const std::string& to) {
  // Recorded under the name being replaced; the temporary name in from appears nowhere in the
  // record.
  if (fault::Fails(FileOperation::Replace, to, true)) return false;
  return os::FileReplace(from, to);
}

std::optional<std::string> FileReplaceTarget(const std::string& path) {
  if (fault::Fails(FileOperation::ReplaceTarget, path, false)) return std::nullopt;
  return os::FileReplaceTarget(path);
}

bool FileRemove(const std::string& path) {
  if (fault::Fails(FileOperation::Remove, path, true)) return false;
  return os::FileRemove(path);
}

bool FileNotFound(const std::string& path) {
  if (fault::Fails(FileOperation::Find, path, false)) return false;  // cannot tell
  return os::FileNotFound(path);
}

}  // namespace platform
