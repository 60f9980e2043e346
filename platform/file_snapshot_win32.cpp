#include <windows.h>

#include "platform/file_ops_os.h"
#include "platform/file_snapshot.h"

namespace platform {

// Fresh pages read through the handle, not a view of the file: under Wine a program of the host
// system is not held off by the share mode, and may cut the file (a view's pages past the new end
// then fault) or rewrite it (a view's untouched pages are the file itself, which would change under
// the scanner). The pages are locked before they are read, which brings them in with one call where
// the system allows it, not a fault each: under Wine here an Apply took 40 ms so, 48 ms without,
// and 34 ms with a view. They stay locked until they are freed, which unlocks them with the rest:
// a call of its own to unlock them cost some 0.45 ms under Wine.
FileResult FileSnapshot::Take(FileHandle* file, std::size_t size) {
  Release();
  void* pages = VirtualAlloc(nullptr, size == 0 ? 1 : size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (pages == nullptr) return {FileError::NoSpace, GetLastError()};
  bytes_ = mapped_ = static_cast<unsigned char*>(pages);
  reserved_ = size;
  if (size > 0) {
    VirtualLock(pages, size);  // only a way to bring the pages in: without it they come one by one
    if (const FileResult read = os::FileReadAt(file, 0, bytes_, size); !read) {
      Release();
      return read;
    }
  }
  return {};
}

void FileSnapshot::Release() {
  if (mapped_ != nullptr) VirtualFree(mapped_, 0, MEM_RELEASE);
  bytes_ = mapped_ = nullptr;
  reserved_ = 0;
}

}  // namespace platform
