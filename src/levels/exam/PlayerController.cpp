/*
 * Turns the joystick into movement in two stages: the frame update stores the stick and turns the
 * character, and the physics step reads the stored values to set the body's velocity. Picks only
 * play effects here. The finish event sets _isFinished, which stops both stages for good, and then
 * hands the character and the camera over to tweens.
 */
#include "levels/exam/PlayerController.h"

#include <glm/geometric.hpp>

#include "common/CheckAnimator.h"
#include "common/EffectsContainer.h"
#include "common/GameEventHandler.h"
#include "levels/common/LevelActors.h"
#include "levels/exam/EventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/input/VariableJoystick.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "runner/CameraController.h"

namespace tw = engine::tween;

namespace ExamLevel {

namespace {
constexpr int kPickEffect = 0;
constexpr int kRightBookEffect = 1;
constexpr int kFinishEffect = 2;
constexpr int kWrongBookEffect = 3;
}  // namespace

void PlayerController::Start() {
  _effectsContainer = engine::FindObjectOfType<Effects::EffectsContainer>();
  _playerRb = GetComponent<engine::Rigidbody>();
  _playerAnimator = GetComponent<engine::Animator>();
  // The animator may sit on a child model instead of the object that carries this component.
  if (!_playerAnimator) _playerAnimator = GetComponentInChildren<engine::Animator>();
}

void PlayerController::OnEnable() {
  EventHandler::onBookPick.Subscribe(this, &PlayerController::OnBookPick);
  GameEventHandler::onLevelFinished.Subscribe(this, &PlayerController::OnLevelFinished);
}

void PlayerController::OnDisable() {
  EventHandler::onBookPick.Unsubscribe(this, &PlayerController::OnBookPick);
  GameEventHandler::onLevelFinished.Unsubscribe(this, &PlayerController::OnLevelFinished);
}

void PlayerController::SetRun(bool run) const {
  if (CheckAnimator::HasParameter(AnimatorParameter::Run, _playerAnimator.get()))
    _playerAnimator->SetBool(AnimatorParameter::Run, run);
}

void PlayerController::Update() {
  if (_isFinished || !_variableJoystick) return;
  _input = {_variableJoystick->Horizontal(), _variableJoystick->Vertical()};
  // The stored direction is the stick negated, and the look target subtracts it again. Stick (1,
  // 0) gives (-1, 0, 0), so the character looks at its position plus (1, 0, 0), the same way the
  // velocity points.
  _direction = {-_input.x, 0, -_input.y};
  engine::Transform& t = transform();
  t.LookAt(t.position() - _direction);  // towards the stick
}

void PlayerController::FixedUpdate() {
  if (_isFinished) return;
  // The negation does not change the length, so this measures the stick's deflection: (0.05, 0.05)
  // has length 0.07 and counts as standing still.
  if (glm::length(_direction) < kDeadZone) {
    SetRun(false);
    if (_playerRb) {
      // Without this the body would keep the velocity of the last step in which the stick was
      // pushed.
      _playerRb->SetVelocity({0, 0, 0});
      _playerRb->transform().SetEulerAngles({0, 0, 1});
    }
    return;
  }
  // The velocity is replaced as a whole on every step, with y at 0, so no vertical speed carries
  // over. At full stick, a _speed of 7 and a step of 0.02 s give 0.14.
  SetRun(true);
  if (_playerRb)
    _playerRb->SetVelocity(engine::Vector3{_input.x, 0, _input.y} * (_speed * engine::Time::fixedDeltaTime()));
}

void PlayerController::OnBookPick(ExamLevel::BookType type, engine::GameObject*) {
  LevelActors::PlayEffect(_effectsContainer, kPickEffect, transform().position() + engine::Vector3{0, 0.5f, 0});
  LevelActors::PlayEffect(_effectsContainer, type == BookType::Right ? kRightBookEffect : kWrongBookEffect);
}

void PlayerController::OnLevelFinished() {
  // From here on the physics step returns early and no longer zeroes the velocity, so it has to be
  // done below.
  _isFinished = true;
  // The finish platform leads the character in; what it walked with must not carry it off again.
  if (_playerRb) _playerRb->SetVelocity({0, 0, 0});
  if (_nextBtn) {
    engine::Ref<engine::GameObject> next = _nextBtn;
    // The button can be destroyed during the delay, so the call holds its own reference and tests
    // it again.
    tw::DelayedCall(kNextButtonDelay, [next] {
      if (next) next->SetActive(true);
    }).SetTarget(this);
  }
  if (_variableJoystick) _variableJoystick->gameObject().SetActive(false);
  if (CheckAnimator::HasParameter("Victory", _playerAnimator.get())) _playerAnimator->SetTrigger("Victory");
  engine::Transform* camera = nullptr;
  if (cameraController) {
    // The controller is switched off before the tweens take over the transform it sits on. Without
    // a controller the main camera is moved instead.
    cameraController->SetEnabled(false);
    camera = &cameraController->transform();
  } else if (engine::Camera* main = engine::Camera::main()) {
    camera = &main->transform();
  }
  if (camera && _cameraFinishPivot) {
    tw::DOMove(*camera, _cameraFinishPivot->position(), kCameraTime);
    tw::DORotate(*camera, _cameraFinishPivot->eulerAngles(), kCameraTime);
  }
  LevelActors::PlayEffect(_effectsContainer, kFinishEffect);
}

}  // namespace ExamLevel

ENGINE_COMPONENT(ExamLevel::PlayerController) {
  Field("_speed", &ExamLevel::PlayerController::_speed);
  Field("_variableJoystick", &ExamLevel::PlayerController::_variableJoystick);
  Field("cameraController", &ExamLevel::PlayerController::cameraController);
  Field("_cameraFinishPivot", &ExamLevel::PlayerController::_cameraFinishPivot);
  Field("_nextBtn", &ExamLevel::PlayerController::_nextBtn);
}
