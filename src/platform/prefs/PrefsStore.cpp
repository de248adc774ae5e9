#include "platform/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>

namespace engine {

namespace {

namespace fs = std::filesystem;

// The file's format marker: "LGPF" in the SQLite header, so a store knows its own files.
constexpr int kApplicationId = 0x4C475046;
// Version 2 added the program's own values beside the game's pairs; a version 1 file is upgraded
// when it is opened for writing.
constexpr int kFormatVersion = 2;
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK(kind IN ('int', 'float', 'string')), "
    "value)";  // No declared type, so SQLite keeps each value exactly as bound.
constexpr const char* kCreateHostSchema =
    "CREATE TABLE host_values(key TEXT PRIMARY KEY NOT NULL, value REAL NOT NULL)";

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

[[noreturn]] void ThrowInvalid(const std::string& path, const std::string& reason) {
  throw PrefsError("preference store " + path + " is not a valid store: " + reason);
}

[[noreturn]] void ThrowFailed(const std::string& path, const std::string& what, const std::string& reason) {
  throw PrefsError("preference store " + path + " " + what + ": " + reason);
}

// Answers that another connection gives while it holds a lock or races us for the WAL index (a game
// starting or closing, a run just killed mid-commit): they pass, so opening tries again.
bool IsTransient(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_PROTOCOL;
}

// A failed open that may succeed a moment later; OpenFile and ReadFile retry it.
class TransientError : public PrefsError {
 public:
  using PrefsError::PrefsError;
};

// Throws for a step that failed with `rc`: transient answers as TransientError, the rest as the
// file's fault (`invalid`: the file is not a store) or as a failure to `what`.
[[noreturn]] void ThrowStep(sqlite3* db, int rc, const std::string& path, bool invalid, const char* what) {
  const std::string reason = sqlite3_errmsg(db);
  if (IsTransient(rc)) throw TransientError("preference store " + path + " " + what + ": " + reason);
  if (invalid) ThrowInvalid(path, reason);
  ThrowFailed(path, what, reason);
}

// Runs `attempt` until it gets past transient answers, pausing a little longer each time, for at
// most `wait`; then the last transient answer is the failure.
template <class Attempt>
auto Retrying(std::chrono::milliseconds wait, Attempt&& attempt) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + wait;
  std::chrono::milliseconds pause{1};
  for (int tries = 1;; ++tries) {
    try {
      return attempt();
    } catch (const TransientError& e) {
      if (Clock::now() + pause > deadline) {
        throw PrefsError(std::string(e.what()) + " (still so after " + std::to_string(tries) +
                         (tries == 1 ? " try)" : " tries)"));
      }
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(100));
  }
}

// A URI lets us ask for immutable read-only access, and keeps a path that starts with "file:" a path.
std::string FileUri(const std::string& path, const char* query) {
  const std::string absolute = fs::absolute(fs::path(path)).lexically_normal().string();
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : absolute) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    }
  }
  if (query != nullptr) {
    uri += '?';
    uri += query;
  }
  return uri;
}

DbPtr OpenConnection(const std::string& name, int flags, const std::string& path, const char* what) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_URI, nullptr);
  DbPtr db(raw);
  if (rc != SQLITE_OK) {
    const std::string reason = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
    if (IsTransient(rc)) throw TransientError("preference store " + path + " " + what + ": " + reason);
    ThrowFailed(path, what, reason);
  }
  sqlite3_extended_result_codes(db.get(), 1);
  return db;
}

StmtPtr Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return nullptr;
  return StmtPtr(raw);
}

bool IsDamage(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Runs a query that yields one integer (a pragma); faults of the file itself mean "not a store".
int QueryInt(sqlite3* db, const char* sql, const std::string& path) {
  StmtPtr stmt = Prepare(db, sql);
  const int rc = stmt ? sqlite3_step(stmt.get()) : sqlite3_errcode(db);
  if (rc != SQLITE_ROW) ThrowStep(db, rc, path, IsDamage(rc), "cannot be read");
  return sqlite3_column_int(stmt.get(), 0);
}

std::string ColumnString(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return std::string(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

std::string HexId(int id) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(id));
  return buffer;
}

using Values = std::unordered_map<std::string, std::variant<int, float, std::string>>;
using HostValues = std::unordered_map<std::string, double>;

// A file from outside may carry views and triggers; none of its SQL may run with any trust.
void Harden(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

// The schema must be exactly the one CreateSchema makes: the table as written there and its key
// index, nothing else. Anything more (a view, a trigger, a table of another program) or different
// (no key, a CHECK of its own) could make reading or writing do what the file wants.
void CheckSchema(sqlite3* db, const std::string& path, int version) {
  StmtPtr rows = Prepare(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name");
  if (!rows) ThrowStep(db, sqlite3_errcode(db), path, true, "cannot be read");
  bool table = false;
  bool index = false;
  bool hostTable = false;
  bool hostIndex = false;
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    const std::string type = ColumnString(rows.get(), 0);
    const std::string name = ColumnString(rows.get(), 1);
    const std::string owner = ColumnString(rows.get(), 2);
    const bool noSql = sqlite3_column_type(rows.get(), 3) == SQLITE_NULL;
    if (type == "table" && name == "prefs" && !noSql && ColumnString(rows.get(), 3) == kCreateSchema) {
      table = true;
    } else if (type == "index" && name == "sqlite_autoindex_prefs_1" && owner == "prefs" && noSql) {
      index = true;
    } else if (version >= 2 && type == "table" && name == "host_values" && !noSql &&
               ColumnString(rows.get(), 3) == kCreateHostSchema) {
      hostTable = true;
    } else if (version >= 2 && type == "index" && name == "sqlite_autoindex_host_values_1" && owner == "host_values" &&
               noSql) {
      hostIndex = true;
    } else if (type == "table" && (name == "prefs" || name == "host_values")) {
      ThrowInvalid(path, "its table '" + name + "' is not the store's own");
    } else {
      ThrowInvalid(path, "it holds " + type + " '" + name + "', which is not the store's own");
    }
  }
  if (rc != SQLITE_DONE) ThrowStep(db, rc, path, true, "cannot be read");
  if (!table || !index) ThrowInvalid(path, table ? "its table 'prefs' has no key index" : "it has no table 'prefs'");
  if (version >= 2 && (!hostTable || !hostIndex))
    ThrowInvalid(path, hostTable ? "its table 'host_values' has no key index" : "it has no table 'host_values'");
}

// Checks an open connection's file and reads every pair (and the program's own values, into
// `host`); never writes. Gives the file's format version.
int LoadValidated(sqlite3* db, const std::string& path, Values& values, HostValues& host) {
  const int applicationId = QueryInt(db, "PRAGMA application_id", path);
  if (applicationId != kApplicationId) {
    ThrowInvalid(path, "it is an SQLite database of another program (application_id " + HexId(applicationId) + ")");
  }
  const int version = QueryInt(db, "PRAGMA user_version", path);
  if (version > kFormatVersion) {
    ThrowInvalid(path, "its format version " + std::to_string(version) + " is newer than this program's (" +
                           std::to_string(kFormatVersion) + ")");
  }
  if (version < 1) ThrowInvalid(path, "unknown format version " + std::to_string(version));
  CheckSchema(db, path, version);

  {
    // The whole check: a quick one passes a key index that disagrees with its table, and every
    // commit to such a file would then fail.
    StmtPtr check = Prepare(db, "PRAGMA integrity_check(1)");
    const int rc = check ? sqlite3_step(check.get()) : sqlite3_errcode(db);
    if (rc != SQLITE_ROW) ThrowStep(db, rc, path, true, "cannot be read");
    const std::string verdict = ColumnString(check.get(), 0);
    if (verdict != "ok") ThrowInvalid(path, "database is damaged: " + verdict);
  }

  StmtPtr rows = Prepare(db, "SELECT key, kind, value FROM prefs");
  if (!rows) ThrowStep(db, sqlite3_errcode(db), path, true, "cannot be read");
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) ThrowInvalid(path, "a key is not text");
    std::string key = ColumnString(rows.get(), 0);
    const std::string kind = ColumnString(rows.get(), 1);
    const int valueType = sqlite3_column_type(rows.get(), 2);
    const auto bad = [&] { ThrowInvalid(path, "key '" + key + "' holds a bad " + kind + " value"); };
    if (kind == "int") {
      if (valueType != SQLITE_INTEGER) bad();
      const std::int64_t v = sqlite3_column_int64(rows.get(), 2);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) bad();
      values.emplace(std::move(key), static_cast<int>(v));
    } else if (kind == "float") {
      if (valueType == SQLITE_NULL) {
        values.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
      } else {
        if (valueType != SQLITE_FLOAT) bad();
        values.emplace(std::move(key), static_cast<float>(sqlite3_column_double(rows.get(), 2)));
      }
    } else if (kind == "string") {
      if (valueType != SQLITE_TEXT) bad();
      values.emplace(std::move(key), ColumnString(rows.get(), 2));
    } else {
      ThrowInvalid(path, "key '" + key + "' has unknown kind '" + kind + "'");
    }
  }
  if (rc != SQLITE_DONE) ThrowStep(db, rc, path, true, "cannot be read");
  if (version >= 2) {
    StmtPtr own = Prepare(db, "SELECT key, value FROM host_values");
    if (!own) ThrowStep(db, sqlite3_errcode(db), path, true, "cannot be read");
    while ((rc = sqlite3_step(own.get())) == SQLITE_ROW) {
      if (sqlite3_column_type(own.get(), 0) != SQLITE_TEXT) ThrowInvalid(path, "a key of host_values is not text");
      std::string key = ColumnString(own.get(), 0);
      if (sqlite3_column_type(own.get(), 1) != SQLITE_FLOAT)
        ThrowInvalid(path, "host_values key '" + key + "' holds a value that is not a real number");
      host.emplace(std::move(key), sqlite3_column_double(own.get(), 1));
    }
    if (rc != SQLITE_DONE) ThrowStep(db, rc, path, true, "cannot be read");
  }
  return version;
}

// What lies at `path`: nothing (or an empty file, which a crash during creation can leave), or a
// regular file to read. Anything else, or a -wal or -journal beside an empty file, is a fault.
bool HoldsAStore(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() != fs::file_type::not_found) {
    if (ec) ThrowFailed(path, "cannot be opened", ec.message());
    if (!fs::is_regular_file(status)) ThrowFailed(path, "cannot be opened", "it is not a regular file");
    if (fs::file_size(path, ec) != 0 || ec) return true;
  }
  // A journal without its file would be applied to a new store made in its place.
  for (const char* suffix : {"-wal", "-journal"}) {
    if (fs::exists(path + suffix, ec)) {
      ThrowInvalid(path, "the file is missing or empty but " + path + suffix + " lies beside it");
    }
  }
  return false;
}

// Whether a -wal can hold a commit: it is longer than its 32-byte header and the header is a WAL's.
// One that is not (a run killed after it began the -wal and before its first frame) adds nothing
// to the main file, as SQLite's own recovery finds; and a reader that must not write the -shm
// would wait on it for ten seconds and then answer "locking protocol", with a sound save.
bool WalHoldsFrames(const std::string& wal) {
  std::FILE* file = std::fopen(wal.c_str(), "rb");
  if (file == nullptr) return false;
  unsigned char header[33];
  const std::size_t n = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  const std::uint32_t magic = (std::uint32_t{header[0]} << 24) | (std::uint32_t{header[1]} << 16) |
                              (std::uint32_t{header[2]} << 8) | header[3];
  return n == sizeof header && (magic & 0xFFFFFFFEu) == 0x377F0682u;
}

// Reads and checks an existing file without writing to it or creating anything beside it. Without
// a -wal that holds frames the main file is the whole store, and an immutable connection reads it
// with no locks. With one (a running game, or a run that crashed) only a WAL reader sees its
// commits; with readonly_shm it reads the -shm file without writing it. A -wal without its -shm
// needs a reader that makes one: only when `forWriting`, since the file is written next anyway.
int ReadValues(const std::string& path, bool forWriting, Values& values, HostValues& host) {
  std::error_code ec;
  const bool hasWal = fs::exists(path + "-wal", ec) && WalHoldsFrames(path + "-wal");
  const bool hasShm = fs::exists(path + "-shm", ec);
  if (hasWal && !hasShm && !forWriting) {
    ThrowFailed(path, "cannot be read without writing beside it",
                path + "-wal lies there without its -shm file; the next run of the game takes it in");
  }
  const char* query = !hasWal ? "mode=ro&immutable=1" : hasShm ? "mode=ro&readonly_shm=1" : "mode=ro";
  DbPtr db = OpenConnection(FileUri(path, query), SQLITE_OPEN_READONLY, path, "cannot be opened");
  Harden(db.get());
  // A reader never checkpoints; this keeps it so even if the file could be written.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  return LoadValidated(db.get(), path, values, host);
}

void CreateSchema(sqlite3* db, const std::string& path, const char* what) {
  const std::string sql = "BEGIN; PRAGMA application_id = " + std::to_string(kApplicationId) +
                          "; PRAGMA user_version = " + std::to_string(kFormatVersion) + "; " + kCreateSchema + "; " +
                          kCreateHostSchema + "; COMMIT;";
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    ThrowFailed(path, what, sqlite3_errmsg(db));
  }
}

// Builds a new store beside `path` and renames it into place, so a crash during creation never
// leaves a half-made file that would later be refused as "not a valid store".
void CreateFile(const std::string& path) {
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty() && !fs::is_directory(parent, ec)) {
    ThrowFailed(path, "cannot be created", "folder " + parent.string() + " does not exist");
  }

  const std::string temp = path + ".new";
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(temp + suffix, ec);
  {
    DbPtr db = OpenConnection(FileUri(temp, nullptr), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, path,
                              "cannot be created");
    CreateSchema(db.get(), path, "cannot be created");
    // Switching to WAL here writes the mode into the header; closing checkpoints and removes -wal.
    if (sqlite3_exec(db.get(), "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
      ThrowFailed(path, "cannot be created", sqlite3_errmsg(db.get()));
    }
    if (sqlite3_close(db.release()) != SQLITE_OK) ThrowFailed(path, "cannot be created", "closing failed");
  }
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    ThrowFailed(path, "cannot be created", ec.message());
  }
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::OpenFile(const std::string& path, const PrefsOptions& options) {
  return Retrying(options.lockWait, [&] { return OpenOnce(path, options); });
}

std::unique_ptr<PrefsStore> PrefsStore::OpenOnce(const std::string& path, const PrefsOptions& options) {
  std::unordered_map<std::string, Value> values;
  HostValues host;
  int version = kFormatVersion;
  if (HoldsAStore(path)) {
    // Checked through a read-only connection first: a file that is not a valid store is never
    // opened for writing (switching it to WAL alone would change it).
    version = ReadValues(path, /*forWriting=*/true, values, host);
  } else {
    CreateFile(path);
  }

  const char* what = "cannot be written";
  DbPtr db = OpenConnection(FileUri(path, nullptr), SQLITE_OPEN_READWRITE, path, what);
  Harden(db.get());
  // SQLite quietly opens a file it may not write read-only; the game must not run on such a save.
  if (sqlite3_db_readonly(db.get(), "main") == 1) ThrowFailed(path, what, "the file is read-only");
  const auto cantWrite = [&](int rc) {
    if (IsTransient(rc)) ThrowStep(db.get(), rc, path, false, what);
    ThrowFailed(path, what,
                std::string(sqlite3_errmsg(db.get())) + " (the store writes the file and its -wal and -shm beside it)");
  };
  // WAL with synchronous=NORMAL: a commit survives a crash of the process; only power loss may
  // undo the last commits, never corrupt the file.
  StmtPtr mode = Prepare(db.get(), "PRAGMA journal_mode = WAL");
  const int modeRc = mode ? sqlite3_step(mode.get()) : sqlite3_errcode(db.get());
  if (modeRc != SQLITE_ROW) cantWrite(modeRc);
  if (ColumnString(mode.get(), 0) != "wal") ThrowFailed(path, what, "WAL journal mode is not available");
  mode.reset();
  const int syncRc = sqlite3_exec(db.get(), "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  if (syncRc != SQLITE_OK) cantWrite(syncRc);
  // Taking the write lock proves the file and its -wal and -shm can be written. Another program
  // holding it proves as much, so that is no reason to wait.
  const int rc = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    if (version < kFormatVersion) {
      // An older file gets the newer schema once, in one transaction: a crash leaves it as it was.
      const std::string upgrade = std::string(kCreateHostSchema) +
                                  "; PRAGMA user_version = " + std::to_string(kFormatVersion) + "; COMMIT;";
      const int up = sqlite3_exec(db.get(), upgrade.c_str(), nullptr, nullptr, nullptr);
      if (up != SQLITE_OK) {
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        cantWrite(up);
      }
    } else {
      sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
  } else if ((rc & 0xFF) != SQLITE_BUSY) {
    cantWrite(rc);
  } else if (version < kFormatVersion) {
    // The upgrade needs the write lock; opening retries until the other program lets it go.
    ThrowStep(db.get(), rc, path, false, what);
  }
  auto store = std::unique_ptr<PrefsStore>(new PrefsStore(db.release(), path, std::move(values), options));
  store->hostValues_ = std::move(host);
  return store;
}

std::vector<PrefsStore::Entry> PrefsStore::ReadFile(const std::string& path) {
  if (!HoldsAStore(path)) return {};
  return ToEntries(Retrying(PrefsOptions{}.lockWait, [&] {
    Values values;
    HostValues host;
    ReadValues(path, /*forWriting=*/false, values, host);
    return values;
  }));
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
  DbPtr db = OpenConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "(in memory)", "cannot be opened");
  CreateSchema(db.get(), "(in memory)", "cannot be opened");
  return std::unique_ptr<PrefsStore>(new PrefsStore(db.release(), "", {}, PrefsOptions{}));
}

PrefsStore::PrefsStore(sqlite3* db, std::string path, std::unordered_map<std::string, Value> values,
                       const PrefsOptions& options)
    : db_(db), path_(std::move(path)), values_(std::move(values)), options_(options) {}

PrefsStore::~PrefsStore() {
  // A commit that failed was reported by whoever called it; trying again here would wait and
  // report the same fault twice.
  if (!failed_) {
    try {
      Commit();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
    }
  }
  sqlite3_close_v2(db_);
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
  const auto it = values_.find(key);
  const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
  return v != nullptr ? *v : defaultValue;
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
  const auto it = values_.find(key);
  const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
  return v != nullptr ? *v : defaultValue;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  const auto it = values_.find(key);
  const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v != nullptr ? *v : defaultValue;
}

void PrefsStore::SetInt(const std::string& key, int value) { Set(key, value); }
void PrefsStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void PrefsStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool PrefsStore::HasKey(const std::string& key) const { return values_.contains(key); }

std::optional<double> PrefsStore::HostValue(const std::string& key) const {
  const auto it = hostValues_.find(key);
  return it == hostValues_.end() ? std::nullopt : std::optional<double>(it->second);
}

void PrefsStore::SetHostValue(const std::string& key, double value) {
  const auto it = hostValues_.find(key);
  if (it != hostValues_.end() && std::bit_cast<std::uint64_t>(it->second) == std::bit_cast<std::uint64_t>(value))
    return;
  hostValues_[key] = value;
  hostPending_[key] = value;
  failed_ = false;
}

void PrefsStore::Set(const std::string& key, Value value) {
  const auto it = values_.find(key);
  if (it != values_.end() && it->second.index() == value.index()) {
    // Floats compare by bits, so that rewriting the same NaN is no change and 0 -> -0 is one.
    const float* a = std::get_if<float>(&it->second);
    const float* b = std::get_if<float>(&value);
    const bool same = a != nullptr ? std::bit_cast<std::uint32_t>(*a) == std::bit_cast<std::uint32_t>(*b)
                                   : it->second == value;
    if (same) return;  // The game rewrites unchanged values every frame; they cost no commit.
  }
  pending_[key] = value;
  values_[key] = std::move(value);
  failed_ = false;
}

void PrefsStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) == 0) return;
  pending_[key] = std::nullopt;
  failed_ = false;
}

void PrefsStore::DeleteAll() {
  if (values_.empty() && !dirty()) return;
  values_.clear();
  pending_.clear();
  cleared_ = true;
  failed_ = false;
}

void PrefsStore::Commit() {
  if (!Write(options_.lockWait)) {
    failed_ = true;
    throw PrefsError(Describe() + " could not be saved: another program holds its lock");
  }
}

bool PrefsStore::TryCommit() { return Write(options_.frameLockWait); }

bool PrefsStore::Write(std::chrono::milliseconds lockWait) {
  if (!dirty()) return true;
  sqlite3_busy_timeout(db_, static_cast<int>(lockWait.count()));
  try {
    if (!WritePending()) return false;
  } catch (const PrefsError&) {
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    failed_ = true;
    throw;
  }
  pending_.clear();
  hostPending_.clear();
  cleared_ = false;
  failed_ = false;
  return true;
}

bool PrefsStore::WritePending() {
  const auto fail = [this] { throw PrefsError(Describe() + " could not be saved: " + sqlite3_errmsg(db_)); };
  const auto exec = [&](const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail();
  };

  // The write lock is the only wait; once it is held, nothing else waits on another program.
  const int begin = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if ((begin & 0xFF) == SQLITE_BUSY) return false;
  if (begin != SQLITE_OK) fail();
  if (cleared_) exec("DELETE FROM prefs");
  StmtPtr upsert = Prepare(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)");
  StmtPtr remove = Prepare(db_, "DELETE FROM prefs WHERE key = ?1");
  if (!upsert || !remove) fail();

  for (const auto& [key, change] : pending_) {
    sqlite3_stmt* stmt = change ? upsert.get() : remove.get();
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (change) {
      if (const int* i = std::get_if<int>(&*change)) {
        sqlite3_bind_text(stmt, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(stmt, 3, *i);
      } else if (const float* f = std::get_if<float>(&*change)) {
        sqlite3_bind_text(stmt, 2, "float", -1, SQLITE_STATIC);
        if (std::isnan(*f)) {
          sqlite3_bind_null(stmt, 3);  // SQLite has no NaN; NULL under "float" reads back as NaN.
        } else {
          sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
        }
      } else {
        const std::string& s = std::get<std::string>(*change);
        sqlite3_bind_text(stmt, 2, "string", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    if (sqlite3_step(stmt) != SQLITE_DONE) fail();
  }
  upsert.reset();
  remove.reset();
  if (!hostPending_.empty()) {
    StmtPtr own = Prepare(db_, "INSERT OR REPLACE INTO host_values(key, value) VALUES(?1, ?2)");
    if (!own) fail();
    for (const auto& [key, value] : hostPending_) {
      sqlite3_reset(own.get());
      sqlite3_bind_text(own.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_double(own.get(), 2, value);
      if (sqlite3_step(own.get()) != SQLITE_DONE) fail();
    }
  }
  exec("COMMIT");
  return true;
}

std::vector<PrefsStore::Entry> PrefsStore::Entries() const { return ToEntries(values_); }

std::vector<PrefsStore::Entry> PrefsStore::ToEntries(const std::unordered_map<std::string, Value>& values) {
  std::vector<Entry> entries;
  entries.reserve(values.size());
  for (const auto& [key, value] : values) {
    Entry entry;
    entry.key = key;
    if (const int* i = std::get_if<int>(&value)) {
      entry.type = PrefType::Int;
      entry.intValue = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      entry.type = PrefType::Float;
      entry.floatValue = *f;
    } else {
      entry.type = PrefType::String;
      entry.stringValue = std::get<std::string>(value);
    }
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return entries;
}

std::string PrefsStore::Describe() const {
  return path_.empty() ? "preference store (in memory)" : "preference store " + path_;
}

}  // namespace engine
