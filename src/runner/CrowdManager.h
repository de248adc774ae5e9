#pragma once
// CrowdManager: the small crowd form for a freely walking character: one ring formation of five rings
// (40 slots) around it, groups collected by distance (CrowdCollectable), no finish of its own.
#include <vector>

#include "platform/core/Core.h"

namespace Effects {
class EffectsContainer;
}
namespace engine {
class ParticleSystem;
}

class CrowdManager : public engine::Component {
 public:
  static constexpr int kRings = 5;
  static constexpr float kRingStep = 0.6f;

  // Configuration.
  float radius = 0.6f;  // the first ring's radius
  int _startCrowdCount = 0;
  engine::Ref<engine::GameObject> _spermaTemplate;
  engine::Ref<engine::ParticleSystem> _collisionEffect;  // for the designers; not played

  const std::vector<engine::Vector3>& PlayerPos() const { return _playerPos; }
  int StartCrowdCount() const { return _startCrowdCount; }
  Effects::EffectsContainer* EffectsContainer() const;
  const std::vector<engine::Ref<engine::GameObject>>& Followers() const { return _spematozList; }

  void UpdateCount(int countToUpdate);
  // A crowd of one keeps its follower; only followers are lost.
  void RemoveFromCrowd(engine::GameObject* spermatoz);

  void Start() override;
  void LateUpdate() override;

 private:
  std::vector<engine::Vector3> _playerPos;
  std::vector<engine::Ref<engine::GameObject>> _spematozList;
  engine::Ref<Effects::EffectsContainer> _effectsContainer;
};
