#pragma once
// CarLoader: shows the saved car and paints it as it was chosen (Car::LoadCarSettings).
#include <vector>

#include "platform/core/Core.h"
#include "wardrobe/ILoader.h"

class Car;

class CarLoader : public engine::Component, public ILoader {
 public:
  // Configuration.
  std::vector<engine::Ref<Car>> _cars;

  void Load() override;
};
