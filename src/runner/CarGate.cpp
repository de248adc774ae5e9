/*
 * Compares the character's position with the gate's plane in each frame until it has been passed,
 * then raises the gate event for the side and disables itself. The side is taken from the
 * character's x in that same frame.
 */
#include "runner/CarGate.h"

#include "common/GateEventHandler.h"
#include "common/IRewardedAds.h"
#include "platform/core/Reflection.h"
#include "runner/BaseTypeController.h"

void CarGate::ShowCar(std::size_t side) const {
  if (_cars[side]) _cars[side]->SetActive(true);
}

void CarGate::Start() {
  _baseTypeController = engine::FindObjectOfType<BaseTypeController>();
  engine::Ref<engine::GameObject> rightCar = _cars[1];
  // Holds the car and not the gate, so a reward that comes late does not depend on the gate.
  onGetCar = [rightCar] {
    if (rightCar) rightCar->SetActive(true);
  };
}

void CarGate::Update() {
  // Without a movement controller in the scene the gate never fires.
  if (!_baseTypeController) return;
  const engine::Vector3 character = _baseTypeController->transform().position();
  if (!GateRule::Passed(transform().position().z, character.z)) return;
  if (GateRule::PetSideOf(character.x) == GateSide::Left) {
    if (_carGateType == CarGateType::Car) ShowCar(0);
    GateEventHandler::RaiseOnGateCross(_carGateType, GateSide::Left);
  } else {
    // If there is no ad service, the right car shows at once.
    if (_carGateType == CarGateType::Car) {
      // The right car is paid for with an ad: it shows only when the reward comes.
      if (IRewardedAds* ads = IRewardedAds::Current())
        ads->ShowRewardVideo(CAR_PLACEMENT, onGetCar);
      else
        ShowCar(1);
    }
    // Raised without waiting for the reward, so listeners learn the choice before the car may be
    // visible.
    GateEventHandler::RaiseOnGateCross(_carGateType, GateSide::Right);
  }
  SetEnabled(false);  // fires once
}

ENGINE_COMPONENT(CarGate) {
  Field("_carGateType", &CarGate::_carGateType);
  Field("_cars", &CarGate::_cars);
}
