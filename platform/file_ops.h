#pragma once
// The file access the portable core needs, on every platform. A thin layer over the OS so that
// every operation reports its own success; the core decides what a failure means to the user.
#include <cstddef>
#include <cstdint>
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

#ifdef _WIN32
inline constexpr const char* kLineBreak = "\r\n";
#else
inline constexpr const char* kLineBreak = "\n";
#endif

// Every operation that takes a path refuses one that holds a NUL byte: the system would read it
// only up to that byte, another file's name. In the native build a backslash in a path is a
// directory separator, so Windows-style installation directories work there as well.

// Returns nullptr when the file cannot be opened. Only a regular file is opened: a directory, FIFO
// or device counts as a file that cannot be opened, and the open never waits for another program.
// On Windows the file is shared for reading only while it is open.
FileHandle* FileOpen(const std::string& path, FileMode mode);
// Reads the file from its start: all of it, or its first `limit` bytes when it is longer. No more
// than 64 KiB beyond what is read is allocated.
bool FileReadAll(FileHandle* file, std::vector<unsigned char>& contents, std::size_t limit);
bool FileWriteAt(FileHandle* file, std::size_t offset, const unsigned char* bytes, std::size_t count);
// Reads exactly `count` bytes from `offset`.
bool FileReadAt(FileHandle* file, std::size_t offset, unsigned char* bytes, std::size_t count);
// The file's first `size` bytes as they are now, in `snapshot` (FileSnapshot::Take).
bool FileTakeSnapshot(FileHandle* file, std::size_t size, FileSnapshot& snapshot);
// The open file's status as the OS knows it now.
bool FileStatusOf(FileHandle* file, FileStatus& status);
// The status of the file the name leads to now (through a symbolic link, as an open would go);
// false when there is none or it cannot be told.
bool PathStatus(const std::string& path, FileStatus& status);
// The status of the regular file at the name itself; false when there is none: nothing, a link
// (followed nowhere), a directory, anything but a regular file, or nothing that can be told.
bool RegularFileAt(const std::string& path, FileStatus& status);
// Gives the open file the permission bits of the file at `like` (nothing to do on Windows, where
// a new file takes its folder's).
bool FileCopyPermissions(const std::string& like, FileHandle* file);
// Whether a handle of this process is open on that file: a file the process holds open is never
// replaced under it.
bool FileOpenInThisProcess(const FileStatus& file);
bool FileFlush(FileHandle* file);
// Releases the handle whatever the result.
bool FileClose(FileHandle* file);
// Puts `from` in place of `to`, replacing an existing `to` in one step.
bool FileReplace(const std::string& from, const std::string& to);
// The file a replacement of `path` must go to: `path` itself, or where a symbolic link there
// finally points, so that the link stays a link. nullopt when a link cannot be followed.
std::optional<std::string> FileReplaceTarget(const std::string& path);
bool FileRemove(const std::string& path);
// True only when the OS reports that nothing exists at `path`; false when something does, or when
// that cannot be told. A file that cannot be opened is not thereby absent.
bool FileNotFound(const std::string& path);

}  // namespace platform
