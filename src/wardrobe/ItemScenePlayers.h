#pragma once
// ItemScenePlayers: three character sets, one per age group (the age screen's groups: slots 0-3, 4-11,
// 12-23); the one of the current slot is shown when the scene starts.
#include <vector>

#include "platform/core/Core.h"

class ScenePlayers;

class ItemScenePlayers : public engine::Component {
 public:
  // Configuration.
  std::vector<engine::Ref<ScenePlayers>> _players;  // 3: child, youth, adult
  int _playerLevel = 0;                             // the slot, set when it starts

  // Which set slot s shows: 0 up to slot 3, 2 from slot 12 on, 1 between.
  static int AgeGroup(int slot);

  void Start() override;
};
