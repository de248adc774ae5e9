#pragma once
// FinishManager: scene actions run when the level is won.
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/Reflection.h"

class FinishManager : public engine::Component {
 public:
  // Configuration (scene data): run in order; empty entries are skipped.
  std::vector<engine::SceneEvent> _finishEvents;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLevelFinished();
};
