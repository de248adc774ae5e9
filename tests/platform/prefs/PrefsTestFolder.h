#pragma once
// A fresh folder per test, removed afterwards, and helpers to compare files byte for byte.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/prefs/PrefsStore.h"

#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

namespace prefs_test {

namespace fs = std::filesystem;

using testsupport::TempFolder;

inline std::string ReadBytes(const fs::path& file) { return testsupport::ReadFile(file); }
inline void WriteBytes(const fs::path& file, const std::string& bytes) { testsupport::WriteFile(file, bytes); }

// Every file of a folder by name with its contents: equal snapshots mean nothing was touched,
// created or removed.
inline std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadBytes(entry.path());
  }
  return files;
}

// While it lives, the calling thread obeys file permissions even when run as root (it gives up
// the capabilities that override them; the destructor takes them back), so a read-only file or
// folder is read-only to it.
class ObeyFilePermissions {
 public:
  ObeyFilePermissions() {
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    changed_ = syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~ObeyFilePermissions() {
    if (changed_) syscall(SYS_capset, &header_, saved_);
  }
  ObeyFilePermissions(const ObeyFilePermissions&) = delete;
  ObeyFilePermissions& operator=(const ObeyFilePermissions&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool changed_ = false;
};

// Holds the store's write lock through a connection of its own, as another program would.
class LockHolder {
 public:
  explicit LockHolder(const std::string& file) {
    sqlite3_open(file.c_str(), &db_);
    locked_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~LockHolder() { sqlite3_close(db_); }  // closing an open transaction rolls it back
  bool locked() const { return locked_; }

 private:
  sqlite3* db_ = nullptr;
  bool locked_ = false;
};

// A run that is killed after it committed: its -wal and -shm stay beside the file, holding commits
// the main file lacks ("level" = `level`, "name" = "Ann").
inline void LeaveACrashedRun(const std::string& file, int level = 7) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::PrefsStore* store = engine::PrefsStore::OpenFile(file).release();  // never closed
    store->SetInt("level", level);
    store->SetString("name", "Ann");
    store->Commit();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(fs::exists(file + "-wal") && fs::exists(file + "-shm"));
}

}  // namespace prefs_test
