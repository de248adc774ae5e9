#pragma once
// FinishEffects: particle effects played when the level is won.
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/ParticleSystem.h"

class FinishEffects : public engine::Component {
 public:
  // Configuration (scene data).
  std::vector<engine::Ref<engine::ParticleSystem>> _finishEffects;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLevelFinished();
};
