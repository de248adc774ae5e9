#include "platform/prefs/PlayerPrefs.h"

#include "platform/core/Engine.h"
#include "platform/prefs/SaveStore.h"

namespace engine {

namespace {

PrefsStore* g_current = nullptr;
// The last problem EndFrame reported, until a commit succeeds.
std::string g_reported;

PrefsStore& Fallback() {
  // Made on first use, so a program that always sets a store never builds it.
  static const std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
  return *store;
}

}  // namespace

void PlayerPrefs::SetStore(PrefsStore* store) {
  g_current = store;
  g_reported.clear();
}
PrefsStore* PlayerPrefs::Store() {
  if (g_current != nullptr) return g_current;
  // A running engine without a store of its host's gets one of its own in memory, so that each
  // engine (each test) starts from no pairs.
  if (Engine* e = Engine::TryCurrent(); e != nullptr && !e->shuttingDown())
    return &e->GetSubsystem<SaveStore>().store();
  return &Fallback();
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Store()->GetInt(key, defaultValue); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Store()->GetFloat(key, defaultValue); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Store()->GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Store()->SetInt(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Store()->SetFloat(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store()->SetString(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return Store()->HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Store()->DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store()->DeleteAll(); }

// Game code saves within a frame, so neither call waits out a lock another program holds: the
// changes stay in memory and the end of the next frame tries again.
void PlayerPrefs::Save() { Store()->TryCommit(); }

void PlayerPrefs::EndFrame() {
  PrefsStore* store = Store();
  if (!store->dirty()) return;
  // A problem that lasts is reported when it starts, not once a frame.
  std::string problem;
  try {
    if (!store->TryCommit()) {
      problem = store->Describe() +
                " is locked by another program; the changes stay in memory and are saved "
                "once it is free";
    }
  } catch (const PrefsError& e) {
    problem = e.what();
  }
  if (problem.empty()) {
    g_reported.clear();
    return;
  }
  if (problem == g_reported) return;
  g_reported = problem;
  throw PrefsError(problem);
}

}  // namespace engine
