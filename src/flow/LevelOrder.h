#pragma once
// LevelOrder: the level order as designers describe it (scene names); the running game computes the
// order from the player level instead and never reads this.
#include <string>
#include <vector>

#include "platform/core/Asset.h"

class LevelOrder : public engine::ScriptableObject {
 public:
  std::string _ageIncreaseScene;
  std::vector<std::string> _firstTimeScenes;
  std::vector<std::string> _otherTimeScenes;
};
