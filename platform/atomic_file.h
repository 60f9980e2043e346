#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_ops.h"
#include "platform/removed_if_interrupted.h"

namespace platform {

// Writes `contents` to a new temporary file beside `path` (beside a link's target, when `path` is
// a symbolic link), puts it on the disk and then in place of that file, and puts the folder's names
// on the disk: a failure at any step, or a crash or power cut at any moment, leaves the previous
// file or the new one, whole. (The folder's sync is the last step, after the new file stands at the
// name: one that fails is not reported.) No temporary file is left behind, nor when the run is
// stopped by a signal or its console's close (RemovedIfInterrupted); those that killed runs left
// beside the file are removed first (TemporaryFileName).
// What the file is decides how links at its name and temporary files beside it are met.
enum class ReplaceKind {
  // A file of the working folder (an index file, the settings): a link at its name stays a link and
  // its target is replaced, but never a file of `gameFiles` or one this process holds open. A
  // temporary file beside it is a killed run's when its process is gone.
  WorkingFile,
  // A file the program keeps beside the game's data file (its kept copy, the one before it, its
  // digest), written under the data file's writer lock: anything but a regular file at its name is
  // neither replaced nor followed; every temporary file beside it is a killed run's.
  GameFile,
  // The data file itself, which this process holds open under its writer lock and puts another in
  // place of (a restore): a link at its name is followed; the new file takes the permission bits,
  // owner and group of the one it replaces (on Windows its attributes), as far as it may. Where the
  // system replaces no file held open (kReplacesFileHeldOpen), the caller closes it between
  // PutOnDisk and Commit.
  HeldDataFile,
};
struct ReplaceOptions {
  ReplaceKind kind = ReplaceKind::WorkingFile;
  std::span<const std::string> gameFiles{};  // WorkingFile: the game's files, never written through a link
  // HeldDataFile: a symbolic link at the name is replaced itself, not followed (the data file a
  // link to the copy that a restore puts in its place).
  bool replaceLink = false;
};
FileResult WriteFileAtomically(const std::string& path, std::string_view contents, const ReplaceOptions& options = {});

// The file a replacement of `path` goes to, as `options` meet what is at its name; Refused, with
// nothing written, where the replacement would not be made (a link to a game file, something other
// than a regular file at a game file's name). What a preview can tell of a write without making it.
FileResult ReplaceTargetOf(const std::string& path, const ReplaceOptions& options, std::string& target);

// Replacements of several files put on the disk as one, each as WriteFileAtomically puts one: every
// new file is written beside its file, its writeback started, and held open (Add); then each is put
// on the disk and closed, all before any is renamed (PutOnDisk), then all are renamed, in order, and
// each folder's names are put on the disk once (Commit). Temporary files not committed are closed
// and removed with the batch.
class ReplaceBatch {
 public:
  ReplaceBatch() = default;
  ~ReplaceBatch();
  ReplaceBatch(const ReplaceBatch&) = delete;
  ReplaceBatch& operator=(const ReplaceBatch&) = delete;

  FileResult Add(const std::string& path, std::string_view contents, const ReplaceOptions& options = {});
  // Every file added so far synced and closed, as Commit does first, for a caller that lets go of
  // something (the data file's lock) before the renames. A sync or close that fails gives up the
  // whole batch, its temporary files removed: nothing of it is ever renamed.
  FileResult PutOnDisk();
  // PutOnDisk, then the renames; stops at the first that fails. `committed`, when given: how many
  // were renamed.
  FileResult Commit(std::size_t* committed = nullptr);

 private:
  void RemoveStaged();

  struct Staged {
    std::string temporary, target;
    RemovedIfInterrupted removedIfInterrupted;
    OpenFile file;  // written, until PutOnDisk syncs and closes it
    SyncScope scope;
  };
  std::vector<Staged> staged_;
};

// The temporary file a replacement of `target` is written to first: beside it, so that the rename
// stays on one file system, and named after this process (its id, marked with the system that gave
// it), so that two processes writing the same file at once never share one and a later run can
// tell whether the process that left one behind is gone.
std::string TemporaryFileName(const std::string& target);
// Removes the temporary files beside `target` that no running process is writing: those of this
// system whose process is gone (or is this one), and under the writer lock every one.
void RemoveStaleTemporaryFiles(const std::string& target, bool underWriterLock);

// Removes the regular file at `path` (RegularFileAt) so that a crash or power cut once it returns
// finds the name gone: renamed to a temporary file beside it (a rename the system is asked to write
// through), the folder's names put on the disk, and the temporary file removed. A failure of the
// folder's sync is one of the removal: the name may come back after a cut.
FileResult RemoveFileDurably(const std::string& path);

// True when the file can be opened for reading.
bool FileReadable(const std::string& path);

}  // namespace platform
