#pragma once
// CollectableInCrowdWithChoose: a single person on the track wearing a colour. Touched by the leader it
// joins the crowd if that is the crowd's colour; otherwise it knocks the last follower out of the crowd.
// It meets the crowd once.
#include "common/GateTypes.h"
#include "runner/CollectableInCrowd.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine
namespace Effects {
class EffectsContainer;
}

class CollectableInCrowdWithChoose : public CollectableInCrowd {
 public:
  static constexpr int kJoinEffect = 0;
  static constexpr int kHitEffect = 1;

  // Configuration.
  ColorType _colorType = ColorType::Green;

  void Start() override;
  void Update() override {}
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Ref<engine::Animator> _collectableAnimator;
  engine::Ref<engine::Collider> collider;
  engine::Ref<Effects::EffectsContainer> effectsContainer;
};
