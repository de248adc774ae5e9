/*
 * Two components react to the level-finished event: one plays its TweenAnimation, the other sets
 * the Win trigger on its Animator. Both fetch that component in Start and stay subscribed only
 * while enabled, so a disabled one misses the event and does not catch up later.
 */
#include "runner/AnimatedObject.h"

#include "common/CheckAnimator.h"
#include "common/GameEventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/render/Animator.h"
#include "platform/tween/TweenAnimation.h"

void AnimatedObject::Start() { tweenAnimation = GetComponent<engine::tween::TweenAnimation>(); }
void AnimatedObject::OnEnable() { GameEventHandler::onLevelFinished.Subscribe(this, &AnimatedObject::OnLevelFinished); }
void AnimatedObject::OnDisable() {
  GameEventHandler::onLevelFinished.Unsubscribe(this, &AnimatedObject::OnLevelFinished);
}
void AnimatedObject::OnLevelFinished() {
  // Without a TweenAnimation on the object, or before Start has run, the reference is empty and
  // nothing plays.
  if (tweenAnimation) tweenAnimation->DOPlay();
}

void AnimatedPerson::Start() { _animator = GetComponent<engine::Animator>(); }
void AnimatedPerson::OnEnable() { GameEventHandler::onLevelFinished.Subscribe(this, &AnimatedPerson::OnLevelFinished); }
void AnimatedPerson::OnDisable() {
  GameEventHandler::onLevelFinished.Unsubscribe(this, &AnimatedPerson::OnLevelFinished);
}
void AnimatedPerson::OnLevelFinished() {
  if (_animator) _animator->SetTrigger(AnimatorParameter::Win);
}

ENGINE_COMPONENT(AnimatedObject) {}
ENGINE_COMPONENT(AnimatedPerson) {}
