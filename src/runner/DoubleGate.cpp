/*
 * Update watches for the player crossing the gate, lowers the panel on the chosen side and raises
 * the gate event. If sprites are to be updated, an earlier three-lane crossing has already chosen
 * the panel set through OnTripleGateCross, and PanelOf reads that choice.
 */
#include "runner/DoubleGate.h"

#include "common/GateEventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"
#include "runner/BaseTypeController.h"

void DoubleGate::Start() { _player = engine::FindObjectOfType<BaseTypeController>(); }

void DoubleGate::OnEnable() {
  // The decision is remembered so that OnDisable undoes exactly what was done here, even if
  // _needToUpdateSprites changes in between.
  _listening = _needToUpdateSprites;
  if (_listening) GateEventHandler::onTripleGateCross.Subscribe(this, &DoubleGate::OnTripleGateCross);
}

void DoubleGate::OnDisable() {
  if (_listening) GateEventHandler::onTripleGateCross.Unsubscribe(this, &DoubleGate::OnTripleGateCross);
  _listening = false;
}

void DoubleGate::OnTripleGateCross(int gate) {
  // PanelOf indexes with _spriteNumber unchecked, so a number outside the list must not be stored.
  if (gate < 0 || gate >= static_cast<int>(_gateSprites.size())) return;
  _spriteNumber = gate;
  if (const engine::Ref<engine::GameObject>& set = _gateSprites[static_cast<std::size_t>(gate)]) set->SetActive(true);
}

engine::Transform* DoubleGate::PanelOf(GateSide side) const {
  const int which = side == GateSide::Left ? 0 : 1;
  // Fewer than three entries are read as the panels themselves, so Right is entry 1. With three or
  // more, each entry is a set: _spriteNumber 2 and Right give child 1 of entry 2.
  if (_gateSprites.size() < 3) {
    if (which >= static_cast<int>(_gateSprites.size()) || !_gateSprites[static_cast<std::size_t>(which)])
      return nullptr;
    return &_gateSprites[static_cast<std::size_t>(which)]->transform();
  }
  const engine::Ref<engine::GameObject>& set = _gateSprites[static_cast<std::size_t>(_spriteNumber)];
  if (!set || set->transform().childCount() <= which) return nullptr;
  return set->transform().GetChild(which);
}

void DoubleGate::Update() {
  if (_isActivated || !_player) return;
  const auto watched = GateRule::Crossing(transform(), &_player->transform());
  if (!watched) return;
  _isActivated = true;
  const GateSide side = GateRule::PetSideOf(watched->x);
  if (engine::Transform* panel = PanelOf(side)) engine::tween::DOMoveY(*panel, -1.f, 0.5f);
  GateEventHandler::RaiseOnGateCross(gateType, side);
  // Destroys the component, not its object, so the panel stays and can finish sinking.
  engine::Object::Destroy(this);
}

ENGINE_COMPONENT(DoubleGate) {
  Field("gateType", &DoubleGate::gateType);
  Field("_needToUpdateSprites", &DoubleGate::_needToUpdateSprites);
  Field("_gateSprites", &DoubleGate::_gateSprites);
}
