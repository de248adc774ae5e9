#pragma once
// AnimatedObject: a prop whose scene-configured tween animation plays when the level is won.
#include "platform/core/Core.h"

namespace engine::tween {
class TweenAnimation;
}

class AnimatedObject : public engine::Component {
 public:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLevelFinished();
  engine::Ref<engine::tween::TweenAnimation> tweenAnimation;
};

// AnimatedPerson: a bystander that cheers ("Win") when the level is won.
namespace engine {
class Animator;
}
class AnimatedPerson : public engine::Component {
 public:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLevelFinished();
  engine::Ref<engine::Animator> _animator;
};
