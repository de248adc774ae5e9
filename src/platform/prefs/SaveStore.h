#pragma once
// SaveStore: the engine's preference store as a subsystem. It commits what a frame changed at the
// frame's very end (after its destroys and a scene load), so that a crash loses at most the frame in
// flight, and it is the store PlayerPrefs reaches while an engine runs.
//
// A host with a save file opens the store itself and installs it right after making the engine:
//
//   engine::Engine e;
//   engine::SaveStore& save = engine::SaveStore::Install(e, engine::PrefsStore::OpenFile("prefs.db"));
//   save.SetBeforeCommit([](engine::PrefsStore& s) { s.SetHostValue("calendar", ...); });
//
// Without one, the first PlayerPrefs call of an engine makes an in-memory store that lives as long
// as that engine. The store commits once more when the engine is torn down (a failure is logged).
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/core/Subsystem.h"
#include "platform/prefs/PrefsStore.h"

namespace engine {

class Engine;

class SaveStore final : public Subsystem {
 public:
  // After the other subsystems' hooks in a frame: a store made by the game's first PlayerPrefs call
  // mid-frame joins at the end of the list and shifts no other subsystem.
  static constexpr int kOrder = std::numeric_limits<int>::max() - 1;

  SaveStore();  // in memory
  explicit SaveStore(std::unique_ptr<PrefsStore> store);
  ~SaveStore() override;

  // Puts `store` in as the engine's save store. Throws std::logic_error when the engine already
  // has one (install before the game's first PlayerPrefs call).
  static SaveStore& Install(Engine& engine, std::unique_ptr<PrefsStore> store);

  PrefsStore& store() { return *store_; }

  // Runs just before every commit that writes the game's changes, and before Commit(): the owner
  // adds its own values (SetHostValue), which then go to the disk in the same transaction.
  void SetBeforeCommit(std::function<void(PrefsStore&)> fn) { beforeCommit_ = std::move(fn); }

  // Commits now, waiting out another program's lock for the store's lockWait, the owner's values
  // included. Throws PrefsError when the write fails; the values stay in memory for the next try.
  void Commit();

  // The frame's commit: what the frame changed, if anything. A failure is logged once per run of
  // frames with the same problem, and the changes stay in memory for the next frame.
  void FrameEnd() override;

 private:
  std::unique_ptr<PrefsStore> store_;
  std::function<void(PrefsStore&)> beforeCommit_;
};

}  // namespace engine
