// The file operations on Windows, over the system's handles; paths are taken as given.
#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_ops_os.h"

namespace platform {

// An open file: the system's handle, which file it is, and the byte this process holds a lock on.
struct FileHandle {
  HANDLE handle;
  // Which file it is (volume and file index), asked of the system once: a handle's file never
  // changes, and under Wine the question costs some hundred times a size's.
  std::optional<std::pair<std::uint64_t, std::uint64_t>> identity;
  std::optional<std::uint64_t> lockedByte;
};

const char* const kLineBreak = "\r\n";
const bool kReplacesFileHeldOpen = false;

std::string PathAsShown(std::string path) { return path; }

namespace os {
namespace {

struct OpenWay {
  DWORD access;
  DWORD disposition;
  DWORD flags;
};

OpenWay WayOf(FileMode mode) {
  switch (mode) {
    case FileMode::Read: return {GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL};
    // The link itself is opened, and refused below.
    case FileMode::ReadOwnName: return {GENERIC_READ, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT};
    case FileMode::ReadWrite: return {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL};
    // CREATE_NEW fails on any existing name, a symbolic link included.
    case FileMode::CreateNew: return {GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL};
  }
  return {GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL};
}

FileResult FromError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return Failed(FileError::NotFound, error);
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return Failed(FileError::Denied, error);
    case ERROR_SHARING_VIOLATION: return Failed(FileError::Busy, error);
    case ERROR_LOCK_VIOLATION: return Failed(FileError::Locked, error);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return Failed(FileError::NoSpace, error);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_INVALID_NAME: return Failed(FileError::Refused, error);
    case ERROR_HANDLE_EOF: return Failed(FileError::Short, error);
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION: return Failed(FileError::Unsupported, error);
    default: return Failed(FileError::Other, error);
  }
}

FileResult LastError() { return FromError(GetLastError()); }

// Indexers and virus scanners open a file for a moment, some without sharing it: a call that
// meets such a hold is made again a few times, over about a second in all.
template <typename Call>
bool WithRetries(Call call, bool accessDeniedToo) {
  constexpr int kRetries = 8;
  constexpr DWORD kFirstDelayMs = 25;
  for (int attempt = 0;; ++attempt) {
    if (call()) return true;
    const DWORD error = GetLastError();
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                      (accessDeniedToo && error == ERROR_ACCESS_DENIED);
    if (!held || attempt == kRetries) {
      SetLastError(error);
      return false;
    }
    Sleep(kFirstDelayMs * static_cast<DWORD>(attempt + 1));
  }
}

OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

HANDLE Os(FileHandle* file) { return file->handle; }

using Identity = std::pair<std::uint64_t, std::uint64_t>;  // the volume's serial number, the file's index

// The file's index on its volume alone, which costs a microsecond where the system's one call for
// both costs a question to the volume.
std::optional<std::uint64_t> FileIndexOf(HANDLE handle) {
  using Query = LONG(WINAPI*)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, int);
  static const Query query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationFile")));
  constexpr int kFileInternalInformation = 6;
  IO_STATUS_BLOCK io{};
  LARGE_INTEGER index{};
  if (query == nullptr || query(handle, &io, &index, sizeof index, kFileInternalInformation) < 0) return std::nullopt;
  return static_cast<std::uint64_t>(index.QuadPart);
}

// The serial number of the volume the handle's file is on, asked once per volume for the process:
// under Wine each answer costs some 0.5 ms (its mount manager's). The volume is the one that holds
// the file's final path, every link on the way resolved.
std::optional<std::uint64_t> VolumeSerialOf(HANDLE handle) {
  char path[MAX_PATH + 8];
  char root[MAX_PATH + 8];
  const DWORD length = GetFinalPathNameByHandleA(handle, path, sizeof path, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length == 0 || length >= sizeof path || !GetVolumePathNameA(path, root, sizeof root)) return std::nullopt;
  static std::vector<std::pair<std::string, std::uint64_t>> serials;  // one thread, a volume or two
  for (const auto& [volume, serial] : serials) {
    if (volume == root) return serial;
  }
  DWORD serial = 0;
  if (!GetVolumeInformationA(root, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0)) return std::nullopt;
  serials.emplace_back(root, serial);
  return serial;
}

// Which file the handle is on; from the system's one call for both where either part cannot be had
// alone.
FileResult IdentityOf(HANDLE handle, Identity& identity) {
  if (const std::optional<std::uint64_t> index = FileIndexOf(handle)) {
    if (const std::optional<std::uint64_t> serial = VolumeSerialOf(handle)) {
      identity = {*serial, *index};
      return {};
    }
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) return LastError();
  identity = {info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  return {};
}

// Which file a handle is on, its size and the time its contents or attributes last changed. That
// time, unlike the time it was last written, no program can put back (under Wine it is the host's
// change time), so a rewrite that restores the file's times is still told.
FileResult StatusOfHandle(HANDLE handle, FileStatus& status) {
  Identity identity;
  FILE_STANDARD_INFO standard;
  FILE_BASIC_INFO times;
  if (const FileResult identified = IdentityOf(handle, identity); !identified) return identified;
  if (!GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard) ||
      !GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times)) {
    return LastError();
  }
  status.device = identity.first;
  status.inode = identity.second;
  status.size = static_cast<std::uint64_t>(standard.EndOfFile.QuadPart);
  status.changed = times.ChangeTime.QuadPart;
  return {};
}

std::string FolderOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  if (separator == std::string::npos) return ".";
  return path.substr(0, separator == 0 ? 1 : separator);
}

std::string_view LastName(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// Whether the file open at `handle` is the one named `path` itself. Under Wine a symbolic link of
// the host system shows no attribute of a link: the handle is on the file it leads to, and the
// final name of that file (which Wine gives as the host resolves it) is not the name opened. Names
// are compared without case, as the system compares them; a name that cannot be told is taken as
// its own. Nothing is allocated: a removal that a destructor makes goes through here.
bool OwnName(HANDLE handle, const std::string& path) {
  char final[MAX_PATH + 8];
  const DWORD length = GetFinalPathNameByHandleA(handle, final, sizeof final, FILE_NAME_NORMALIZED);
  if (length == 0 || length >= sizeof final) return true;
  const std::string_view finalName = LastName({final, length}), name = LastName(path);
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, finalName.data(), static_cast<int>(finalName.size()),
                        name.data(), static_cast<int>(name.size())) == CSTR_EQUAL;
}

}  // namespace

FileHandle* OpenSystemFile(const std::string& path, FileMode mode, FileResult& outcome) {
  const OpenWay way = WayOf(mode);
  HANDLE handle = INVALID_HANDLE_VALUE;
  // Others may read the file while it is open, but not change it under the command; a file open
  // for writing may be renamed or removed (a temporary file, by this run's console handler).
  const bool writes = mode == FileMode::ReadWrite || mode == FileMode::CreateNew;
  const DWORD share = writes ? FILE_SHARE_READ | FILE_SHARE_DELETE : FILE_SHARE_READ;
  const bool opened = WithRetries(
      [&] {
        handle = CreateFileA(path.c_str(), way.access, share, nullptr, way.disposition, way.flags, nullptr);
        return handle != INVALID_HANDLE_VALUE;
      },
      false);
  if (!opened) {
    outcome = LastError();
    return nullptr;
  }
  FILE_BASIC_INFO attributes;
  const bool link = mode == FileMode::ReadOwnName &&
                    (!GetFileInformationByHandleEx(handle, FileBasicInfo, &attributes, sizeof attributes) ||
                     (attributes.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0);
  if (GetFileType(handle) != FILE_TYPE_DISK || link) {  // a pipe or a device: no file of ours
    CloseHandle(handle);
    outcome = Failed(FileError::Refused);
    return nullptr;
  }
  return new FileHandle{handle, std::nullopt, std::nullopt};
}

// Positional reads and writes set the handle's position first, in place of giving the offset in an
// OVERLAPPED: under Wine the offset given that way costs some 28 microseconds a call, against 4 for
// the position and the call. Each open file is used by one thread at a time, so the two steps act
// as one, and a synchronous handle's position ends behind the bytes either way.
FileResult SetPosition(FileHandle* file, std::uint64_t offset) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(Os(file), position, nullptr, FILE_BEGIN) ? FileResult{} : LastError();
}

FileResult ReadUpTo(FileHandle* file, std::uint64_t offset, unsigned char* bytes, std::size_t count, std::size_t& got) {
  got = 0;
  if (const FileResult positioned = SetPosition(file, offset); !positioned) return positioned;
  while (got < count) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(count - got, DWORD{1} << 30));
    DWORD read = 0;
    if (!ReadFile(Os(file), bytes + got, piece, &read, nullptr)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return LastError();
    }
    if (read == 0) break;
    got += read;
  }
  return {};
}

FileResult FileWriteAt(FileHandle* file, std::uint64_t offset, const unsigned char* bytes, std::size_t count) {
  std::size_t written = 0;
  if (const FileResult positioned = SetPosition(file, offset); !positioned) return positioned;
  while (written < count) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(count - written, DWORD{1} << 30));
    DWORD wrote = 0;
    if (!WriteFile(Os(file), bytes + written, piece, &wrote, nullptr)) return LastError();
    if (wrote == 0) return Failed(FileError::NoSpace);
    written += wrote;
  }
  return {};
}

FileResult FileStatusOf(FileHandle* file, FileStatus& status) {
  if (!file->identity) {
    Identity identity;
    if (const FileResult identified = IdentityOf(Os(file), identity); !identified) return identified;
    file->identity = identity;
  }
  // Size and times from the queries that cost a few microseconds.
  FILE_STANDARD_INFO standard;
  FILE_BASIC_INFO times;
  if (!GetFileInformationByHandleEx(Os(file), FileStandardInfo, &standard, sizeof standard) ||
      !GetFileInformationByHandleEx(Os(file), FileBasicInfo, &times, sizeof times)) {
    return LastError();
  }
  status.device = file->identity->first;
  status.inode = file->identity->second;
  status.size = static_cast<std::uint64_t>(standard.EndOfFile.QuadPart);
  status.changed = times.ChangeTime.QuadPart;
  return {};
}

FileResult PathStatus(const std::string& path, FileStatus& status) {
  if (HasNul(path)) return Failed(FileError::Refused);
  // No access asked for, so that a file others hold open can still be told.
  HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  const FileResult told = StatusOfHandle(handle, status);
  CloseHandle(handle);
  return told;
}

FileResult RegularFileAt(const std::string& path, FileStatus& status) {
  if (HasNul(path)) return Failed(FileError::Refused);
  // Attributes only, which no share mode keeps out; the link itself where the system shows one.
  HANDLE handle = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  BY_HANDLE_FILE_INFORMATION info;
  const bool told = GetFileInformationByHandle(handle, &info) != 0;
  const DWORD error = GetLastError();
  const bool own = told && OwnName(handle, path);
  CloseHandle(handle);
  if (!told) return FromError(error);
  if (!own || (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0) {
    return Failed(FileError::Refused);
  }
  status = {};
  status.device = info.dwVolumeSerialNumber;
  status.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  status.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  status.changed = static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                             info.ftLastWriteTime.dwLowDateTime);
  return {};
}

// The attributes a player may have given the file (hidden, system, archive, not indexed); its
// security is the folder's, which a new file there takes.
FileResult FileCopyOwnership(const std::string& like, FileHandle* file) {
  if (HasNul(like)) return Failed(FileError::Refused);
  const DWORD attributes = GetFileAttributesA(like.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
  constexpr DWORD kKept =
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  FILE_BASIC_INFO info{};
  info.FileAttributes = (attributes & kKept) != 0 ? attributes & kKept : FILE_ATTRIBUTE_NORMAL;
  if (!SetFileInformationByHandle(Os(file), FileBasicInfo, &info, sizeof info)) return LastError();
  return {};
}

// The file's data and its attributes alike.
FileResult FileSync(FileHandle* file, SyncScope) { return FlushFileBuffers(Os(file)) ? FileResult{} : LastError(); }

void FileStartWriteback(FileHandle*) {}

// Windows documents no sync of a folder: MOVEFILE_WRITE_THROUGH is what puts a rename on the disk
// there. Under Wine that flag makes a plain rename, and a flush of the folder's handle is a sync of
// the folder on the host (fsync, as a trace of the system calls shows), which puts the renames and
// removals in it on the disk. Where a folder cannot be opened or flushed so, the system offers no
// more.
FileResult FolderSync(const std::string& path) {
  if (HasNul(path)) return Failed(FileError::Refused);
  HANDLE folder = CreateFileA(FolderOf(path).c_str(), FILE_ADD_FILE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return {};
  FlushFileBuffers(folder);
  CloseHandle(folder);
  return {};
}

FileResult FileLockByte(FileHandle* file, std::uint64_t offset, ByteLock kind) {
  OVERLAPPED at = At(offset);
  const DWORD exclusive = kind == ByteLock::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
  if (!LockFileEx(Os(file), exclusive | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    const DWORD error = GetLastError();
    return error == ERROR_IO_PENDING ? Failed(FileError::Locked, error) : FromError(error);
  }
  file->lockedByte = offset;
  return {};
}

namespace {

// A lock taken and given back at once: success when it could be had.
FileResult TryLock(HANDLE handle, std::uint64_t offset, DWORD flags) {
  OVERLAPPED at = At(offset);
  if (LockFileEx(handle, flags | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    UnlockFileEx(handle, 0, 1, 0, &at);
    return {};
  }
  const DWORD error = GetLastError();
  return error == ERROR_IO_PENDING ? Failed(FileError::Locked, error) : FromError(error);
}

}  // namespace

FileResult ByteLockedElsewhere(const std::string& path, std::uint64_t offset, bool* sharedOnly) {
  if (HasNul(path)) return Failed(FileError::Refused);
  // Shared with every use, so that the holder's share mode lets this open through. An exclusive
  // lock needs no write access here: a handle open for reading may take one.
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  const FileResult result = TryLock(handle, offset, LOCKFILE_EXCLUSIVE_LOCK);
  if (result.error == FileError::Locked && sharedOnly != nullptr) *sharedOnly = static_cast<bool>(TryLock(handle, offset, 0));
  CloseHandle(handle);
  return result;
}

FileResult CloseSystemFile(FileHandle* file) {
  // Unlocked first: the system releases the locks of a closed handle only when it gets round to it.
  if (file->lockedByte) {
    OVERLAPPED at = At(*file->lockedByte);
    UnlockFileEx(Os(file), 0, 1, 0, &at);
  }
  const FileResult result = CloseHandle(Os(file)) ? FileResult{} : LastError();
  delete file;
  return result;
}

// One rename, which leaves `to` old or new, never without a file: a replace in two steps (as
// ReplaceFile is, moving the old file aside first) can fail between them and leave the name empty.
// MOVEFILE_WRITE_THROUGH: documented to return only once the move is on the disk. Wine refuses a
// rename over a file open anywhere, whatever its share mode: a caller closes its own first
// (kReplacesFileHeldOpen).
FileResult FileReplace(const std::string& from, const std::string& to) {
  if (HasNul(from) || HasNul(to)) return Failed(FileError::Refused);
  const bool moved = WithRetries(
      [&] { return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0; },
      true);
  return moved ? FileResult{} : LastError();
}

std::optional<std::string> FileReplaceTarget(const std::string& path) {
  if (HasNul(path)) return std::nullopt;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
  HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  char target[MAX_PATH + 8];
  const DWORD length = GetFinalPathNameByHandleA(handle, target, sizeof target, FILE_NAME_NORMALIZED);
  CloseHandle(handle);
  if (length == 0 || length >= sizeof target) return std::nullopt;
  std::string resolved(target, length);
  if (resolved.rfind("\\\\?\\", 0) == 0) resolved.erase(0, 4);
  return resolved;
}

// Through a handle on the name, once it is told to be the name's own file: under Wine a removal of
// a host system's link by its name removes the file it leads to.
FileResult FileRemove(const std::string& path) {
  if (HasNul(path)) return Failed(FileError::Refused);
  HANDLE handle = CreateFileA(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  FileResult result = OwnName(handle, path) ? FileResult{} : Failed(FileError::Refused);
  FILE_DISPOSITION_INFO disposition{TRUE};
  if (result && !SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition)) {
    result = LastError();
  }
  CloseHandle(handle);
  return result;
}

bool FileNotFound(const std::string& path) {
  if (HasNul(path)) return false;
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

FileResult NamesBeside(const std::string& path, std::vector<std::string>& names) {
  names.clear();
  if (HasNul(path)) return Failed(FileError::Refused);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((FolderOf(path) + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND ? FileResult{} : LastError();
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  const DWORD error = GetLastError();
  FindClose(search);
  return error == ERROR_NO_MORE_FILES ? FileResult{} : FromError(error);
}

}  // namespace os
}  // namespace platform
