// The file operations of the data-file fuzz targets, one for every row of the table
// (platform/file_operations.def), in place of the product's forwarders: the system's operations,
// with every write to the watched data file checked first: every byte it changes must lie in a
// located value.
#include <algorithm>
#include <memory>
#include <optional>

#include "platform/file_ops.h"
#include "platform/file_ops_os.h"
#include "platform/file_snapshot.h"
#include "tests/fuzz/fuzz_require.h"
#include "tests/fuzz/watched_writes.h"
#include "tests/support/value_bytes_check.h"

namespace fuzz {
namespace {

struct Watch {
  std::string path;
  std::vector<testdata::SearchedName> names;
  std::unique_ptr<testdata::ValueByteTable> table;
  const platform::FileHandle* handle = nullptr;
  std::vector<unsigned char> original;  // the file when it was opened
  std::vector<unsigned char> contents;  // the file as the writes so far have left it
};

std::optional<Watch>& Current() {
  static std::optional<Watch> watch;
  return watch;
}

std::string Slashed(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

void WatchDataFileWrites(const std::string& path, std::vector<testdata::SearchedName> names) {
  std::optional<Watch>& watch = Current();
  watch.emplace();
  watch->path = Slashed(path);
  watch->names = std::move(names);
  watch->table = std::make_unique<testdata::ValueByteTable>(watch->names);
}

void StopWatching() { Current().reset(); }

}  // namespace fuzz

namespace platform::watching {

// The system's own, unwatched.
using os::ByteLockedElsewhere;
using os::FileCopyOwnership;
using os::FileLockByte;
using os::FileNotFound;
using os::FileOpenInThisProcess;
using os::FileReadAt;
using os::FileRemove;
using os::FileReplace;
using os::FileReplaceTarget;
using os::FileStartWriteback;
using os::FileStatusOf;
using os::FileSync;
using os::FolderSync;
using os::NamesBeside;
using os::PathStatus;
using os::RegularFileAt;

FileHandle* FileOpen(const std::string& path, FileMode mode, FileResult* result) {
  FileHandle* file = os::FileOpen(path, mode, result);
  auto& watch = fuzz::Current();
  if (file != nullptr && watch && fuzz::Slashed(path) == watch->path) {
    watch->handle = file;
    watch->contents.clear();
  }
  return file;
}

FileResult FileReadAll(FileHandle* file, std::vector<unsigned char>& contents, std::size_t limit) {
  const FileResult read = os::FileReadAll(file, contents, limit);
  auto& watch = fuzz::Current();
  if (read && watch && watch->handle == file) watch->original = watch->contents = contents;
  return read;
}

// The data file as the stream holds it from its open on.
FileResult FileTakeSnapshot(FileHandle* file, std::size_t size, FileSnapshot& snapshot) {
  const FileResult taken = os::FileTakeSnapshot(file, size, snapshot);
  auto& watch = fuzz::Current();
  if (taken && watch && watch->handle == file) {
    watch->original = watch->contents = std::vector<unsigned char>(snapshot.Bytes(), snapshot.Bytes() + size);
  }
  return taken;
}

FileResult FileWriteAt(FileHandle* file, std::uint64_t offset, const unsigned char* bytes, std::size_t count) {
  auto& watch = fuzz::Current();
  if (watch && watch->handle == file) {
    fuzz::Require(offset + count <= watch->contents.size(), "a write past the end of the data file");
    // The stream writes all its changes when it closes, in file order, runs of changed bytes
    // less than a page apart as one write with the bytes between them as they are: each write
    // begins and ends with a change, and every byte it changes must lie in a value located in the
    // file as it was opened or as the changes before it have made it.
    fuzz::Require(count > 0 && watch->contents[offset] != bytes[0] && watch->contents[offset + count - 1] != bytes[count - 1],
                  "a write that begins or ends with an unchanged byte at " + std::to_string(offset));
    for (std::size_t i = 0; i < count; ++i) {
      if (watch->contents[offset + i] == bytes[i]) continue;
      fuzz::Require(watch->table->CoversValueByte(watch->original, offset + i) ||
                        watch->table->CoversValueByte(watch->contents, offset + i),
                    "write to the data file outside a located value at " + std::to_string(offset + i));
      watch->contents[offset + i] = bytes[i];
    }
  }
  return os::FileWriteAt(file, offset, bytes, count);
}

FileResult FileClose(FileHandle* file) {
  auto& watch = fuzz::Current();
  if (watch && watch->handle == file) watch->handle = nullptr;
  return os::FileClose(file);
}

}  // namespace platform::watching

#define PLATFORM_FILE_OPS_LAYER watching
#include "platform/file_ops_forwarders.h"
