#pragma once
// Each system's file operations, one for every row of the table (file_operations.def). The
// product's own forward to them (file_ops.cpp); a test's layer of its own, in place of the
// product's, makes any single one fail or watches what they write.
#include "platform/file_ops.h"

namespace platform::os {

#define PLATFORM_FILE_OPERATION(result, name, parameters, arguments) result name parameters;
#include "platform/file_operations.def"
#undef PLATFORM_FILE_OPERATION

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
