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
  ReadWrite,    // existing file, reading and writing in place, never truncated
  CreateNew,    // a file that does not exist yet, writing only: never an existing file or link
};

struct FileHandle;  // an open OS file; owned by whoever opened it

// A private, copy-on-write mapping of a whole file: reading it costs no copy, a change touches only
// the pages it changes and never reaches the file. Owned by whoever mapped it; empty when unmapped.
struct FileView {
  unsigned char* bytes = nullptr;
  std::size_t size = 0;
};

#ifdef _WIN32
inline constexpr const char* kLineBreak = "\r\n";
#else
inline constexpr const char* kLineBreak = "\n";
#endif

// Returns nullptr when the file cannot be opened. Only a regular file is opened: a directory, FIFO
// or device counts as a file that cannot be opened, and the open never waits for another program.
// On Windows the file is shared for reading only while it is open. In the native build a
// backslash in the path is a directory separator, so Windows-style installation directories work
// there as well.
FileHandle* FileOpen(const std::string& path, FileMode mode);
// Reads the file from its start: all of it, or its first `limit` bytes when it is longer. Nothing
// beyond what is read is allocated.
bool FileReadAll(FileHandle* file, std::vector<unsigned char>& contents, std::size_t limit);
bool FileWriteAt(FileHandle* file, std::size_t offset, const unsigned char* bytes, std::size_t count);
// The file's size in bytes, as the OS knows it now.
bool FileSize(FileHandle* file, std::uint64_t& size);
// Reads exactly `count` bytes from `offset`.
bool FileReadAt(FileHandle* file, std::size_t offset, unsigned char* bytes, std::size_t count);
// Maps the first `size` bytes of the file (at least one). False, with `view` left empty, when the
// OS or the file system refuses; the caller can then read the file instead.
bool FileMap(FileHandle* file, std::size_t size, FileView& view);
// Releases a view, whatever the result, and leaves it empty. The file stays open.
bool FileUnmap(FileView& view);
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
