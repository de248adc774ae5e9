#pragma once
// Daemons::PlayerController: the feedback of the devils-and-hearts runner: a heart shows an effect over
// the runner at once, a devil a moment later and higher. At the finish the camera swings to its
// closing view and the runner walks to the partner for a kiss.
#include "common/PickEventHandler.h"
#include "platform/core/Core.h"

namespace engine {
class Animator;
}
namespace Effects {
class EffectsContainer;
}

namespace Daemons {

class PlayerController : public engine::Component {
 public:
  static constexpr int kHeartEffect = 0;
  static constexpr int kDevilEffect = 1;
  static constexpr float kDevilEffectDelay = 0.3f;
  static constexpr float kFinishSeconds = 1.f;

  // Configuration.
  engine::Ref<Effects::EffectsContainer> _effectsContainer;  // the scene's when not set
  engine::Ref<engine::Transform> _finishBoyPos;
  engine::Ref<engine::Transform> _cameraFinishPivot;

  bool IsFinish() const { return _isFinish; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnPickObject(::ObjectType type, float value);
  void OnLevelFinished();
  void PlayAbove(int effect, float height) const;

  engine::Ref<engine::Animator> _playerAnimator;
  bool _isFinish = false;
};

}  // namespace Daemons
