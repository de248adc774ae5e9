#include "platform/prefs/PlayerPrefs.h"

namespace engine {

namespace {

PrefsStore* g_current = nullptr;

PrefsStore& Fallback() {
  // Made on first use, so a program that always sets a store never builds it.
  static const std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
  return *store;
}

}  // namespace

void PlayerPrefs::SetStore(PrefsStore* store) { g_current = store; }
PrefsStore* PlayerPrefs::Store() { return g_current != nullptr ? g_current : &Fallback(); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Store()->GetInt(key, defaultValue); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return Store()->GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Store()->GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Store()->SetInt(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Store()->SetFloat(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store()->SetString(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return Store()->HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Store()->DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store()->DeleteAll(); }

void PlayerPrefs::Save() { Store()->Commit(); }

void PlayerPrefs::EndFrame() {
  PrefsStore* store = Store();
  if (store->dirty()) store->Commit();
}

}  // namespace engine
