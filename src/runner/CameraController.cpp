/*
 * Closes a share of the gap between the camera and its target place in each frame. Awake settles
 * whom to follow and subscribes to the level's end. The finish handler hands the camera to two
 * one-second tweens and disables the component, which stops Update.
 */
#include "runner/CameraController.h"

#include "common/GameEventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"
#include "runner/BaseTypeController.h"

namespace tw = engine::tween;

void CameraController::Awake() {
  // A scene without a movement controller keeps the object its data names.
  if (BaseTypeController* character = engine::FindObjectOfType<BaseTypeController>())
    _player = &character->gameObject();
  GameEventHandler::onLevelFinished.Subscribe(this, &CameraController::OnLevelFinished);
  // Lets OnDestroy unsubscribe only if Awake has subscribed.
  subscribed_ = true;
}

void CameraController::OnDestroy() {
  if (subscribed_) GameEventHandler::onLevelFinished.Unsubscribe(this, &CameraController::OnLevelFinished);
  subscribed_ = false;
}

void CameraController::Update() {
  if (!_player) return;
  engine::Transform& t = transform();
  const engine::Vector3 target = _player->transform().position() + _cameraOffset;
  // At speed 5 a frame of 0.02 seconds gives k = 0.1, a tenth of the remaining gap. The clamp to 1
  // makes a very long frame land on the target instead of overshooting it.
  const float k = engine::Mathf::Clamp(engine::Time::deltaTime() * _cameraFollowSpeed, 0.f, 1.f);
  const engine::Vector3 p = t.position();
  t.SetPosition(p + (target - p) * k);
}

void CameraController::OnLevelFinished() {
  // Without a finish pivot the camera simply goes on following.
  if (!_cameraFinishPivot) return;
  engine::Transform& t = transform();
  tw::DOMove(t, _cameraFinishPivot->position(), 1.f);
  tw::DORotate(t, _cameraFinishPivot->eulerAngles(), 1.f, tw::RotateMode::Fast);
  SetEnabled(false);  // the finish view holds; following would pull the camera back
}

ENGINE_COMPONENT(CameraController) {
  Field("_player", &CameraController::_player);
  Field("_cameraOffset", &CameraController::_cameraOffset);
  Field("_cameraFollowSpeed", &CameraController::_cameraFollowSpeed);
  Field("_cameraFinishPivot", &CameraController::_cameraFinishPivot);
  Field("_twoPlayers", &CameraController::_twoPlayers);
}
