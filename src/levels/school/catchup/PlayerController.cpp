/*
 * Reads the joystick in Update and drives the rigidbody in FixedUpdate, with _direction carrying
 * the input between them. Either level-end event sets _isFinished, after which both methods return
 * early. The events are heard only while the component is enabled.
 */
#include "levels/school/catchup/PlayerController.h"

#include <string>

#include "common/ActivityManager.h"
#include "common/CheckAnimator.h"
#include "common/GameEventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/input/VariableJoystick.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"

namespace CatchUp {

void PlayerController::Start() {
  _playerRb = GetComponent<engine::Rigidbody>();
  _playerAnimator = GetComponentInChildren<engine::Animator>();
}

void PlayerController::OnEnable() {
  engine::Debug::Log(std::to_string(ActivityManager::GetPlayerLevel()));
  GameEventHandler::onLevelFinished.Subscribe(this, &PlayerController::OnLevelEnded);
  GameEventHandler::onLevelFailed.Subscribe(this, &PlayerController::OnLevelEnded);
}

void PlayerController::OnDisable() {
  GameEventHandler::onLevelFinished.Unsubscribe(this, &PlayerController::OnLevelEnded);
  GameEventHandler::onLevelFailed.Unsubscribe(this, &PlayerController::OnLevelEnded);
}

void PlayerController::Update() {
  if (_isFinished || !_variableJoystick) return;
  const float h = _variableJoystick->Horizontal();
  const float v = _variableJoystick->Vertical();
  // Stored negated and negated back at each use: a stick at (1, 0) gives (-1, 0, 0), and both the
  // look target and the velocity then point to +x.
  _direction = engine::Vector3{-h, 0.f, -v};
  engine::Transform& t = transform();
  // With a zero direction the target would be the character's own position, which gives no
  // heading.
  if (engine::Magnitude(_direction) > 0.f) t.LookAt(t.position() - _direction);
}

void PlayerController::FixedUpdate() {
  if (_isFinished || !_playerRb) return;
  const bool hasRun = CheckAnimator::HasParameter("Run", _playerAnimator.get());
  if (engine::Magnitude(_direction) < kDeadZone) {
    if (hasRun) _playerAnimator->SetBool("Run", false);
    _playerRb->SetVelocity(engine::Vec3::zero);
    transform().SetEulerAngles({0.f, 0.f, 1.f});
    return;
  }
  if (hasRun) _playerAnimator->SetBool("Run", true);
  // With _speed 7 and a fixed step of 0.02 s a full stick gives a velocity of 0.14, so changing
  // the physics step also changes the pace.
  _playerRb->SetVelocity(-_direction * (_speed * engine::Time::fixedDeltaTime()));
}

}  // namespace CatchUp

ENGINE_COMPONENT(CatchUp::PlayerController) {
  Field("_speed", &CatchUp::PlayerController::_speed);
  Field("_variableJoystick", &CatchUp::PlayerController::_variableJoystick);
}
