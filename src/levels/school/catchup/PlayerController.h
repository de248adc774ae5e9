#pragma once
// CatchUp::PlayerController: the playground character steered by the on-screen joystick through its
// physics body, as the exam character is: a stick at rest (shorter than 0.1) stands it still, upright
// and facing forward. It stops steering when the level ends.
#include "platform/core/Core.h"

namespace engine {
class Animator;
class Rigidbody;
class VariableJoystick;
}  // namespace engine

namespace CatchUp {

class PlayerController : public engine::Component {
 public:
  static constexpr float kDeadZone = 0.1f;

  // Configuration.
  float _speed = 7.f;  // per physics step: the velocity is input * _speed * the fixed step
  engine::Ref<engine::VariableJoystick> _variableJoystick;

  bool IsFinished() const { return _isFinished; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void OnLevelEnded() { _isFinished = true; }

  engine::Ref<engine::Rigidbody> _playerRb;
  engine::Ref<engine::Animator> _playerAnimator;
  engine::Vector3 _direction{0, 0, 0};  // the stick input, negated
  bool _isFinished = false;
};

}  // namespace CatchUp
