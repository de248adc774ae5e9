/*
 * Turns the shared pick and level-finished events into effects, tweens and an animator trigger
 * while the component is enabled. Start fetches the animator and, if none is set, the effects
 * container that the handlers rely on later. Each of those references may be missing, and then
 * that part of the feedback is left out.
 */
#include "levels/wedding/daemons/PlayerController.h"

#include "common/CheckAnimator.h"
#include "common/EffectsContainer.h"
#include "common/GameEventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace tw = engine::tween;

namespace Daemons {

void PlayerController::Start() {
  _playerAnimator = GetComponentInChildren<engine::Animator>();
  if (!_effectsContainer) _effectsContainer = engine::FindObjectOfType<Effects::EffectsContainer>();
}

// Every subscription here has its match in OnDisable; a new one needs both, or a disabled player
// would go on reacting.
void PlayerController::OnEnable() {
  PickEventHandler::onPickObject.Subscribe(this, &PlayerController::OnPickObject);
  GameEventHandler::onLevelFinished.Subscribe(this, &PlayerController::OnLevelFinished);
}

void PlayerController::OnDisable() {
  PickEventHandler::onPickObject.Unsubscribe(this, &PlayerController::OnPickObject);
  GameEventHandler::onLevelFinished.Unsubscribe(this, &PlayerController::OnLevelFinished);
}

// Uses the runner's position at the moment of the call, so a delayed devil effect appears where
// the runner has got to, not where the touch happened.
void PlayerController::PlayAbove(int effect, float height) const {
  if (_effectsContainer) _effectsContainer->PlayEffect(effect, transform().position() + engine::Vec3::up * height);
}

void PlayerController::OnPickObject(::ObjectType type, float) {
  if (type == ::ObjectType::Right) {
    PlayAbove(kHeartEffect, 1.f);
    return;
  }
  // The component may be gone before the delay is over, so the callback holds a Ref and tests it.
  engine::Ref<PlayerController> self(this);
  tw::DelayedCall(kDevilEffectDelay, [self] {
    if (self) self->PlayAbove(kDevilEffect, 2.f);
  }).SetTarget(this);
}

void PlayerController::OnLevelFinished() {
  if (_effectsContainer) {
    _effectsContainer->PlayEffect(3);
    _effectsContainer->PlayEffect(2);
  }
  engine::Camera* camera = engine::Camera::main();
  // Move and turn share one duration so that they end together; without a camera or pivot the rest
  // of the finish still plays.
  if (camera && _cameraFinishPivot) {
    tw::DOMove(camera->transform(), _cameraFinishPivot->position(), kFinishSeconds);
    tw::DORotate(camera->transform(), _cameraFinishPivot->eulerAngles(), kFinishSeconds);
  }
  _isFinish = true;
  if (_finishBoyPos) tw::DOMove(transform(), _finishBoyPos->position(), kFinishSeconds);
  if (CheckAnimator::HasParameter("Kiss", _playerAnimator.get())) _playerAnimator->SetTrigger("Kiss");
}

}  // namespace Daemons

ENGINE_COMPONENT(Daemons::PlayerController) {
  using P = Daemons::PlayerController;
  Field("_effectsContainer", &P::_effectsContainer);
  Field("_finishBoyPos", &P::_finishBoyPos);
  Field("_cameraFinishPivot", &P::_cameraFinishPivot);
}
