#pragma once
// SchoolCorridor::PlayerMover: the character walks down the corridor on its own while a drag steers it
// sideways. Past the finish line it cheers, the camera swings to the closing view and the scene's
// OnFinish listeners lead on; with a finish pivot it also jumps onto it, then shows the next button
// and the finish effects. The walk raises no level event itself.
#include "platform/core/Core.h"
#include "platform/core/Reflection.h"

namespace engine {
class Animator;
class ManualTranslate;
}  // namespace engine
namespace Effects {
class EffectsContainer;
}

namespace SchoolCorridor {

class PlayerMover : public engine::Component {
 public:
  static constexpr float kJumpPower = 1.f;
  static constexpr float kJumpSeconds = 1.f;
  static constexpr float kCameraSeconds = 1.f;
  static constexpr int kFinishEffects = 4;  // effects 0 to 3 play after the jump

  // Configuration.
  engine::SceneEvent OnFinish;
  float _playerSpeed = 5.f;
  engine::Ref<engine::Transform> _finishLine;
  engine::Ref<engine::Transform> _finishPivot;  // optional: no jump, button or effects without it
  engine::Ref<engine::Transform> _finishCameraPosition;
  engine::Ref<engine::GameObject> _nextBtn;  // optional

  bool IsFinished() const { return _isFinished; }

  void Start() override;
  void Update() override;

 private:
  void Finish();

  engine::Ref<engine::Animator> _playerAnimator;
  engine::Ref<engine::Transform> _mainCamera;
  engine::Ref<engine::ManualTranslate> _steering;
  engine::Ref<Effects::EffectsContainer> effectsContainer;
  bool _isFinished = false;
};

}  // namespace SchoolCorridor
