#pragma once
// HouseLoader: shows the saved house (one object per house index).
#include <vector>

#include "platform/core/Core.h"
#include "wardrobe/ILoader.h"

class HouseLoader : public engine::Component, public ILoader {
 public:
  // Configuration.
  std::vector<engine::Ref<engine::GameObject>> _houses;

  void Load() override;
};
