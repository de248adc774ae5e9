/*
 * Reads the joystick in Update and moves the body in FixedUpdate, with _direction carrying the
 * input from one to the other. Event handlers steer both through flags: _objectInHand selects the
 * walking animation, and _isFinished stops the two methods. The winning catch raises level finish,
 * which comes back through this component's own subscription and ends in EndLevel, the same path a
 * failed level takes.
 */
#include "runner/JoystickTypeController.h"

#include <glm/geometric.hpp>

#include "common/CheckAnimator.h"
#include "common/EffectsContainer.h"
#include "common/GameEventHandler.h"
#include "common/PickEventHandler.h"
#include "common/food/EventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/input/MultiUpdate.h"
#include "platform/input/VariableJoystick.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"
#include "runner/CameraController.h"

namespace tw = engine::tween;

void JoystickTypeController::Start() {
  BaseTypeController::Start();
  _effectsContainer = engine::FindObjectOfType<Effects::EffectsContainer>();
  _playerRb = GetComponent<engine::Rigidbody>();
}

void JoystickTypeController::OnEnable() {
  PickEventHandler::onPickEnemy.Subscribe(this, &JoystickTypeController::OnPickEnemy);
  GameEventHandler::onLevelFinished.Subscribe(this, &JoystickTypeController::OnLevelFinished);
  GameEventHandler::onLevelFailed.Subscribe(this, &JoystickTypeController::OnLevelFailed);
  ChooseFood::EventHandler::onTable.Subscribe(this, &JoystickTypeController::OnTable);
  ChooseFood::EventHandler::onGirl.Subscribe(this, &JoystickTypeController::OnGirl);
}

// The events are static and can outlive the character, so this list has to mirror OnEnable; a
// handler left out here would still be called after disabling.
void JoystickTypeController::OnDisable() {
  PickEventHandler::onPickEnemy.Unsubscribe(this, &JoystickTypeController::OnPickEnemy);
  GameEventHandler::onLevelFinished.Unsubscribe(this, &JoystickTypeController::OnLevelFinished);
  GameEventHandler::onLevelFailed.Unsubscribe(this, &JoystickTypeController::OnLevelFailed);
  ChooseFood::EventHandler::onTable.Unsubscribe(this, &JoystickTypeController::OnTable);
  ChooseFood::EventHandler::onGirl.Unsubscribe(this, &JoystickTypeController::OnGirl);
}

void JoystickTypeController::Update() {
  if (_isFinished || !_variableJoystick) return;
  const float v = _variableJoystick->Vertical();
  const float h = _variableJoystick->Horizontal();
  // Stored negated, and both users negate it again. A stick pushed fully up (v = 1, h = 0) gives
  // -forward; LookAt then aims at the position plus forward, and the velocity points forward too.
  _direction = -(engine::Vec3::forward * v) - (engine::Vec3::right * h);
  // Face the way the stick points; at rest the character keeps its heading.
  engine::Transform& t = transform();
  t.LookAt(t.position() - _direction);
}

void JoystickTypeController::FixedUpdate() {
  if (_isFinished) return;
  const char* walk = _objectInHand ? AnimatorParameter::Carry : AnimatorParameter::Run;
  // The length of both axes together counts: input (0.05, 0.05) is about 0.07 long and is rest,
  // while (0.2, 0) walks.
  if (glm::length(_direction) < kDeadZone) {
    SetAnimatorBool(walk, false);
    if (!_playerRb) return;
    // Stand still: whatever the contacts left over must not drift the body.
    _playerRb->SetVelocity(engine::Physics::gravity());
    _playerRb->ResetInertiaTensor();
    _playerRb->Sleep();
    return;
  }
  SetAnimatorBool(walk, true);
  // The fixed step is a factor of the velocity itself, so changing the physics step changes the
  // walking speed. With full stick, _speed 7 and a step of 0.02, the speed is 0.14.
  if (_playerRb) _playerRb->SetVelocity(-_direction * _speed * engine::Time::fixedDeltaTime());
}

void JoystickTypeController::OnPickEnemy() {
  SetAnimatorTrigger(AnimatorParameter::Smash);
  if (_effectsContainer) {
    _effectsContainer->OnPlayPositionEffect.Raise(0, transform().position() + engine::Vec3::up);
    _effectsContainer->OnPlayEffect.Raise(1);
  }
  ++_totalCached;
  // Testing for equality raises the finish once: a fifth catch makes the count 5 and raises
  // nothing.
  if (_totalCached == kCatchesToWin) GameEventHandler::RaiseOnLevelFinish();
}

// The dish and its kind do not matter to the walk.
void JoystickTypeController::OnTable(engine::GameObject*, ObjectCollectType) { _objectInHand = true; }

// Clears what OnTable set, so the next physics step picks Run instead of Carry.
void JoystickTypeController::OnGirl(engine::GameObject*, ObjectCollectType) { _objectInHand = false; }

void JoystickTypeController::OnLevelFinished() { EndLevel(AnimatorParameter::Win); }

void JoystickTypeController::OnLevelFailed() { EndLevel(AnimatorParameter::Fail); }

void JoystickTypeController::EndLevel(const char* trigger) {
  // From here Update returns early. Otherwise its LookAt would set the heading again each frame
  // and fight the rotation tween below.
  _isFinished = true;
  if (cameraController) {
    cameraController->SetCameraOffset({1.f, 6.f, -4.f});
    tw::DORotate(transform(), {0.f, -200.f, 0.f}, 1.f, tw::RotateMode::Fast);
  }
  // FixedUpdate no longer runs its body after the finish, so the running state has to be cleared
  // here before the end animation is triggered.
  SetAnimatorBool(AnimatorParameter::Run, false);
  SetAnimatorTrigger(trigger);
  if (_variableJoystick) _variableJoystick->gameObject().SetActive(false);
}

ENGINE_COMPONENT(JoystickTypeController) {
  Base<BaseTypeController>();
  Field("_speed", &JoystickTypeController::_speed);
  Field("_variableJoystick", &JoystickTypeController::_variableJoystick);
  Field("cameraController", &JoystickTypeController::cameraController);
  Field("_cameraFinishPivot", &JoystickTypeController::_cameraFinishPivot);
  Field("_lean", &JoystickTypeController::_lean);
}
