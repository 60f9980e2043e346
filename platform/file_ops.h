#pragma once
// The file access the portable core needs, on every platform. A thin layer over the OS so that
// every operation reports its own success; the core decides what a failure means to the user.
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

enum class FileMode {
  Read,         // existing file, reading only
  ReadWrite,    // existing file, reading and writing in place, never truncated
  CreateWrite,  // new or emptied file, writing only
};

struct FileHandle;  // an open OS file; owned by whoever opened it

#ifdef _WIN32
inline constexpr const char* kLineBreak = "\r\n";
#else
inline constexpr const char* kLineBreak = "\n";
#endif

// Returns nullptr when the file cannot be opened. In the native build a backslash in the path
// is a directory separator, so Windows-style installation directories work there as well.
FileHandle* FileOpen(const std::string& path, FileMode mode);
// Reads the whole file from its start.
bool FileReadAll(FileHandle* file, std::vector<unsigned char>& contents);
bool FileWriteAt(FileHandle* file, std::size_t offset, const unsigned char* bytes, std::size_t count);
bool FileFlush(FileHandle* file);
// Releases the handle whatever the result.
bool FileClose(FileHandle* file);
// Puts `from` in place of `to`, replacing an existing `to` in one step.
bool FileReplace(const std::string& from, const std::string& to);
bool FileRemove(const std::string& path);
// True only when the OS reports that nothing exists at `path`; false when something does, or when
// that cannot be told. A file that cannot be opened is not thereby absent.
bool FileNotFound(const std::string& path);

}  // namespace platform
