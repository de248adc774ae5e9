#pragma once
// The game's static door to the preference store, with the phone engine's call shapes.
//
// Every call forwards to the current store: the one set with SetStore (the engine's SaveStore sets
// its own), else a running engine's SaveStore (made in memory on first use), else a process-wide
// in-memory store, so code that runs without an engine, such as a unit test, still works. Main
// thread only.
#include "platform/prefs/PrefsStore.h"

#include <string>

namespace engine {

class PlayerPrefs {
 public:
  PlayerPrefs() = delete;

  // Non-owning. The owner calls SetStore(nullptr) before destroying the store it set.
  static void SetStore(PrefsStore* store);
  // The store calls go to: the one set, or the in-memory fallback. Never null.
  static PrefsStore* Store();

  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Commits now, unless another program holds the store's lock (then the end of the frame tries
  // again). Throws PrefsError if the write fails.
  static void Save();
  // Called by the SaveStore at the end of every frame: commits the frame's writes, if there were any,
  // so that a crash loses at most the frame in flight. Never waits more than the store's
  // frameLockWait for a lock another program holds: the changes stay in memory and the next frame
  // tries again. Throws PrefsError when a commit fails or finds the store locked, once per run of
  // frames with the same problem, so the log shows it when it starts.
  static void EndFrame();
};

}  // namespace engine
