#pragma once
// One process per save. Whatever writes a save folder (a game run by autoplay or serve, a `prefs`
// command that changes it) holds a lock on the folder's `lifegame.lock` while it runs; a second
// process is refused with one line naming the first. The lock is the kernel's (fcntl), so it goes
// with the process however that ends, a SIGKILL too, and no stale lock is ever left to remove.
//
//   app::SaveLock lock("save", "autoplay");  // throws SaveInUse
#include <sys/types.h>
#include <stdexcept>
#include <string>

namespace app {

// The save is held by another process (or by another part of this one), or its lock file cannot be
// made. The message is one line naming the folder and the holder.
class SaveInUse : public std::runtime_error {
 public:
  explicit SaveInUse(const std::string& message) : std::runtime_error(message) {}
};

class SaveLock {
 public:
  static constexpr const char* kFile = "lifegame.lock";

  // Takes the lock of the save folder `dir` (made if missing) for `command` ("autoplay", "serve",
  // "prefs"), which a refused process is told. Throws SaveInUse.
  SaveLock(const std::string& dir, const std::string& command);
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace app
