/*
 * Runs a countdown from Start and raises level failed when it completes without a win. The timer
 * is either the bar's fill tween or a plain delay, and both finish through the same callback. A
 * win does not stop the timer; it sets _isWin, which TimeUp checks.
 */
#include "flow/LevelWithTimer.h"

#include "common/GameEventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

void LevelWithTimer::OnEnable() { GameEventHandler::onLevelFinished.Subscribe(this, &LevelWithTimer::OnLevelFinished); }
void LevelWithTimer::OnDisable() {
  GameEventHandler::onLevelFinished.Unsubscribe(this, &LevelWithTimer::OnLevelFinished);
}

void LevelWithTimer::Start() {
  // The callback holds a reference it can test, so a completion after this component is gone does
  // nothing.
  Ref<LevelWithTimer> self = this;
  auto timeUp = [self] {
    if (self) self->TimeUp();
  };
  // Targeted at this component, not at the bar, so that the timer dies with the level.
  if (_sliderImage)
    _timer = tween::DOFillAmount(*_sliderImage, 0.f, _levelMaxTime).SetEase(tween::Ease::Linear).SetTarget(this);
  else
    _timer = tween::DelayedCall(_levelMaxTime, nullptr).SetTarget(this);
  _timer.OnComplete(timeUp);
}

void LevelWithTimer::TimeUp() {
  if (!_isWin) GameEventHandler::RaiseOnLevelFailed();
}

ENGINE_COMPONENT(LevelWithTimer) {
  Field("_levelMaxTime", &LevelWithTimer::_levelMaxTime).Min(0);
  Field("_sliderImage", &LevelWithTimer::_sliderImage);
}
