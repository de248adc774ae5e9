/*
 * Drives one walker through its transform: Update tests for the finish line and steps forward,
 * LateUpdate then clamps x and pins y to 0, and Finish hands the transform to tweens. _isFinish
 * stops both per-frame methods so that they do not work against the tweens. Picks come through the
 * pair's shared onPick event, so one item plays an effect at each walker that is enabled and has
 * an effects container.
 */
#include "levels/wedding/just_married/PlayerController.h"

#include <string>

#include "common/ActivityManager.h"
#include "common/CheckAnimator.h"
#include "common/EffectsContainer.h"
#include "levels/wedding/just_married/CameraMover.h"
#include "levels/wedding/just_married/EventHandler.h"
#include "platform/content/ContentRules.h"
#include "platform/core/Reflection.h"
#include "platform/render/Animator.h"
#include "platform/tween/Tweens.h"

namespace tw = engine::tween;

namespace JustMarried {

void PlayerController::Start() { _playerAC = GetComponentInChildren<engine::Animator>(); }

void PlayerController::OnEnable() {
  if (_isMainCharacter) {
    if (cameraMover) cameraMover->SetPivot(&transform());
    if (_thisPair) _thisPair->SetActive(true);
  }
  engine::Debug::Log(std::to_string(ActivityManager::GetPlayerLevel()));
  EventHandler::onPick.Subscribe(this, &PlayerController::OnPick);
}

void PlayerController::OnDisable() { EventHandler::onPick.Unsubscribe(this, &PlayerController::OnPick); }

void PlayerController::Update() {
  if (_isFinish) return;
  engine::Transform& t = transform();
  // Tests the position before this frame's step. At speed 5 and a frame of 0.02 s a step is 0.1,
  // so a walker facing along z at 9.95, with the line at 10, reaches 10.05 now and finishes on the
  // next frame.
  if (_finishLine && t.position().z > _finishLine->position().z) Finish();
  // The finishing frame still takes its step; the jump starts from there.
  t.Translate(engine::Vec3::forward * (_playerSpeed * engine::Time::deltaTime()));
}

void PlayerController::LateUpdate() {
  if (_isFinish) return;
  engine::Transform& t = transform();
  const engine::Vector3 p = t.position();
  // Coming after Update, this bounds an x changed there within the same frame. With the default
  // bounds an x of 2.3 becomes 2.
  t.SetPosition({engine::Mathf::Clamp(p.x, _minValue, _maxValue), 0.f, p.z});
}

void PlayerController::Finish() {
  // Set before the tweens start, so that this frame's LateUpdate already returns early; its y of 0
  // would otherwise flatten the jump.
  _isFinish = true;
  // Without a finish place the walker still turns and cheers, just with no jump.
  if (_finishPos) tw::DOJump(transform(), _finishPos->position(), kJumpPower, 1, kFinishSeconds);
  tw::DORotate(transform(), {0.f, _finishAngle, 0.f}, kFinishSeconds);
  if (CheckAnimator::HasParameter(AnimatorParameter::Win, _playerAC.get()))
    _playerAC->SetTrigger(AnimatorParameter::Win);
  if (_nextBtn) _nextBtn->SetActive(true);
}

void PlayerController::OnPick(bool right) {
  if (effectsContainer) effectsContainer->PlayEffect(right ? kRightEffect : kWrongEffect, transform().position());
}

}  // namespace JustMarried

// The wedding walk ends only beyond the finish line: without one the level never ends.
ENGINE_CONTENT_RULE(WeddingFinishLine) {
  // Looks at the same reference Update tests: while it is null Finish is not reached, and nothing
  // here would show the next button.
  return engine::content::ForEachComponent<JustMarried::PlayerController>(
      roots, [](const JustMarried::PlayerController& c) {
        return c._finishLine ? std::string()
                             : engine::Str("JustMarried::PlayerController '", c.name(),
                                           "': _finishLine is not set; the walk ends only there");
      });
}

ENGINE_COMPONENT(JustMarried::PlayerController) {
  using P = JustMarried::PlayerController;
  Field("_minValue", &P::_minValue);
  Field("_maxValue", &P::_maxValue);
  Field("_playerSpeed", &P::_playerSpeed);
  Field("_finishLine", &P::_finishLine);
  Field("_finishPos", &P::_finishPos);
  Field("_finishAngle", &P::_finishAngle);
  Field("effectsContainer", &P::effectsContainer);
  Field("_thisPair", &P::_thisPair);
  Field("_nextBtn", &P::_nextBtn);
  Field("cameraMover", &P::cameraMover);
  Field("_isMainCharacter", &P::_isMainCharacter);
}
