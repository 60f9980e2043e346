#pragma once
// A file system without working byte locks, as some network and user-space ones are: a passthrough
// of a folder, served by this process (FUSE), whose lock calls fail with ENOLCK or grant every lock
// to every holder. Mounted in a mount namespace private to the test process and the programs it
// starts, so nothing outside sees it; unmounted when the object goes.
#include <memory>
#include <string>

namespace testdata {

class LocklessFileSystem {
 public:
  enum class Locks { Refused, GrantedToAll };
  // The files of the existing folder `backing`, at the existing empty folder `mountPoint`.
  LocklessFileSystem(const std::string& backing, const std::string& mountPoint, Locks locks);
  ~LocklessFileSystem();
  LocklessFileSystem(const LocklessFileSystem&) = delete;
  LocklessFileSystem& operator=(const LocklessFileSystem&) = delete;

  // False when it could not be mounted (no FUSE, no right to mount); Error() says why.
  bool Mounted() const;
  const std::string& Error() const;

  struct Served;

 private:
  std::unique_ptr<Served> served_;
};

}  // namespace testdata
