#pragma once
// HandWriter: a writing hand over a ball line. Each ball it touches is written on (the ball shows its
// drawing), with the hand's drawing move and a small effect at the hand.
#include "platform/core/Core.h"

namespace engine {
class Animator;
}
namespace Effects {
class EffectsContainer;
}

class HandWriter : public engine::Component {
 public:
  static constexpr int kWriteEffect = 2;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Ref<Effects::EffectsContainer> effectsContainer;
  engine::Ref<engine::Animator> _handAnimator;  // the parent's: the hand's arm
};
