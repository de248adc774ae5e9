#pragma once
// An open preference store: typed key-value pairs kept in memory and written to an SQLite file.
//
// Contract:
// - A key holds one value of one type. Setting it with another type replaces it; reading it as
//   another type, or reading an absent key, gives the caller's default.
// - Reads and writes touch only the in-memory copy, so a write is visible at once. Commit() writes
//   every change since the last commit in one SQLite transaction (WAL, synchronous=NORMAL), so a
//   crash loses at most the changes after the last commit. The destructor commits.
// - A file that is not a valid store is never written to: OpenFile validates it through an
//   immutable read-only connection first and throws PrefsError naming the file and the reason.
// - Floats are stored exactly (as SQLite REAL); NaN is kept as NaN (SQLite has no NaN, so it is
//   stored as NULL and read back as a quiet NaN).
// - Not thread-safe: the engine uses a store from the main thread only.
#include "platform/prefs/PrefsError.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

enum class PrefType { Int, Float, String };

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

  // Opens the store at `path`, creating it (and its schema) if the file is missing or empty; the
  // parent folder must exist. Throws PrefsError if the file is not a valid store or cannot be opened.
  static std::unique_ptr<PrefsStore> OpenFile(const std::string& path);
  // A store that lives only as long as the object; Commit still runs a real transaction.
  static std::unique_ptr<PrefsStore> OpenInMemory();

  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;
  // Commits; an error there is reported on stderr, since a destructor cannot throw. Call Commit()
  // first to handle it.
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

  // Writes every change since the last commit in one transaction; does nothing when clean.
  // On failure throws PrefsError naming the file; the in-memory values and the pending changes
  // stay, so a later Commit retries them.
  void Commit();
  bool dirty() const { return cleared_ || !pending_.empty(); }

  // Every pair, sorted by key.
  std::vector<Entry> Entries() const;
  // The file's path; empty for an in-memory store.
  const std::string& path() const { return path_; }

 private:
  using Value = std::variant<int, float, std::string>;

  PrefsStore(sqlite3* db, std::string path, std::unordered_map<std::string, Value> values);
  void Set(const std::string& key, Value value);
  void WritePending();
  std::string Describe() const;

  sqlite3* db_;
  std::string path_;
  std::unordered_map<std::string, Value> values_;
  // Changes since the last commit: a value to write, or nothing for a deleted key. `cleared_` means
  // the table is emptied first (DeleteAll), so only later changes remain in `pending_`.
  std::unordered_map<std::string, std::optional<Value>> pending_;
  bool cleared_ = false;
};

}  // namespace engine
