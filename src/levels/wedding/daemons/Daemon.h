#pragma once
// Daemons::Daemon: a devil on the road. Every touch costs progress on the HUD bar, with a pulse and
// a smash; the devil stays.
#include "platform/core/Core.h"

namespace engine {
class Animator;
}

namespace Daemons {

class Daemon : public engine::Component {
 public:
  static constexpr float kValue = 0.1f;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Ref<engine::Animator> _daemonAnimator;
};

}  // namespace Daemons
