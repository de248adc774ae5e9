/*
 * Reacts to gate crossings and to the level's end, both heard only while the component is enabled.
 * A crossing of the Car kind saves the type and switches off one row of gates through HideRow,
 * while the other kinds only play the star effect.
 */
#include "runner/ChooseCarController.h"

#include "common/GameEventHandler.h"
#include "common/GateEventHandler.h"
#include "common/PlayerSaver.h"
#include "platform/core/Reflection.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "runner/CarGate.h"

namespace tw = engine::tween;

void ChooseCarController::OnEnable() {
  GateEventHandler::onCarGateCross.Subscribe(this, &ChooseCarController::OnCarGateCross);
  GameEventHandler::onLevelFinished.Subscribe(this, &ChooseCarController::OnLevelFinished);
}

void ChooseCarController::OnDisable() {
  GateEventHandler::onCarGateCross.Unsubscribe(this, &ChooseCarController::OnCarGateCross);
  GameEventHandler::onLevelFinished.Unsubscribe(this, &ChooseCarController::OnLevelFinished);
}

// Switches off up to three gates in a row, beginning at first. The list's end stops it early: with
// five gates, HideRow(3) touches only 3 and 4. Empty entries are skipped.
void ChooseCarController::HideRow(std::size_t first) {
  for (std::size_t i = first; i < first + 3 && i < carGates.size(); ++i)
    if (carGates[i]) carGates[i]->gameObject().SetActive(false);
}

void ChooseCarController::OnCarGateCross(CarGateType gateType, GateSide gateSide) {
  if (gateType == CarGateType::Car) {
    // Saved as the gate is crossed: the ad for the right car may still be running.
    if (gateSide == GateSide::Right) {
      PlayerSaver::SetProperty(PlayerSaver::CAR_TYPE, 1);
      // The right choice keeps gates 0 to 2 on the track, and the left one keeps 3 to 5.
      HideRow(3);
    } else {
      PlayerSaver::SetProperty(PlayerSaver::CAR_TYPE, 0);
      HideRow(0);
    }
  }
  if (_starVFX) _starVFX->Play();
}

void ChooseCarController::OnLevelFinished() {
  // The target is a local position, so it is relative to the car group's parent.
  if (_car) tw::DOLocalMove(*_car, {0.f, -5.f, 24.f}, 1.f);
}

ENGINE_COMPONENT(ChooseCarController) {
  Field("_car", &ChooseCarController::_car);
  Field("_starVFX", &ChooseCarController::_starVFX);
  Field("carGates", &ChooseCarController::carGates);
}
