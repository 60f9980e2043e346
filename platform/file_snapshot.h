#pragma once
// The whole of an open file as it is at one moment, in memory of this process's own: a change to
// it never reaches the file, and nothing another program does to the file reaches it. The file is
// read into fresh pages; other programs may change the file meanwhile, so the caller compares its
// status before and after.
#include <cstddef>

#include "platform/file_ops.h"

namespace platform {

struct FileHandle;

class FileSnapshot {
 public:
  FileSnapshot() = default;
  ~FileSnapshot() { Release(); }
  FileSnapshot(const FileSnapshot&) = delete;
  FileSnapshot& operator=(const FileSnapshot&) = delete;

  // The first `size` bytes of the file, in place of what the snapshot held; a failure, holding
  // nothing, when they cannot be had whole. Taken through FileTakeSnapshot (file_ops.h).
  FileResult Take(FileHandle* file, std::size_t size);
  void Release();
  unsigned char* Bytes() const { return bytes_; }

 private:
  unsigned char* bytes_ = nullptr;   // where the file's first byte is
  unsigned char* mapped_ = nullptr;  // what the system handed out
  std::size_t reserved_ = 0;
};

}  // namespace platform
