#pragma once
// Control of the fault tests' own file operations (failing_file_ops.cpp), which this executable
// links in place of the product's forwarders: they record every operation and can make any
// single one of them fail.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_ops.h"

namespace fault {

enum class FileOperation { Open, ReadAll, Snapshot, Status, PathStatus, RegularFileAt, Ownership, ReadAt, WriteAt,
                           Sync, StartWriteback, FolderSync, Lock, LockProbe, Close, Replace, ReplaceTarget, Remove,
                           Find, Names };

const char* OperationName(FileOperation operation);

struct OperationRecord {
  FileOperation operation;
  std::string path;  // the file opened, or for a replace the file put in place
  bool writes;       // changes a file: an open for writing, a write, a sync or close of a
                     // handle written to, a replace or a remove
  std::size_t offset = 0, count = 0;  // a write at an offset: where, and how many bytes
  std::vector<unsigned char> bytes{}; // a write: what it wrote
  std::string from{};                 // a replace: the file put in place
  const void* handle = nullptr;       // an operation on an open file: which (an open: the one it gave)
  bool attributes = false;            // a sync: of the permission bits and owner as well
};

// From now on every operation is recorded and none fails.
void RecordOperations();
// From now on every operation is recorded and the one at `index` (0 for the first) fails as a
// full disk or a vanished device would make it fail: an open finds nothing (an exclusive create
// finds the name taken), a status cannot be told, a read or a snapshot yields nothing, a write writes part of
// its bytes, a sync or a close reports an error after doing its work (a close still releases the
// handle), a writeback's start changes nothing either way (this layer never starts one), a lock
// is refused, a replace or a remove leaves the files alone, a link cannot be followed, a folder
// cannot be listed, and whether a file is absent cannot be told.
void FailOperation(std::size_t index);
// The same, the operation failing with `cause`.
void FailOperation(std::size_t index, const platform::FileResult& cause);
const platform::FileResult& InjectedCause();
// From now on every operation is recorded (from where the recording is, when it is on) and, just
// before the one at `index` is made, `action` runs: another program acting at that moment of the
// command. Each call adds one more such action.
void ActBefore(std::size_t index, std::function<void()> action);
// From now on every operation is recorded and every open of `path` fails, as while another
// program holds that file open for itself (a sharing violation on Windows).
void HoldFile(const std::string& path);
// Stops recording; operations pass straight to the OS again.
void StopRecording();

// How byte locks behave from now on, recorded or not: as the system gives them, refused as a file
// system without locks refuses them (ENOLCK), or granted to every holder at once, as a file system
// that only pretends to lock grants them.
enum class ByteLocks { Work, Refused, GrantedToAll };
void SetByteLocks(ByteLocks locks);

const std::vector<OperationRecord>& RecordedOperations();
// The operation that was made to fail, if the run got that far.
std::optional<OperationRecord> FailedOperation();

}  // namespace fault
