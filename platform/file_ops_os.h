#pragma once
// The OS implementation of the file operations. The product forwards to it one to one
// (file_ops.cpp); a test can link its own forwarders instead to make any single operation fail.
#include "platform/file_ops.h"

namespace platform::os {

FileHandle* FileOpen(const std::string& path, FileMode mode, FileResult* result);
FileResult FileReadAll(FileHandle* file, std::vector<unsigned char>& contents, std::size_t limit);
FileResult FileReadAt(FileHandle* file, std::uint64_t offset, unsigned char* bytes, std::size_t count);
FileResult FileWriteAt(FileHandle* file, std::uint64_t offset, const unsigned char* bytes, std::size_t count);
FileResult FileTakeSnapshot(FileHandle* file, std::size_t size, FileSnapshot& snapshot);
FileResult FileStatusOf(FileHandle* file, FileStatus& status);
FileResult PathStatus(const std::string& path, FileStatus& status);
FileResult RegularFileAt(const std::string& path, FileStatus& status);
FileResult FileCopyOwnership(const std::string& like, FileHandle* file);
FileResult FileSync(FileHandle* file, SyncScope scope);
FileResult FolderSync(const std::string& path);
FileResult FileLockByte(FileHandle* file, std::uint64_t offset, ByteLock kind);
FileResult ByteLockedElsewhere(const std::string& path, std::uint64_t offset, bool* sharedOnly);
bool FileOpenInThisProcess(const FileStatus& file);
FileResult FileClose(FileHandle* file);
FileResult FileReplace(const std::string& from, const std::string& to);
std::optional<std::string> FileReplaceTarget(const std::string& path);
FileResult FileRemove(const std::string& path);
bool FileNotFound(const std::string& path);
FileResult NamesBeside(const std::string& path, std::vector<std::string>& names);

// Each system's own, for the parts the systems share (file_ops_shared.cpp).
// The regular file at `path` opened for `mode`, a new handle; nullptr, with the cause in `outcome`,
// when it cannot be opened. The path holds no NUL byte.
FileHandle* OpenSystemFile(const std::string& path, FileMode mode, FileResult& outcome);
// Closes the handle, and frees it, whatever the result.
FileResult CloseSystemFile(FileHandle* file);
// Up to `count` bytes at `offset`; `got` is less only at the end of the file.
FileResult ReadUpTo(FileHandle* file, std::uint64_t offset, unsigned char* bytes, std::size_t count, std::size_t& got);

// Shared by each system's operations.
bool HasNul(const std::string& path);
inline FileResult Failed(FileError error, std::uint32_t code = 0) { return {error, code}; }

}  // namespace platform::os
