#pragma once
// The whole of an open file as it is at one moment, in memory of this process's own: a change to
// it never reaches the file. On POSIX systems the file is read into fresh pages (other programs may
// change the file meanwhile; the caller compares its status before and after). On Windows it is a
// copy-on-write view of the file, which no other program can write or cut while it is open here.
#include <cstddef>

namespace platform {

struct FileHandle;

class FileSnapshot {
 public:
  FileSnapshot() = default;
  ~FileSnapshot() { Release(); }
  FileSnapshot(const FileSnapshot&) = delete;
  FileSnapshot& operator=(const FileSnapshot&) = delete;

  // The first `size` bytes of the file, in place of what the snapshot held; false, holding
  // nothing, when they cannot be had whole. Taken through FileTakeSnapshot (file_ops.h).
  bool Take(FileHandle* file, std::size_t size);
  void Release();
  unsigned char* Bytes() const { return bytes_; }

 private:
  unsigned char* bytes_ = nullptr;   // where the file's first byte is
  unsigned char* mapped_ = nullptr;  // what the system handed out
  std::size_t reserved_ = 0;
};

}  // namespace platform
