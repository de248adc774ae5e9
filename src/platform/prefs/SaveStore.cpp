/*
 * Owns the preference store and hands PlayerPrefs a plain pointer to it on construction. The
 * owner's hook runs ahead of the commit: at a frame's end and at teardown only when pairs changed,
 * in Commit() every time.
 */
#include "platform/prefs/SaveStore.h"

#include <exception>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"

namespace engine {

SaveStore::SaveStore() : SaveStore(PrefsStore::OpenInMemory()) {}

SaveStore::SaveStore(std::unique_ptr<PrefsStore> store) : store_(std::move(store)) {
  PlayerPrefs::SetStore(store_.get());
}

SaveStore::~SaveStore() {
  // An exception leaving a destructor would end the program, so it is logged here.
  try {
    if (store_->pairsDirty() && beforeCommit_) beforeCommit_(*store_);
    store_->Commit();
  } catch (const std::exception& e) {
    Debug::LogError(e.what());
  }
  // Another store may have been registered since; that one must stay.
  if (PlayerPrefs::Store() == store_.get()) PlayerPrefs::SetStore(nullptr);
}

SaveStore& SaveStore::Install(Engine& engine, std::unique_ptr<PrefsStore> store) {
  return engine.InstallSubsystem(std::make_unique<SaveStore>(std::move(store)));
}

void SaveStore::Commit() {
  if (beforeCommit_) beforeCommit_(*store_);
  store_->Commit();
}

void SaveStore::FrameEnd() {
  if (store_->pairsDirty() && beforeCommit_) beforeCommit_(*store_);
  // PlayerPrefs keeps the once-per-problem reporting; a failed commit goes to the log, and the game
  // goes on.
  try {
    PlayerPrefs::EndFrame();
  } catch (const std::exception& e) {
    Debug::LogError(e.what());
  }
}

}  // namespace engine
