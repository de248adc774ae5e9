#include "CommitTrace.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"

namespace app {
namespace {

using engine::PrefsStore;
using engine::PrefType;

struct Trace {
  int fd = -1;
  long long commits = 0;
  // A commit was announced and may not have gone through yet: the next transaction's first change
  // or the next announcement says it did, a rollback that it did not.
  bool pending = false;
  std::map<std::string, nlohmann::json> committed;  // the pairs after the last commit known done
  std::map<std::string, nlohmann::json> announced;  // the pairs after the pending commit
  bool committedSinceEndOfFrame = false;
};

Trace& Get() {
  static Trace trace;
  return trace;
}

nlohmann::json Pair(const PrefsStore::Entry& e) {
  switch (e.type) {
    case PrefType::Int: return {e.key, "int", e.intValue};
    case PrefType::Float: return {e.key, "float", std::bit_cast<std::uint32_t>(e.floatValue)};
    case PrefType::String: return {e.key, "string", e.stringValue};
  }
  return {};
}

void WriteLine(const nlohmann::json& record);

// Checks that every frame ends with its changes committed: the store, dirty when a frame's end
// begins, must have committed before the next frame's end begins. Its end-of-frame step runs after
// every other subsystem's, before the engine's own end of frame (destroys, scene load, commit).
class FrameWitness final : public engine::Subsystem {
 public:
  static constexpr int kOrder = std::numeric_limits<int>::max();
  void EndOfFrame() override {
    Trace& t = Get();
    const std::int64_t frame = engine::Engine::Current().frameCount();
    if (dirtyAtEnd_ && !t.committedSinceEndOfFrame) {
      WriteLine({{"pid", static_cast<long long>(::getpid())}, {"uncommitted_frame", frame - 1}});
    }
    dirtyAtEnd_ = engine::PlayerPrefs::Store()->dirty();
    t.committedSinceEndOfFrame = false;
  }

 private:
  bool dirtyAtEnd_ = false;
};

// The witness joins the engine the first time its store is seen writing.
void Witness() {
  engine::Engine* e = engine::Engine::TryCurrent();
  if (e && !e->TryGetSubsystem<FrameWitness>()) e->GetSubsystem<FrameWitness>();
}

void WriteLine(const nlohmann::json& record) {
  const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (::write(Get().fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    std::fprintf(stderr, "commit trace: cannot write\n");
  }
}

// The game's own store, and not a reader or a store being created beside it.
bool IsGameStore(sqlite3* db) {
  // A store in memory has no file name; asking PlayerPrefs for its store would build the fallback
  // store, whose own creation commits.
  const char* name = sqlite3_db_filename(db, "main");
  if (name == nullptr || *name == '\0') return false;
  const PrefsStore* store = engine::PlayerPrefs::Store();
  if (store->path().empty()) return false;
  return std::filesystem::absolute(store->path()).lexically_normal() == std::filesystem::path(name);
}

int OnCommit(void* arg) {
  auto* db = static_cast<sqlite3*>(arg);
  if (!IsGameStore(db)) return 0;
  Witness();
  Trace& t = Get();
  t.committedSinceEndOfFrame = true;
  if (t.pending) t.committed = t.announced;  // a new commit starts: the last one went through
  std::map<std::string, nlohmann::json> now;
  for (const PrefsStore::Entry& e : engine::PlayerPrefs::Store()->Entries()) now.emplace(e.key, Pair(e));

  nlohmann::json record{{"pid", static_cast<long long>(::getpid())}, {"commit", ++t.commits}};
  if (t.commits == 1) {
    record["state"] = nlohmann::json::array();
    for (const auto& [key, pair] : now) record["state"].push_back(pair);
  } else {
    record["set"] = nlohmann::json::array();
    record["delete"] = nlohmann::json::array();
    for (const auto& [key, pair] : now) {
      const auto it = t.committed.find(key);
      if (it == t.committed.end() || it->second != pair) record["set"].push_back(pair);
    }
    for (const auto& [key, pair] : t.committed)
      if (!now.contains(key)) record["delete"].push_back(key);
  }
  WriteLine(record);
  t.announced = std::move(now);
  t.pending = true;
  return 0;
}

void OnChange(void* arg, int, const char*, const char*, sqlite3_int64) {
  Trace& t = Get();
  if (!t.pending || !IsGameStore(static_cast<sqlite3*>(arg))) return;
  t.committed = t.announced;
  t.pending = false;
}

void OnRollback(void* arg) {
  Trace& t = Get();
  if (!t.pending || !IsGameStore(static_cast<sqlite3*>(arg))) return;
  t.pending = false;
  WriteLine({{"pid", static_cast<long long>(::getpid())}, {"rollback", t.commits}});
  // The next diff is against what the file holds; a rolled-back first commit leaves no state known.
  if (t.commits == 1) t.commits = 0;
}

int OnOpen(sqlite3* db, const char**, const sqlite3_api_routines*) {
  sqlite3_commit_hook(db, &OnCommit, db);
  sqlite3_rollback_hook(db, &OnRollback, db);
  sqlite3_update_hook(db, &OnChange, db);
  return SQLITE_OK;
}

}  // namespace

void InstallCommitTraceFromEnvironment() {
  const char* file = std::getenv("LIFEGAME_COMMIT_TRACE");
  if (file == nullptr || *file == '\0') return;
  Get().fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (Get().fd < 0) {
    std::fprintf(stderr, "commit trace: cannot open %s\n", file);
    std::exit(2);
  }
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(&OnOpen));
}

}  // namespace app
