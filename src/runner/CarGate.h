#pragma once
// CarGate: a two-sided gate of the car level. It fires once, when the character passes its plane, and
// announces its kind and the side passed. The car gate itself shows the car of the chosen side: the
// left one at once, the right one as the reward of a rewarded ad.
#include <array>
#include <functional>

#include "common/GateTypes.h"
#include "platform/core/Core.h"

class BaseTypeController;

class CarGate : public engine::Component {
 public:
  static inline const std::string CAR_PLACEMENT = "car";

  // Configuration.
  CarGateType _carGateType = CarGateType::Car;
  std::array<engine::Ref<engine::GameObject>, 2> _cars;  // the left car, the right car

  // The reward of the right car's ad: shows it.
  std::function<void()> onGetCar;

  void Start() override;
  void Update() override;

 private:
  void ShowCar(std::size_t side) const;

  engine::Ref<BaseTypeController> _baseTypeController;
};
