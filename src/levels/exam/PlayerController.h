#pragma once
// ExamLevel::PlayerController: the exam character, steered with the on-screen joystick through its
// physics body. It faces the stick, plays the pick effects, and at the finish stops, cheers, hides the
// joystick and sends the camera to the finish view.
#include "platform/core/Core.h"

namespace engine {
class Animator;
class Rigidbody;
class VariableJoystick;
}  // namespace engine
namespace Effects {
class EffectsContainer;
}
class CameraController;

namespace ExamLevel {

enum class BookType;

class PlayerController : public engine::Component {
 public:
  static constexpr float kDeadZone = 0.1f;
  static constexpr float kCameraTime = 1.f;
  static constexpr float kNextButtonDelay = 2.f;

  // Configuration.
  float _speed = 7.f;  // per physics step: the velocity is input * _speed * the fixed step
  engine::Ref<engine::VariableJoystick> _variableJoystick;
  engine::Ref<CameraController> cameraController;
  engine::Ref<engine::Transform> _cameraFinishPivot;
  engine::Ref<engine::GameObject> _nextBtn;  // optional

  bool IsFinished() const { return _isFinished; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnBookPick(ExamLevel::BookType type, engine::GameObject* book);
  void OnLevelFinished();
  void SetRun(bool run) const;

  engine::Ref<Effects::EffectsContainer> _effectsContainer;
  engine::Ref<engine::Rigidbody> _playerRb;
  engine::Ref<engine::Animator> _playerAnimator;
  engine::Vector3 _direction{0, 0, 0};
  engine::Vector2 _input{0, 0};  // (h, v) of the last frame
  bool _isFinished = false;
};

}  // namespace ExamLevel
