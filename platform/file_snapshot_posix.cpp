#include <sys/mman.h>

#include <cerrno>
#include <cstdint>

#include "platform/file_ops_os.h"
#include "platform/file_snapshot.h"
#include "platform/snapshot_pages.h"

namespace platform {
namespace {

// Fresh pages, not zero-filled by us, in transparent huge pages where the system has them: filling
// 8 MiB of 4 KiB pages costs a fault for each of 2,048 pages, several milliseconds in a virtual
// machine; 2 MiB pages cost four (snapshot_pages.h).
// Far beyond a game's data file, the system must compact memory to find so many huge pages, which
// costs more than small pages do (2 GiB: 8 s against 1.6 s on the machine this was measured on).
constexpr std::size_t kHugePagesUpTo = std::size_t{64} << 20;

}  // namespace

FileResult FileSnapshot::Take(FileHandle* file, std::size_t size) {
  Release();
  const std::size_t reserved = SnapshotReservation(size);
  void* mapped = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return {FileError::NoSpace, static_cast<std::uint32_t>(errno)};
  mapped_ = static_cast<unsigned char*>(mapped);
  reserved_ = reserved;
  const SnapshotSpan span = SnapshotSpanIn(reinterpret_cast<std::uintptr_t>(mapped), size);
  bytes_ = reinterpret_cast<unsigned char*>(span.bytes);
#ifdef MADV_HUGEPAGE
  // Only advice: without huge pages the snapshot works as well with small ones.
  if (size <= kHugePagesUpTo) madvise(bytes_, span.advised, MADV_HUGEPAGE);
#endif
  if (size > 0) {
    if (const FileResult read = os::FileReadAt(file, 0, bytes_, size); !read) {
      Release();
      return read;
    }
  }
  return {};
}

void FileSnapshot::Release() {
  if (mapped_ != nullptr) munmap(mapped_, reserved_);
  bytes_ = mapped_ = nullptr;
  reserved_ = 0;
}

}  // namespace platform
