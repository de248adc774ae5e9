#pragma once
// WearLoader: on the parent of the wearable pieces in later scenes; shows exactly the pieces saved at
// the clothes level's finish ("wear", child indices in the clothes level's order).
#include <vector>

#include "platform/core/Core.h"

class WearLoader : public engine::Component {
 public:
  // Configuration (filled when it becomes active).
  std::vector<int> _activeWear;

  void OnEnable() override;
};
