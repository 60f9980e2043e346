#pragma once
// The file access the portable core needs, on every platform. A thin layer over the OS: reads and
// writes at an offset on the system's own handle (no buffer of a C library in between), and every
// operation reports its own result, with the cause of a failure and the system's code for it; the
// core decides what a failure means to the user. Each operation declared here is a row of the
// table of operations (file_operations.def), from which every layer below it is made or checked.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class FileMode {
  Read,         // existing file, reading only
  ReadOwnName,  // existing file at the name itself, reading only: a symbolic link there is not followed
  ReadWrite,    // existing file, reading and writing in place, never truncated
  CreateNew,    // a file that does not exist yet, writing only: never an existing file or link
};

// Why an operation failed.
enum class FileError {
  None,
  NotFound,     // nothing at the name, or no folder on the way to it
  Denied,       // permissions, a read-only file or file system
  Busy,         // another program holds the file open in a way that excludes this use (a Windows share mode)
  Locked,       // another holder has the byte lock asked for
  NoSpace,      // the disk or a quota is full
  Refused,      // not a regular file, a link where none may be, a name already taken, a path with a NUL byte
  Short,        // the file ended before the bytes asked for
  Unsupported,  // the file system cannot do it (byte locks on some network or user-space file systems)
  Other,        // any other failure of the system call
};

// The result of one operation: success, or the cause and the system's own code (errno, or
// GetLastError on Windows) of the call that failed.
struct FileResult {
  FileError error = FileError::None;
  std::uint32_t code = 0;

  explicit operator bool() const { return error == FileError::None; }
};

struct FileHandle;  // an open OS file; owned by whoever opened it
class FileSnapshot;  // platform/file_snapshot.h

// Which file a name or a handle leads to, and the two things that tell that its contents may
// have changed: its size and the time its contents or attributes last changed.
struct FileStatus {
  std::uint64_t device = 0;  // on Windows the volume's serial number
  std::uint64_t inode = 0;   // on Windows the file index
  std::uint64_t size = 0;
  std::int64_t changed = 0;  // in the system's own units

  bool SameFile(const FileStatus& other) const { return device == other.device && inode == other.inode; }
  bool operator==(const FileStatus&) const = default;
};

// How this system's text files end a line: a carriage return and line feed on Windows, a line
// feed elsewhere.
extern const char* const kLineBreak;

// Every operation that takes a path refuses one that holds a NUL byte: the system would read it
// only up to that byte, another file's name. In the native build a backslash in a path is a
// directory separator, so Windows-style installation directories work there as well.

// Returns nullptr when the file cannot be opened, with the cause in `result` when one is given.
// Only a regular file is opened: a directory, FIFO or device counts as a file that cannot be
// opened, and the open never waits for another program. On Windows the file is shared for
// reading only while it is open, and an open that meets another program's share mode is tried
// again for about a second (indexers and virus scanners hold files for a moment).
FileHandle* FileOpen(const std::string& path, FileMode mode, FileResult* result = nullptr);
// Reads the file from its start: all of it, or its first `limit` bytes when it is longer. No more
// than 64 KiB beyond what is read is allocated.
FileResult FileReadAll(FileHandle* file, std::vector<unsigned char>& contents, std::size_t limit);
// Exactly `count` bytes at `offset`, or Short when the file ends before them.
FileResult FileReadAt(FileHandle* file, std::uint64_t offset, unsigned char* bytes, std::size_t count);
FileResult FileWriteAt(FileHandle* file, std::uint64_t offset, const unsigned char* bytes, std::size_t count);
// The file's first `size` bytes as they are now, in `snapshot` (FileSnapshot::Take).
FileResult FileTakeSnapshot(FileHandle* file, std::size_t size, FileSnapshot& snapshot);
// The open file's status as the OS knows it now.
FileResult FileStatusOf(FileHandle* file, FileStatus& status);
// The status of the file the name leads to now (through a symbolic link, as an open would go).
FileResult PathStatus(const std::string& path, FileStatus& status);
// The status of the regular file at the name itself; Refused for a link (followed nowhere, and
// told under Wine too, where a host system's link shows as the file it leads to), a directory or
// anything but a regular file.
FileResult RegularFileAt(const std::string& path, FileStatus& status);
// Gives the open file the permission bits of the file at `like`, and its owner and group where
// this process may give them; on Windows its attributes (a new file takes its folder's security).
FileResult FileCopyOwnership(const std::string& like, FileHandle* file);
// Puts what was written to the file on the disk: after it returns, a crash or power cut cannot
// take it back. Data: its bytes and size; DataAndAttributes: its permission bits and owner too.
enum class SyncScope { Data, DataAndAttributes };
FileResult FileSync(FileHandle* file, SyncScope scope = SyncScope::Data);
// Starts putting what was written to the file on the disk and returns at once, promising nothing:
// a FileSync after it waits only for what is still on its way, and tells any failure. Files written
// one after another then go to the disk side by side. Nothing to do on Windows, which offers no such
// start.
void FileStartWriteback(FileHandle* file);
// Puts the names in the folder that holds `path` on the disk: a file created, renamed or removed
// there stays so after a crash. On Windows, where a rename asks the system to write it through, a
// flush of the folder, which is what puts the names on the disk under Wine.
FileResult FolderSync(const std::string& path);
// Takes a lock on the one byte at `offset` (which may lie past the file's end) for as long as the
// handle is open; Locked, at once, when another holder's lock excludes it. An exclusive lock
// excludes every other, a shared one only an exclusive one: other processes and other handles
// alike, and on POSIX systems the locks Wine takes for Windows programs as well. An exclusive lock
// needs the file open for writing. Unsupported where the file system takes no byte locks.
enum class ByteLock { Exclusive, Shared };
FileResult FileLockByte(FileHandle* file, std::uint64_t offset, ByteLock kind = ByteLock::Exclusive);
// Whether another holder has a lock on the byte at `offset` of the file at `path`: Locked when a
// lock there would keep an exclusive one out, success when none would. `sharedOnly`, when Locked:
// whether the holders have shared locks only (readers), so that a shared lock would be granted.
// Opens the file for reading whatever share mode holds it.
FileResult ByteLockedElsewhere(const std::string& path, std::uint64_t offset, bool* sharedOnly = nullptr);
// Whether a handle of this process is open on that file: a file the process holds open is never
// replaced under it.
bool FileOpenInThisProcess(const FileStatus& file);
// Releases the handle (and its lock) whatever the result.
FileResult FileClose(FileHandle* file);
// Puts `from` in place of `to` by one rename, replacing an existing `to`: `to` names the old file or
// the new one at every moment, never nothing. A link at `to` is replaced itself. On Windows a file
// this process holds open is closed first (kReplacesFileHeldOpen), and a replace that meets another
// program's hold on either file is tried again for about a second.
FileResult FileReplace(const std::string& from, const std::string& to);
// Whether FileReplace puts a file in place of one this process holds open: POSIX systems rename over
// it, and the open file goes on without a name; under Wine a rename over a file open anywhere is
// refused, whatever its share mode, and the Windows build closes it first everywhere.
extern const bool kReplacesFileHeldOpen;
// The file a replacement of `path` must go to: `path` itself, or where a symbolic link there
// finally points, so that the link stays a link. nullopt when a link cannot be followed.
std::optional<std::string> FileReplaceTarget(const std::string& path);
// Removes the name itself, never the file a link there leads to: where the system shows a link as
// that file (a host system's link under Wine), the removal is Refused.
FileResult FileRemove(const std::string& path);
// True only when the OS reports that nothing exists at `path`; false when something does, or when
// that cannot be told. A file that cannot be opened is not thereby absent.
bool FileNotFound(const std::string& path);
// The path as this system writes one, for showing it: with slashes for backslashes in the native
// build, as given on Windows.
std::string PathAsShown(std::string path);
// The names in the folder that holds `path` (not the folder itself), in no order.
FileResult NamesBeside(const std::string& path, std::vector<std::string>& names);

// An open file that is closed (and its lock released) when it goes out of scope, whatever happens
// meanwhile. Where the result of the close matters, it is released and closed with FileClose.
struct FileCloser {
  void operator()(FileHandle* file) const { FileClose(file); }
};
using OpenFile = std::unique_ptr<FileHandle, FileCloser>;
inline OpenFile OpenFileAt(const std::string& path, FileMode mode, FileResult* result = nullptr) {
  return OpenFile(FileOpen(path, mode, result));
}

}  // namespace platform
