#pragma once
// StackRemover: an obstacle of the ball levels that eats every ball of the line that touches it.
#include "platform/core/Core.h"

namespace Effects {
class EffectsContainer;
}
class StackCollectable;

class StackRemover : public engine::Component {
 public:
  static constexpr int kEatEffect = 0;
  static constexpr float kShrinkSeconds = 0.5f;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  // Takes the ball out of the line for good (it can no longer join or trigger) and shrinks it away.
  static void Eat(StackCollectable& ball);

  engine::Ref<Effects::EffectsContainer> effectsContainer;
};
