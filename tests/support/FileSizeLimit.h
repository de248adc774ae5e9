#pragma once
// Lowers this process's file size limit while it lives, so writes past it fail with EFBIG: how tests
// make a disk "full" without filling one.
#include <sys/resource.h>

#include <csignal>

namespace testsupport {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // get EFBIG instead of being killed
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    applied_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  bool applied() const { return applied_; }

 private:
  rlimit old_{};
  void (*previousHandler_)(int) = nullptr;
  bool applied_ = false;
};

}  // namespace testsupport
