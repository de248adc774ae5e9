#pragma once
#include "platform/core/Core.h"

// Clears the "intelligence" and "strength" profile values when its level starts.
class FirstLevelResseter : public engine::Component {
 public:
  void Start() override;
};
