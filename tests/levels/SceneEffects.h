#pragma once
// SceneEffects: the scene's effects container for the level tests, with effects that play only when
// asked, and how often and where each has played since it was made.
#include <string>
#include <vector>

#include "common/EffectsContainer.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace leveltest {

class SceneEffects {
 protected:
  // The container with `count` effects; effect i is entry i of its list.
  ::Effects::EffectsContainer* Effects(int count) {
    engine::GameObject* go = engine::GameObject::Create("Effects");
    auto* container = go->AddComponent<::Effects::EffectsContainer>();
    for (int i = 0; i < count; ++i) {
      auto* effect = engine::GameObject::Create("Effect" + std::to_string(i), &go->transform())
                         ->AddComponent<engine::ParticleSystem>();
      effect->_playOnAwake = false;
      effects.push_back(effect);
      basePlays.push_back(effect->playCount());  // it played once on being added
      container->_effects.emplace_back(effect);
    }
    return container;
  }
  int Plays(int effect) const {
    const auto i = static_cast<std::size_t>(effect);
    return effects[i]->playCount() - basePlays[i];
  }
  engine::Vector3 Where(int effect) const { return effects[static_cast<std::size_t>(effect)]->transform().position(); }

  std::vector<engine::ParticleSystem*> effects;
  std::vector<int> basePlays;
};

}  // namespace leveltest
