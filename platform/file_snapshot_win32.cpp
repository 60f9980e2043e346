#include <windows.h>

#include "platform/file_ops_os.h"
#include "platform/file_snapshot.h"

namespace platform {
namespace {

// The pages of the last snapshot released, kept for the next one the process takes: the window
// runs one command after another on the same file, and under Wine fresh pages cost a lock to bring
// them in and a release. The next snapshot takes them when its file needs them and at least half of
// them; for any other they are freed, as they are at the process's end. The read that fills them
// covers every byte the snapshot holds, or the snapshot holds nothing.
struct SparePages {
  unsigned char* pages = nullptr;
  std::size_t size = 0;

  void Free() {
    if (pages != nullptr) VirtualFree(pages, 0, MEM_RELEASE);
    pages = nullptr;
    size = 0;
  }
};
struct SpareAtExit {
  SparePages pages;
  ~SpareAtExit() { pages.Free(); }
};
SparePages& Spare() {
  static SpareAtExit spare;
  return spare.pages;
}

}  // namespace

// Fresh pages read through the handle, not a view of the file: under Wine a program of the host
// system is not held off by the share mode, and may cut the file (a view's pages past the new end
// then fault) or rewrite it (a view's untouched pages are the file itself, which would change under
// the scanner). The pages are locked before they are read, which brings them in with one call where
// the system allows it, not a fault each: under Wine here an Apply took 40 ms so, 48 ms without,
// and 34 ms with a view. They stay locked until they are freed, which unlocks them with the rest:
// a call of its own to unlock them cost some 0.45 ms under Wine.
FileResult FileSnapshot::Take(FileHandle* file, std::size_t size) {
  Release();
  const std::size_t wanted = size == 0 ? 1 : size;
  SparePages& spare = Spare();
  if (spare.pages != nullptr && spare.size >= wanted && spare.size - wanted <= wanted) {
    mapped_ = spare.pages;
    reserved_ = spare.size;
    spare = {};
  } else {
    spare.Free();
    void* pages = VirtualAlloc(nullptr, wanted, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (pages == nullptr) return {FileError::NoSpace, GetLastError()};
    mapped_ = static_cast<unsigned char*>(pages);
    reserved_ = wanted;
    // Only a way to bring the pages in: without it they come one by one.
    if (size > 0) VirtualLock(pages, size);
  }
  bytes_ = mapped_;
  if (size > 0) {
    if (const FileResult read = os::FileReadAt(file, 0, bytes_, size); !read) {
      Release();
      return read;
    }
  }
  return {};
}

// The larger of two snapshots' pages stays the spare.
void FileSnapshot::Release() {
  if (mapped_ != nullptr) {
    SparePages& spare = Spare();
    if (spare.size < reserved_) {
      spare.Free();
      spare = {mapped_, reserved_};
    } else {
      VirtualFree(mapped_, 0, MEM_RELEASE);
    }
  }
  bytes_ = mapped_ = nullptr;
  reserved_ = 0;
}

}  // namespace platform
