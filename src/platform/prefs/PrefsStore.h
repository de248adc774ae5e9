#pragma once
// An open preference store: typed key-value pairs kept in memory and written to an SQLite file.
//
// Contract:
// - A key holds one value of one type. Setting it with another type replaces it; reading it as
//   another type, or reading an absent key, gives the caller's default.
// - Reads and writes touch only the in-memory copy, so a write is visible at once. Commit() writes
//   every change since the last commit in one SQLite transaction (WAL, synchronous=NORMAL), so a
//   crash loses at most the changes after the last commit. The destructor commits.
// - A file that is not a valid store is never written to: OpenFile validates it through a
//   read-only connection first (the SQLite header marks, the schema exactly as the store makes it,
//   an integrity check, every value) and throws PrefsError naming the file and the reason.
// - Opening or reading a file retries, for at most PrefsOptions::lockWait, while SQLite answers
//   busy, locked or "locking protocol" (another connection holds a lock, or is taking in the -wal
//   of a run that was killed); only then is such an answer a failure. A damaged file is refused at
//   once. A -wal that holds no frame (a run killed as it began one) adds nothing and is passed by.
// - A commit waits for a lock that another connection holds (a `lifegame prefs` command, a second
//   game) for at most PrefsOptions::lockWait; TryCommit, which the frame loop uses, for at most
//   frameLockWait, and then leaves the changes pending for the next try.
// - Floats are stored exactly (as SQLite REAL); NaN is kept as NaN (SQLite has no NaN, so it is
//   stored as NULL and read back as a quiet NaN).
// - Not thread-safe: the engine uses a store from the main thread only.
#include "platform/prefs/PrefsError.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

enum class PrefType { Int, Float, String };

// How long a store waits for a lock that another connection holds; tests make these short.
struct PrefsOptions {
  std::chrono::milliseconds lockWait{2000};    // Commit, and opening a file
  std::chrono::milliseconds frameLockWait{4};  // TryCommit: a frame never waits longer on the disk
};

class PrefsStore {
 public:
  // One stored pair, as `lifegame prefs list` shows it; only the value field of `type` is meaningful.
  struct Entry {
    std::string key;
    PrefType type = PrefType::Int;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
  };

  // Opens the store at `path` for reading and writing, creating it (and its schema) if the file is
  // missing or empty; the parent folder must exist. Throws PrefsError if the file is not a valid
  // store, or cannot be opened or written (a read-only file or folder): a game must not run on a
  // save it cannot keep.
  static std::unique_ptr<PrefsStore> OpenFile(const std::string& path, const PrefsOptions& options = {});
  // Every pair of the store at `path`, sorted by key, read without changing a byte on disk or
  // creating a file (a missing or empty file reads as no pairs). Throws PrefsError as OpenFile does
  // for a file that is not a valid store.
  static std::vector<Entry> ReadFile(const std::string& path);
  // A store that lives only as long as the object; Commit still runs a real transaction.
  static std::unique_ptr<PrefsStore> OpenInMemory();

  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;
  // Commits, unless the last commit failed and nothing changed since (that fault was reported to
  // its caller); an error here is reported on stderr, since a destructor cannot throw. Call
  // Commit() first to handle it.
  ~PrefsStore();

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // The program's own values, kept beside the game's pairs and committed in the same transactions
  // (the save's calendar), so that one write holds both. The game's calls never see or clear them,
  // and Entries() leaves them out. A finite number is kept exactly (SQLite stores no NaN).
  std::optional<double> HostValue(const std::string& key) const;
  void SetHostValue(const std::string& key, double value);

  // Writes every change since the last commit in one transaction; does nothing when clean.
  // On failure (the lock still held after lockWait too) throws PrefsError naming the file; the
  // in-memory values and the pending changes stay, so a later commit retries them.
  void Commit();
  // As Commit, but when another connection holds the lock for longer than frameLockWait, writes
  // nothing and returns false; the changes stay pending. Throws PrefsError on any other failure.
  bool TryCommit();
  bool dirty() const { return cleared_ || !pending_.empty() || !hostPending_.empty(); }
  // Whether the game's own pairs changed since the last commit (the program's values aside).
  bool pairsDirty() const { return cleared_ || !pending_.empty(); }

  // Every pair, sorted by key.
  std::vector<Entry> Entries() const;
  // The file's path; empty for an in-memory store.
  const std::string& path() const { return path_; }
  // "preference store <path>", as messages name it.
  std::string Describe() const;

 private:
  using Value = std::variant<int, float, std::string>;

  PrefsStore(sqlite3* db, std::string path, std::unordered_map<std::string, Value> values, const PrefsOptions& options);
  // One try of OpenFile; throws a transient fault (a lock held or a race lost) for OpenFile to retry.
  static std::unique_ptr<PrefsStore> OpenOnce(const std::string& path, const PrefsOptions& options);
  static std::vector<Entry> ToEntries(const std::unordered_map<std::string, Value>& values);
  void Set(const std::string& key, Value value);
  // Commits, waiting at most `lockWait` for the lock; false when it stayed held.
  bool Write(std::chrono::milliseconds lockWait);
  bool WritePending();

  sqlite3* db_;
  std::string path_;
  std::unordered_map<std::string, Value> values_;
  // Changes since the last commit: a value to write, or nothing for a deleted key. `cleared_` means
  // the table is emptied first (DeleteAll), so only later changes remain in `pending_`.
  std::unordered_map<std::string, std::optional<Value>> pending_;
  std::unordered_map<std::string, double> hostValues_;
  std::unordered_map<std::string, double> hostPending_;
  bool cleared_ = false;
  bool failed_ = false;  // the last commit failed, and nothing changed since
  PrefsOptions options_;
};

}  // namespace engine
