#include "runner/TripleGate.h"

#include "common/AnimalConfig.h"
#include "common/GateEventHandler.h"
#include "common/GateTypes.h"
#include "platform/core/Reflection.h"
#include "runner/BaseTypeController.h"

TripleGate::Choice TripleGate::ChoiceAt(float x) {
  // The lane borders lie at x = -1 and x = 1; each border belongs to the outer lane, so a character held
  // at the left edge of a narrow track still gets the left lane.
  if (x <= -1.f) return {0, 1};
  if (x < 1.f) return {2, 3};
  return {1, 2};
}

void TripleGate::Start() { _player = engine::FindObjectOfType<BaseTypeController>(); }

void TripleGate::Update() {
  if (_isActivated || !_player) return;
  const auto watched = GateRule::Crossing(transform(), &_player->transform());
  if (!watched) return;
  _isActivated = true;
  const Choice choice = ChoiceAt(watched->x);
  GateEventHandler::RaiseOnGateCross(choice.lane);
  AnimalConfig::SaveAnimalType(choice.petKind);
  engine::Object::Destroy(this);
}

ENGINE_COMPONENT(TripleGate) {}
