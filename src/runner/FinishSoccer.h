#pragma once
// FinishSoccer: the trophy scene at the end of the soccer level: two seconds after the win the trophy
// grows, the particles play and the character turns round and cheers.
#include <vector>

#include "platform/core/Core.h"

namespace engine {
class ParticleSystem;
}

class FinishSoccer : public engine::Component {
 public:
  static constexpr float kDelay = 2.f;

  // Configuration.
  engine::Ref<engine::Transform> _trofey;
  std::vector<engine::Ref<engine::ParticleSystem>> _particles;
  engine::Ref<engine::Transform> _mainCharacter;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLevelFinished();
  void Celebrate();
};
