#pragma once
// EngineTest: a fixture with a fresh engine per test and the helpers every test of the game uses:
// build objects in code, step frames or spans of time, drive the pointer, read the log.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempFolder.h"
#include "platform/core/Core.h"

namespace engine {
class PrefsStore;
}  // namespace engine

namespace testsupport {

class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  void SetUp() override;
  void TearDown() override;
  // Override to change the engine's options (the seed).
  virtual engine::EngineOptions Options() { return {}; }
  // Override to keep the preference store in a file; empty: a store in memory per engine.
  virtual std::string PrefsFile() const { return {}; }
  // Closes the engine and starts a new one with the same options (a restart of the app).
  void Restart();

  engine::Engine& engine() { return *engine_; }
  // The engine's preference store.
  engine::PrefsStore& prefs();
  LogCapture& log() { return *log_; }

  // Objects.
  engine::GameObject* Make(const std::string& name, engine::Transform* parent = nullptr,
                           engine::Vector3 position = {0, 0, 0});
  template <class T, class... A>
  T* Add(engine::GameObject* go, A&&... args) {
    return go->AddComponent<T>(std::forward<A>(args)...);
  }

  // Frames.
  void Step(int frames = 1, float dt = kFrame);
  // Steps frames until this many seconds of game time have passed (at most `maxFrames`).
  void AdvanceGameTime(float seconds, float dt = kFrame, int maxFrames = 100000);
  // Steps frames until this many seconds of real (unscaled) time have passed.
  void AdvanceRealTime(float seconds, float dt = kFrame);
  // Steps until the predicate holds; false if it never did within maxFrames.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 10000, float dt = kFrame);

  // The build list: scenes built in code.
  void SetBuildList(std::vector<engine::BuildEntry> entries) { engine::SceneManager::SetBuildList(std::move(entries)); }
  // Loads a scene and steps the frame that performs the load.
  void LoadNow(int buildIndex);
  void LoadNow(const std::string& name);

  // The pointer: a tap is a press for one frame and a release the next.
  void Press(engine::Vector2 position = {540, 960});
  void MovePointer(engine::Vector2 position);
  void Release();
  void Tap(engine::Vector2 position = {540, 960});
  // Holds the pointer and moves it from `from` to `to` over `frames` frames, then releases.
  void Drag(engine::Vector2 from, engine::Vector2 to, int frames);

 private:
  void Start();
  std::unique_ptr<LogCapture> log_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Vector2 pointer_{540, 960};
  bool pressed_ = false;
};

// An EngineTest whose preference store is a file in a fresh folder, so that Restart() reads back
// what the last run saved.
class PersistentEngineTest : public EngineTest {
 protected:
  std::string PrefsFile() const override { return prefsPath(); }
  std::string prefsPath() const { return folder_.File("prefs.db"); }
  const TempFolder& folder() const { return folder_; }

 private:
  TempFolder folder_;
};

}  // namespace testsupport
