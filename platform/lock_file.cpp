#include "platform/lock_file.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_ops.h"
#include "platform/process_id.h"

namespace platform {
namespace {

// "<id> <system>\n": each system judges only the lock files of its own (kProcessIdSystem).
std::string SystemPart() {
  return std::string(" ").append(kProcessIdSystem == ProcessIdSystem::Windows ? "windows" : "posix").append("\n");
}
std::string OwnContents() { return std::to_string(CurrentProcessId()).append(SystemPart()); }

// The lock file's bytes as they are at its name, itself and not a link's target; nullopt when it
// cannot be read (or is far longer than any this program writes).
std::optional<std::string> ContentsAt(const std::string& path) {
  const OpenFile file = OpenFileAt(path, FileMode::ReadOwnName);
  std::vector<unsigned char> bytes;
  if (!file || !FileReadAll(file.get(), bytes, 64) || bytes.size() >= 64) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

// Whether `contents` are a lock file of this system whose process is gone.
bool OwnerGone(std::string_view contents) {
  std::uint32_t id = 0;
  const auto [end, error] = std::from_chars(contents.data(), contents.data() + contents.size(), id);
  if (error != std::errc() || end == contents.data()) return false;
  const std::string_view rest(end, static_cast<std::size_t>(contents.data() + contents.size() - end));
  if (rest != SystemPart()) return false;
  // This process's own is a lock of another of its handles, live as long as that is.
  return id != CurrentProcessId() && ProcessGone(id);
}

}  // namespace

LockFile::Outcome LockFile::Take(const std::string& path, std::optional<LockFile>& taken) {
  taken.reset();
  const std::string contents = OwnContents();
  // The second try follows the removal of a stale one; a third finding one again meets a live run.
  for (int attempt = 0; attempt < 2; ++attempt) {
    FileResult created;
    OpenFile file = OpenFileAt(path, FileMode::CreateNew, &created);
    if (file) {
      const bool written = static_cast<bool>(
          FileWriteAt(file.get(), 0, reinterpret_cast<const unsigned char*>(contents.data()), contents.size()));
      file.reset();
      // A lock file without its owner's id could never be told stale, and one its owner cannot
      // tell its own at the end could never be removed: neither is one to keep.
      FileStatus status;
      if (!written || !RegularFileAt(path, status)) {
        FileRemove(path);
        return Outcome::CannotCreate;
      }
      taken.emplace(LockFile(path, status));
      return Outcome::Taken;
    }
    if (created.error != FileError::Refused || FileNotFound(path)) return Outcome::CannotCreate;
    const std::optional<std::string> found = ContentsAt(path);
    if (!found || !OwnerGone(*found)) return Outcome::Held;
    // Removed only while it still holds what was judged: another run that took the name since wrote
    // its own live id there.
    if (ContentsAt(path) != found || !FileRemove(path)) return Outcome::Held;
  }
  return Outcome::Held;
}

LockFile::LockFile(LockFile&& other) noexcept
    : path_(std::exchange(other.path_, {})),
      written_(other.written_),
      removedIfInterrupted_(std::move(other.removedIfInterrupted_)) {}

LockFile& LockFile::operator=(LockFile&& other) noexcept {
  if (this != &other) {
    Release();
    path_ = std::exchange(other.path_, {});
    written_ = other.written_;
    removedIfInterrupted_ = std::move(other.removedIfInterrupted_);
  }
  return *this;
}

LockFile::~LockFile() { Release(); }

// Told by the file's status, not its contents, so that the release reads nothing into memory and
// allocates nothing. Another run that took the name since (this one's removed by hand) has a file
// of its own there, which a status tells as another: its creation and write changed its time.
void LockFile::Release() {
  FileStatus now;
  if (!path_.empty() && RegularFileAt(path_, now) && now == written_) FileRemove(path_);
  path_.clear();
  removedIfInterrupted_ = {};
}

}  // namespace platform
