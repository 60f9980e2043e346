#pragma once
// The OS implementation of the file operations. The product forwards to it one to one
// (file_ops.cpp); a test can link its own forwarders instead to make any single operation fail.
#include "platform/file_ops.h"

namespace platform::os {

FileHandle* FileOpen(const std::string& path, FileMode mode);
bool FileReadAll(FileHandle* file, std::vector<unsigned char>& contents, std::size_t limit);
bool FileWriteAt(FileHandle* file, std::size_t offset, const unsigned char* bytes, std::size_t count);
bool FileReadAt(FileHandle* file, std::size_t offset, unsigned char* bytes, std::size_t count);
bool FileTakeSnapshot(FileHandle* file, std::size_t size, FileSnapshot& snapshot);
bool FileStatusOf(FileHandle* file, FileStatus& status);
bool PathStatus(const std::string& path, FileStatus& status);
bool RegularFileAt(const std::string& path, FileStatus& status);
bool FileCopyPermissions(const std::string& like, FileHandle* file);
bool FileOpenInThisProcess(const FileStatus& file);
bool FileFlush(FileHandle* file);
bool FileClose(FileHandle* file);
bool FileReplace(const std::string& from, const std::string& to);
std::optional<std::string> FileReplaceTarget(const std::string& path);
bool FileRemove(const std::string& path);
bool FileNotFound(const std::string& path);

// Shared by each system's opening and the operations on an open stream: the handles this process
// holds open.
FileHandle* RegisterOpenFile(std::FILE* stream);
bool HasNul(const std::string& path);

}  // namespace platform::os
