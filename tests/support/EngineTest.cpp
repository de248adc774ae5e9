/*
 * Gives a test its engine and drives it by ticking frames. The log capture opens before the engine
 * and closes after it, so start-up and shutdown lines are captured too. Pointer helpers end in a
 * step, so a frame has seen the input when they return.
 */
#include "EngineTest.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SaveStore.h"

namespace testsupport {

void EngineTest::SetUp() {
  log_ = std::make_unique<LogCapture>();
  engine::Debug::SetStderrLevel(engine::LogLevel::Warning);
  Start();
}

void EngineTest::Start() {
  engine_ = std::make_unique<engine::Engine>(Options());
  const std::string file = PrefsFile();
  if (!file.empty()) engine::SaveStore::Install(*engine_, engine::PrefsStore::OpenFile(file));
}

engine::PrefsStore& EngineTest::prefs() { return *engine::PlayerPrefs::Store(); }

void EngineTest::TearDown() {
  engine_.reset();
  log_.reset();
}

void EngineTest::Restart() {
  // Saved first because the list is set anew on the next engine. The old engine is gone before
  // Start opens the preference file again.
  std::vector<engine::BuildEntry> list = engine_->buildList();
  engine_.reset();
  Start();
  engine::SceneManager::SetBuildList(std::move(list));
}

engine::GameObject* EngineTest::Make(const std::string& name, engine::Transform* parent, engine::Vector3 position) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->transform().SetLocalPosition(position);
  return go;
}

void EngineTest::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) engine_->Tick(dt);
}

void EngineTest::AdvanceGameTime(float seconds, float dt, int maxFrames) {
  // The small margin absorbs rounding: 60 frames of 1/60 s may sum to just under 1 s, which would
  // cost an extra frame. The frame cap ends the loop when the time scale is 0.
  const double until = engine::Time::timeAsDouble() + seconds - 1e-6;
  for (int i = 0; i < maxFrames && engine::Time::timeAsDouble() < until; ++i) engine_->Tick(dt);
}

void EngineTest::AdvanceRealTime(float seconds, float dt) {
  const double until = engine::Time::unscaledTimeAsDouble() + seconds - 1e-6;
  while (engine::Time::unscaledTimeAsDouble() < until) engine_->Tick(dt);
}

bool EngineTest::StepUntil(const std::function<bool()>& done, int maxFrames, float dt) {
  // Tested before each tick, so a condition that already holds costs no frame; the last return
  // covers the final tick.
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    engine_->Tick(dt);
  }
  return done();
}

void EngineTest::LoadNow(int buildIndex) {
  engine::SceneManager::LoadScene(buildIndex);
  Step();
}

void EngineTest::LoadNow(const std::string& name) {
  engine::SceneManager::LoadScene(name);
  Step();
}

void EngineTest::Press(engine::Vector2 position) {
  pointer_ = position;
  pressed_ = true;
  engine_->SetPointer(true, pointer_);
  Step();
}

void EngineTest::MovePointer(engine::Vector2 position) {
  pointer_ = position;
  engine_->SetPointer(pressed_, pointer_);
  Step();
}

void EngineTest::Release() {
  pressed_ = false;
  engine_->SetPointer(false, pointer_);
  Step();
}

void EngineTest::Tap(engine::Vector2 position) {
  Press(position);
  Release();
}

void EngineTest::Drag(engine::Vector2 from, engine::Vector2 to, int frames) {
  Press(from);
  // Starts at 1 because Press has already used a frame at the start point. With 4 frames t runs
  // 0.25, 0.5, 0.75, 1.
  for (int i = 1; i <= frames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(frames);
    MovePointer(from + (to - from) * t);
  }
  Release();
}

}  // namespace testsupport
