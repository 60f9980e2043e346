#pragma once
#include <string>
#include <string_view>

namespace platform {

// Writes `contents` to a temporary file beside `path` and then puts it in place of `path`, so
// that a failure at any step leaves the previous file exactly as it was. False on any failure.
bool WriteFileAtomically(const std::string& path, std::string_view contents);

// True when the file can be opened for reading.
bool FileReadable(const std::string& path);

}  // namespace platform
