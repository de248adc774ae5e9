#pragma once
// BlenshapeAnimator: a face decoration: on each mesh the first shape key closes (to weight 0) and opens
// again in one second, then rests two seconds, for ever (a blink).
#include <vector>

#include "platform/core/Core.h"

namespace engine {
class SkinnedMeshRenderer;
}

class BlenshapeAnimator : public engine::Component {
 public:
  static constexpr float kHalfBlinkSeconds = 0.5f;
  static constexpr float kRestSeconds = 2.f;

  // Configuration.
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> skinnedMesh;

  void Start() override;
};
