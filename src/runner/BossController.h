#pragma once
// BossController: a boss that walks in when its scene starts and then looks at the player.
#include "platform/core/Core.h"

namespace engine {
class Animator;
}

class BossController : public engine::Component {
 public:
  // Configuration.
  engine::Ref<engine::Transform> _bossHead;  // for the designers; not read

  void Start() override;

 private:
  engine::Ref<engine::Animator> _bossAnimator;
};
