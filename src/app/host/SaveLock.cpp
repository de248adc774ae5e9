#include "app/host/SaveLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/text/PrintableText.h"

namespace app {
namespace fs = std::filesystem;

namespace {

// The lock files this process holds. A process never conflicts with its own fcntl locks, and
// closing any descriptor of the file would drop them, so a second lock in the same process is
// refused here, before it opens the file.
struct Held {
  std::mutex mutex;
  pid_t owner = 0;  // a child made by fork inherits the list but none of the locks
  std::set<std::pair<dev_t, ino_t>> files;
};
Held& HeldFiles() {
  static Held held;
  return held;
}

// What the holder is doing, for the refused process's line.
std::string Doing(const std::string& command) {
  if (command == "serve") return "serving";
  if (command == "autoplay") return "playing on";
  if (command == "prefs") return "changing";
  return "using";
}

// "another lifegame is serving the save DIR (lifegame serve, pid 4242)". The pid is the kernel's
// answer; the command is what the holder wrote in the file, trusted only if it wrote the same pid.
std::string Holder(int fd, const std::string& dir) {
  pid_t pid = 0;
  long written = 0;
  std::string command;
  // The holder writes its line just after it takes the lock: a look in between finds the file empty
  // or still the last holder's. While the lock is held by a pid the file does not name yet, look
  // again for a while (a few bytes written by a running process; the bound only guards a holder
  // that cannot write them).
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (;;) {
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    pid = 0;
    if (::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) pid = probe.l_pid;
    char text[128] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::istringstream in(std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0));
    written = 0;
    command.clear();
    in >> written >> command;
    if (pid == 0 || written == pid || std::chrono::steady_clock::now() >= giveUp) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (pid == 0 || written != pid) command.clear();
  std::string line = "another lifegame is " + Doing(command) + " the save " + engine::PrintableText(dir) + " (";
  if (!command.empty()) line += "lifegame " + engine::PrintableText(command) + ", ";
  line += pid > 0 ? "pid " + std::to_string(pid) : "its pid unknown";
  return line + "); one process at a time may use a save";
}

}  // namespace

SaveLock::SaveLock(const std::string& dir, const std::string& command) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  path_ = (fs::path(dir) / kFile).string();
  const auto fail = [&](const std::string& what) {
    throw SaveInUse("cannot lock the save " + engine::PrintableText(dir) + ": " + what + " " +
                    engine::PrintableText(path_) + ": " + std::strerror(errno));
  };
  Held& held = HeldFiles();
  std::lock_guard<std::mutex> guard(held.mutex);
  if (held.owner != ::getpid()) {
    held.files.clear();
    held.owner = ::getpid();
  }
  struct stat before {};
  if (::stat(path_.c_str(), &before) == 0 && held.files.contains({before.st_dev, before.st_ino})) {
    throw SaveInUse("this lifegame (pid " + std::to_string(::getpid()) + ") already uses the save " +
                    engine::PrintableText(dir));
  }
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) fail("cannot open");
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd_, F_SETLK, &lock) != 0) {
    const int error = errno;
    std::string line = error == EACCES || error == EAGAIN ? Holder(fd_, dir) : std::string();
    ::close(fd_);
    fd_ = -1;
    if (line.empty()) {
      errno = error;
      fail("cannot lock");
    }
    throw SaveInUse(line);
  }
  struct stat self {};
  ::fstat(fd_, &self);
  device_ = self.st_dev;
  inode_ = self.st_ino;
  held.files.insert({device_, inode_});
  // Who holds it, for the line a refused process prints; a disk too full for these few bytes
  // costs only the command's name in that line.
  const std::string text = std::to_string(::getpid()) + " " + command + "\n";
  if (::ftruncate(fd_, 0) == 0) {
    [[maybe_unused]] const ssize_t n = ::pwrite(fd_, text.data(), text.size(), 0);
  }
}

SaveLock::~SaveLock() {
  if (fd_ < 0) return;
  Held& held = HeldFiles();
  std::lock_guard<std::mutex> guard(held.mutex);
  held.files.erase({device_, inode_});
  ::close(fd_);  // drops the lock
}

}  // namespace app
