#pragma once
// Effects::EffectsContainer: the scene's particle effects, addressed by index. Components that found
// the container play an effect by raising one of its two events; what each index shows is scene data.
#include <vector>

#include "platform/core/Core.h"

namespace engine {
class ParticleSystem;
}

namespace Effects {

class EffectsContainer : public engine::Component {
 public:
  // Configuration.
  std::vector<engine::Ref<engine::ParticleSystem>> _effects;

  // Heard while the container is active.
  engine::Event<int, engine::Vector3> OnPlayPositionEffect;  // order, position
  engine::Event<int> OnPlayEffect;                           // order

  EffectsContainer() = default;
  // A copy has the configuration, not the listeners of the original's events.
  EffectsContainer(const EffectsContainer& other) : engine::Component(other), _effects(other._effects) {}

  // Moves effect `order` to the position and plays it; an index without an effect plays nothing.
  void PlayEffect(int order, engine::Vector3 position);
  void PlayEffect(int order);
  // Effects 2 and 3 at once, effects 0 and 1 a second later; for scene bindings.
  void FirstLevelFinishEffect();

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::ParticleSystem* Effect(int order) const;
};

}  // namespace Effects
