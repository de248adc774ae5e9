#pragma once
// ChooseCarController: the car level. The car gate saves the car type and takes the other car's gate
// rows off the track; every car gate crossed sparkles; at the finish the car group drives into place.
#include <vector>

#include "common/GateTypes.h"
#include "platform/core/Core.h"

namespace engine {
class ParticleSystem;
}
class CarGate;

class ChooseCarController : public engine::Component {
 public:
  // Configuration.
  engine::Ref<engine::Transform> _car;  // the car group
  engine::Ref<engine::ParticleSystem> _starVFX;
  std::vector<engine::Ref<CarGate>> carGates;  // 0-2 and 3-5: the gate rows of the two car tracks

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCarGateCross(CarGateType gateType, GateSide gateSide);
  void OnLevelFinished();
  void HideRow(std::size_t first);
};
