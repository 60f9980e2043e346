#include "platform/atomic_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "platform/process_id.h"

namespace platform {

namespace {

// A Windows process's id is marked in a temporary file's name, the host system's is not: each
// system judges only the temporary files of its own (kProcessIdSystem).
constexpr std::string_view kWindowsMark = "w";
constexpr std::string_view kTemporarySuffix = ".tmp";

bool WindowsIds() { return kProcessIdSystem == ProcessIdSystem::Windows; }

std::size_t NameStart(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? 0 : separator + 1;
}

// The process id in a temporary file's name `name` of a replacement of `base`, and whether it is
// this system's; nullopt for any other name.
struct TemporaryOwner {
  std::uint32_t id;
  bool thisSystem;
};
std::optional<TemporaryOwner> OwnerOf(std::string_view name, std::string_view base) {
  if (name.size() <= base.size() + 1 + kTemporarySuffix.size() || !name.starts_with(base) || name[base.size()] != '.' ||
      !name.ends_with(kTemporarySuffix)) {
    return std::nullopt;
  }
  std::string_view id = name.substr(base.size() + 1, name.size() - base.size() - 1 - kTemporarySuffix.size());
  const bool marked = id.starts_with(kWindowsMark);
  if (marked) id.remove_prefix(kWindowsMark.size());
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
  if (id.empty() || error != std::errc() || end != id.data() + id.size()) return std::nullopt;
  return TemporaryOwner{value, marked == WindowsIds()};
}

// Whether a link's target is a file that must not be replaced through it: one a command works on.
bool Forbidden(const std::string& target, std::span<const std::string> gameFiles) {
  FileStatus existing;
  if (!PathStatus(target, existing)) return false;  // nothing there yet, or nothing to tell
  if (FileOpenInThisProcess(existing)) return true;
  for (const std::string& name : gameFiles) {
    FileStatus other;
    if (PathStatus(name, other) && other.SameFile(existing)) return true;
  }
  return false;
}

}  // namespace

std::string TemporaryFileName(const std::string& target) {
  const std::string_view mark = WindowsIds() ? kWindowsMark : "";
  return target + "." + std::string(mark) + std::to_string(CurrentProcessId()) + std::string(kTemporarySuffix);
}

void RemoveStaleTemporaryFiles(const std::string& target, bool underWriterLock) {
  std::vector<std::string> names;
  if (!NamesBeside(target, names)) return;
  const std::string folder = target.substr(0, NameStart(target));
  const std::string_view base = std::string_view(target).substr(NameStart(target));
  for (const std::string& name : names) {
    const std::optional<TemporaryOwner> owner = OwnerOf(name, base);
    if (!owner) continue;
    const bool stale = underWriterLock || (owner->thisSystem && (owner->id == CurrentProcessId() || ProcessGone(owner->id)));
    // Only a file this program can have written: a link or folder at such a name is left alone.
    // One that cannot be removed costs nothing but its room.
    // A second name of a file this process holds (the data file) is left alone: its removal would
    // change that file's status, which tells another program's change.
    FileStatus status, identity;
    if (stale && RegularFileAt(folder + name, status) &&
        !(PathStatus(folder + name, identity) && FileOpenInThisProcess(identity))) {
      FileRemove(folder + name);
    }
  }
}

FileResult ReplaceTargetOf(const std::string& path, const ReplaceOptions& options, std::string& target) {
  const bool gameFile = options.kind == ReplaceKind::GameFile;
  if (gameFile) {
    FileStatus status;
    if (!FileNotFound(path) && !RegularFileAt(path, status)) return {FileError::Refused, 0};
  }
  // A link at the name stays a link: its target is what gets replaced.
  const std::optional<std::string> followed = gameFile || options.replaceLink ? path : FileReplaceTarget(path);
  if (!followed) return {FileError::Refused, 0};
  if (*followed != path && options.kind != ReplaceKind::HeldDataFile && Forbidden(*followed, options.gameFiles)) {
    return {FileError::Refused, 0};
  }
  target = *followed;
  return {};
}

FileResult ReplaceBatch::Add(const std::string& path, std::string_view contents, const ReplaceOptions& options) {
  const bool gameFile = options.kind == ReplaceKind::GameFile;
  const bool heldDataFile = options.kind == ReplaceKind::HeldDataFile;
  std::string target;
  if (const FileResult checked = ReplaceTargetOf(path, options, target); !checked) return checked;
  RemoveStaleTemporaryFiles(target, gameFile || heldDataFile);
  const std::string temporary = TemporaryFileName(target);
  // Whatever is at the name already, a link or another's file, is neither followed nor replaced.
  // Marked before it is made: a signal that comes while the system makes it finds it marked. The
  // name is this run's own, which no other run writes.
  RemovedIfInterrupted removedIfInterrupted(temporary);
  FileResult result;
  OpenFile file = OpenFileAt(temporary, FileMode::CreateNew, &result);
  if (!file) return result;
  if (heldDataFile) result = FileCopyOwnership(target, file.get());
  if (result && !contents.empty()) {
    result = FileWriteAt(file.get(), 0, reinterpret_cast<const unsigned char*>(contents.data()), contents.size());
  }
  if (!result) {
    file.reset();
    FileRemove(temporary);
    return result;
  }
  // The batch's files go to the disk side by side while the rest of the batch is made; PutOnDisk
  // waits for each, the permission bits and owner given to it with its bytes.
  FileStartWriteback(file.get());
  const SyncScope scope = heldDataFile ? SyncScope::DataAndAttributes : SyncScope::Data;
  staged_.push_back({temporary, target, std::move(removedIfInterrupted), std::move(file), scope});
  return {};
}

// Each synced until one fails, every one closed: on the disk before its name may stand for the
// file, for a rename that a crash keeps and a write it drops would leave it empty. One that may not
// be on the disk is renamed never: the batch is given up whole.
FileResult ReplaceBatch::PutOnDisk() {
  FileResult result;
  for (Staged& s : staged_) {
    if (!s.file) continue;  // put on the disk before
    if (result) result = FileSync(s.file.get(), s.scope);
    if (const FileResult closed = FileClose(s.file.release()); result && !closed) result = closed;
  }
  if (!result) {
    RemoveStaged();
    staged_.clear();
  }
  return result;
}

// Closed before it is removed: Windows removes a file held open only at its last close.
void ReplaceBatch::RemoveStaged() {
  for (Staged& s : staged_) {
    s.file.reset();
    FileRemove(s.temporary);
  }
}

// Every file closed before the first rename: Windows renames no file held open.
FileResult ReplaceBatch::Commit(std::size_t* committed) {
  FileResult result = PutOnDisk();
  std::size_t done = 0;
  for (; done < staged_.size() && result; ++done) {
    result = FileReplace(staged_[done].temporary, staged_[done].target);
    if (!result) break;
  }
  if (committed != nullptr) *committed = done;
  // The files at their names are the new ones, whole, whatever the folders' syncs give: one that
  // fails leaves the old ones whole at their names after a crash, which a later run tells as it
  // tells any. One sync for each folder.
  std::vector<std::string> folders;
  for (std::size_t i = 0; i < done; ++i) {
    const std::string& target = staged_[i].target;
    std::string folder = target.substr(0, NameStart(target));
    if (std::find(folders.begin(), folders.end(), folder) != folders.end()) continue;
    folders.push_back(folder);
    FolderSync(target);
  }
  staged_.erase(staged_.begin(), staged_.begin() + static_cast<std::ptrdiff_t>(done));
  return result;
}

ReplaceBatch::~ReplaceBatch() { RemoveStaged(); }

FileResult WriteFileAtomically(const std::string& path, std::string_view contents, const ReplaceOptions& options) {
  ReplaceBatch batch;
  if (const FileResult staged = batch.Add(path, contents, options); !staged) return staged;
  return batch.Commit();
}

// A removal is written through nowhere, a rename on Windows is: the name goes by a rename. A cut
// before the temporary file is removed leaves it to the next replace of `path`, as a killed run's.
FileResult RemoveFileDurably(const std::string& path) {
  FileStatus status;
  if (const FileResult regular = RegularFileAt(path, status); !regular) return regular;
  const std::string temporary = TemporaryFileName(path);
  const RemovedIfInterrupted removedIfInterrupted(temporary);
  if (const FileResult moved = FileReplace(path, temporary); !moved) return moved;
  const FileResult synced = FolderSync(path);
  FileRemove(temporary);
  return synced;
}

bool FileReadable(const std::string& path) { return static_cast<bool>(OpenFileAt(path, FileMode::Read)); }

}  // namespace platform
