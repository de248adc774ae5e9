// A small game for the bot's own tests (tests/app/fixture/): a boot scene that routes to the player's
// level, walk levels (tap-to-move to a line, an optional timer), an end-screen frame with the names
// the bot knows, and an age screen whose next button advances the player level. It stands in for
// the real frame so that the bot and autoplay are tested on their own.
#include "common/GameEventHandler.h"
#include "flow/LevelSequence.h"
#include "platform/core/Core.h"
#include "platform/core/Reflection.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Services.h"
#include "platform/tween/Tween.h"

namespace fixture {

class FixtureBoot : public engine::Component {
 public:
  void Start() override { LevelSequence::RouteFromBoot(); }
};

// The end screens, the coins they pay and an optional timer that fails the level.
class FixtureHud : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _finishedScreen;
  engine::Ref<engine::GameObject> _failedScreen;
  engine::Ref<engine::GameObject> _timer;
  float _timeLimit = 0.f;  // 0: no timer

  void OnEnable() override {
    GameEventHandler::onLevelFinished.Subscribe(this, &FixtureHud::OnFinished);
    GameEventHandler::onLevelFailed.Subscribe(this, &FixtureHud::OnFailed);
  }
  void OnDisable() override {
    GameEventHandler::onLevelFinished.Unsubscribe(this, &FixtureHud::OnFinished);
    GameEventHandler::onLevelFailed.Unsubscribe(this, &FixtureHud::OnFailed);
  }
  void Start() override {
    if (_timer) _timer->SetActive(_timeLimit > 0.f);
  }
  void Update() override {
    if (_timeLimit <= 0.f || ended_) return;
    elapsed_ += engine::Time::deltaTime();
    if (elapsed_ > _timeLimit) GameEventHandler::RaiseOnLevelFailed();
  }
  void Multiply() { Pay(100, "fixture_multiply"); }
  void Skip() { Pay(20, "fixture_skip"); }

 private:
  void OnFinished() {
    ended_ = true;
    if (_finishedScreen) _finishedScreen->SetActive(true);
  }
  void OnFailed() {
    ended_ = true;
    if (_failedScreen) _failedScreen->SetActive(true);
  }
  void Pay(int coins, const char* event) {
    engine::PlayerPrefs::SetInt("coins", engine::PlayerPrefs::GetInt("coins", 0) + coins);
    engine::Services::ProgressionAnalytics().NewDesignEvent(event);
  }
  bool ended_ = false;
  float elapsed_ = 0.f;
};

class FixtureAge : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _nextButton;
  float _delay = 1.f;
  void Start() override {
    engine::Ref<engine::GameObject> next = _nextButton;
    engine::tween::DelayedCall(_delay, [next] {
      if (next) next->SetActive(true);
    });
  }
  void LoadNextLevel() { LevelSequence::AdvanceToNextLevel(); }
};

ENGINE_COMPONENT(FixtureBoot) {}
ENGINE_COMPONENT(FixtureHud) {
  Field("_finishedScreen", &FixtureHud::_finishedScreen);
  Field("_failedScreen", &FixtureHud::_failedScreen);
  Field("_timer", &FixtureHud::_timer);
  Field("_timeLimit", &FixtureHud::_timeLimit);
  Method("Multiply", &FixtureHud::Multiply);
  Method("Skip", &FixtureHud::Skip);
}
ENGINE_COMPONENT(FixtureAge) {
  Field("_nextButton", &FixtureAge::_nextButton);
  Field("_delay", &FixtureAge::_delay);
  Method("LoadNextLevel", &FixtureAge::LoadNextLevel);
}

}  // namespace fixture
