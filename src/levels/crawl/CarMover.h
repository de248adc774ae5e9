#pragma once
// BabyCrawl::CarMover: a toy car. When the crawling baby (any body with a movement controller) touches
// it, the HUD bar takes a wrong step, the car stops, and a copy of it is knocked up and away from the
// baby while the car itself hides. The copy is only wreckage: it loses the mover, so it can never hit
// the baby again and spawn copies of its own.
#include "platform/core/Core.h"

namespace Effects {
class EffectsContainer;
}

namespace BabyCrawl {

class CarMover : public engine::Component {
 public:
  static constexpr float kHitValue = 0.1f;
  static constexpr float kKnockStrength = 10.f;
  static constexpr float kWreckLifetime = 3.f;
  static constexpr int kHitEffect = 0;

  // Configuration.
  float _targetXPos = 0.f;  // where the obstacles controller drives this car
  float _timeToMove = 1.f;  // seconds that drive takes

  float TargetXPos() const { return _targetXPos; }
  float TimeToMove() const { return _timeToMove; }

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(engine::Collision& collision) override;

 private:
  void HitBy(engine::Collider& other);

  engine::Ref<Effects::EffectsContainer> effectsContainer;
};

}  // namespace BabyCrawl
