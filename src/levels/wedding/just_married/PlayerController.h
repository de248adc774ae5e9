#pragma once
// JustMarried::PlayerController: one of the newly married couple walking down the path on its own,
// kept between two x bounds on the ground while a drag steers it. Past the finish line it jumps onto
// its finish place, turns round, cheers and the next button shows; every item passed plays a right or
// a wrong effect at it. The main character is the one the camera follows and brings its partner in.
#include "platform/core/Core.h"

namespace engine {
class Animator;
}
namespace Effects {
class EffectsContainer;
}

namespace JustMarried {

class CameraMover;

class PlayerController : public engine::Component {
 public:
  static constexpr float kJumpPower = 1.f;
  static constexpr float kFinishSeconds = 1.f;
  static constexpr int kRightEffect = 0;
  static constexpr int kWrongEffect = 1;

  // Configuration.
  float _minValue = -2.f;
  float _maxValue = 2.f;
  float _playerSpeed = 5.f;
  engine::Ref<engine::Transform> _finishLine;
  engine::Ref<engine::Transform> _finishPos;
  float _finishAngle = 150.f;
  engine::Ref<Effects::EffectsContainer> effectsContainer;
  engine::Ref<engine::GameObject> _thisPair;
  engine::Ref<engine::GameObject> _nextBtn;
  engine::Ref<CameraMover> cameraMover;
  bool _isMainCharacter = false;

  bool IsFinish() const { return _isFinish; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void OnPick(bool right);
  void Finish();

  engine::Ref<engine::Animator> _playerAC;
  bool _isFinish = false;
};

}  // namespace JustMarried
