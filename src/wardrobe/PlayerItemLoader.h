#pragma once
// PlayerItemLoader: when the scene is built, shows the owned house and then the owned car.
#include "platform/core/Core.h"

class HouseLoader;
class CarLoader;

class PlayerItemLoader : public engine::Component {
 public:
  // Configuration.
  engine::Ref<HouseLoader> _houseLoader;
  engine::Ref<CarLoader> _carLoader;

  void Awake() override;
};
