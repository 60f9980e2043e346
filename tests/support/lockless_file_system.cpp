// Serves a backing folder through FUSE from a thread of this process, with lock requests answered
// by a fixed policy instead of real locking. The constructor enters the private mount namespace,
// mounts, then starts the loop; the loop calls the handlers, which repeat each request on the
// backing folder and return 0 or a count, or a negative errno. Open files are carried as
// descriptors in the library's file handle, from opening to release. The destructor stops the loop
// before it frees what the handlers use.
#define FUSE_USE_VERSION 31
#include "tests/support/lockless_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "tests/support/private_mount_namespace.h"

namespace testdata {

// The handlers reach this object through a raw pointer, so it stays at one heap address until the
// loop has ended.
struct LocklessFileSystem::Served {
  std::string backing;
  Locks locks;
  struct fuse* fuse = nullptr;
  std::thread loop;
  bool mounted = false;
  std::string error;
};

namespace {

LocklessFileSystem::Served& Current() {
  return *static_cast<LocklessFileSystem::Served*>(fuse_get_context()->private_data);
}
// The library's paths begin with a slash, so plain joining works: "/data" and "/a.txt" give
// "/data/a.txt".
std::string Backing(const char* path) { return Current().backing + path; }
// Has to be applied in the same expression as the system call, before anything else can change
// errno.
int Result(int value) { return value < 0 ? -errno : value; }

void* Init(struct fuse_conn_info*, struct fuse_config* config) {
  config->use_ino = 1;        // the backing files' own inode numbers: a file is told by them
  config->hard_remove = 1;    // a file removed while open goes at once, as on a disk
  config->entry_timeout = 0;  // two programs' runs see each other's names at once
  config->attr_timeout = 0;
  config->negative_timeout = 0;
  // What is returned here becomes the private data of the later calls, so Current() depends on it.
  return fuse_get_context()->private_data;
}

// An open file is asked through its descriptor, which still works after its name was removed;
// otherwise lstat describes a link itself, not its target. The handlers below that take an
// optional file choose the same way.
int GetAttr(const char* path, struct stat* status, struct fuse_file_info* file) {
  return Result(file != nullptr ? fstat(static_cast<int>(file->fh), status) : lstat(Backing(path).c_str(), status));
}
int ReadLink(const char* path, char* target, size_t size) {
  // One byte is held back because readlink writes no terminator; a longer target is cut.
  const ssize_t length = readlink(Backing(path).c_str(), target, size - 1);
  if (length < 0) return -errno;
  target[length] = '\0';
  return 0;
}
int MakeFolder(const char* path, mode_t mode) { return Result(mkdir(Backing(path).c_str(), mode)); }
int Unlink(const char* path) { return Result(unlink(Backing(path).c_str())); }
int RemoveFolder(const char* path) { return Result(rmdir(Backing(path).c_str())); }
int SymLink(const char* target, const char* path) { return Result(symlink(target, Backing(path).c_str())); }
int Rename(const char* from, const char* to, unsigned int flags) {
  // A plain rename cannot honour flags such as "do not replace", so they are refused rather than
  // ignored.
  if (flags != 0) return -EINVAL;
  return Result(rename(Backing(from).c_str(), Backing(to).c_str()));
}
int ChangeMode(const char* path, mode_t mode, struct fuse_file_info* file) {
  return Result(file != nullptr ? fchmod(static_cast<int>(file->fh), mode) : chmod(Backing(path).c_str(), mode));
}
int ChangeOwner(const char* path, uid_t user, gid_t group, struct fuse_file_info* file) {
  return Result(file != nullptr ? fchown(static_cast<int>(file->fh), user, group)
                                : lchown(Backing(path).c_str(), user, group));
}
int Truncate(const char* path, off_t size, struct fuse_file_info* file) {
  return Result(file != nullptr ? ftruncate(static_cast<int>(file->fh), size) : truncate(Backing(path).c_str(), size));
}
int Times(const char* path, const struct timespec times[2], struct fuse_file_info* file) {
  return Result(file != nullptr ? futimens(static_cast<int>(file->fh), times)
                                : utimensat(AT_FDCWD, Backing(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}
int Open(const char* path, struct fuse_file_info* file) {
  const int fd = open(Backing(path).c_str(), file->flags);
  if (fd < 0) return -errno;
  // The descriptor belongs to this handle until Release closes it.
  file->fh = static_cast<uint64_t>(fd);
  return 0;
}
int Create(const char* path, mode_t mode, struct fuse_file_info* file) {
  const int fd = open(Backing(path).c_str(), file->flags, mode);
  if (fd < 0) return -errno;
  file->fh = static_cast<uint64_t>(fd);
  return 0;
}
// Reads at the given offset, so the descriptor's own position plays no part; 0 means the end of
// the file.
int Read(const char*, char* bytes, size_t size, off_t offset, struct fuse_file_info* file) {
  return Result(static_cast<int>(pread(static_cast<int>(file->fh), bytes, size, offset)));
}
int Write(const char*, const char* bytes, size_t size, off_t offset, struct fuse_file_info* file) {
  return Result(static_cast<int>(pwrite(static_cast<int>(file->fh), bytes, size, offset)));
}
int Space(const char* path, struct statvfs* space) { return Result(statvfs(Backing(path).c_str(), space)); }
int Release(const char*, struct fuse_file_info* file) { return Result(close(static_cast<int>(file->fh))); }
int Sync(const char*, int dataOnly, struct fuse_file_info* file) {
  const int fd = static_cast<int>(file->fh);
  return Result(dataOnly != 0 ? fdatasync(fd) : fsync(fd));
}
int SyncFolder(const char*, int, struct fuse_file_info*) { return 0; }
// Passing offset 0 to the filler hands over the whole listing in one call, which is why the
// requested offset is ignored.
int ReadFolder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, struct fuse_file_info*,
               enum fuse_readdir_flags) {
  DIR* folder = opendir(Backing(path).c_str());
  if (folder == nullptr) return -errno;
  while (const dirent* entry = readdir(folder)) fill(buffer, entry->d_name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
  closedir(folder);
  return 0;
}

// The file system's way with locks: refused, or granted to all (the library remembers them, and a
// look at a lock finds them; a taking is never refused).
int Lock(const char*, struct fuse_file_info*, int command, struct flock* lock) {
  if (Current().locks == LocklessFileSystem::Locks::Refused) return -ENOLCK;
  // F_UNLCK tells the asker that nothing conflicts. Other commands fall through to 0, so two
  // holders of the same bytes both succeed.
  if (command == F_GETLK) lock->l_type = F_UNLCK;
  return 0;
}

struct fuse_operations Operations() {
  struct fuse_operations ops {};
  ops.init = Init;
  ops.getattr = GetAttr;
  ops.readlink = ReadLink;
  ops.mkdir = MakeFolder;
  ops.unlink = Unlink;
  ops.rmdir = RemoveFolder;
  ops.symlink = SymLink;
  ops.rename = Rename;
  ops.chmod = ChangeMode;
  ops.chown = ChangeOwner;
  ops.truncate = Truncate;
  ops.utimens = Times;
  ops.open = Open;
  ops.create = Create;
  ops.read = Read;
  ops.write = Write;
  ops.statfs = Space;
  ops.release = Release;
  ops.fsync = Sync;
  ops.fsyncdir = SyncFolder;
  ops.readdir = ReadFolder;
  // Setting this handler brings byte-lock calls here; without it the kernel would keep working
  // locks by itself.
  ops.lock = Lock;
  return ops;
}

std::string LastError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

LocklessFileSystem::LocklessFileSystem(const std::string& backing, const std::string& mountPoint, Locks locks)
    : served_(new Served{backing, locks}) {
  // Comes before the mount, which would otherwise show outside, and before the thread, which
  // inherits the namespace.
  if (served_->error = EnterPrivateMountNamespace(); !served_->error.empty()) return;
  if (access("/dev/fuse", R_OK | W_OK) != 0) {
    served_->error = LastError("/dev/fuse");
    return;
  }
  char program[] = "lockless";
  char* argv[] = {program, nullptr};
  struct fuse_args args = FUSE_ARGS_INIT(1, argv);
  const struct fuse_operations ops = Operations();
  // The library copies the operations table, so a local one is enough.
  served_->fuse = fuse_new(&args, &ops, sizeof ops, served_.get());
  if (served_->fuse == nullptr || fuse_mount(served_->fuse, mountPoint.c_str()) != 0) {
    served_->error = "the FUSE file system could not be mounted";
    return;
  }
  served_->mounted = true;
  served_->loop = std::thread([fuse = served_->fuse] { fuse_loop(fuse); });
}

// Unmounting wakes a loop that is waiting for a request, so it comes before the join; joining
// first could wait forever. The library's object goes last, and also when only the mount failed.
LocklessFileSystem::~LocklessFileSystem() {
  if (served_->mounted) {
    fuse_exit(served_->fuse);
    fuse_unmount(served_->fuse);
    served_->loop.join();
  }
  if (served_->fuse != nullptr) fuse_destroy(served_->fuse);
}

bool LocklessFileSystem::Mounted() const { return served_->mounted; }
const std::string& LocklessFileSystem::Error() const { return served_->error; }

}  // namespace testdata
