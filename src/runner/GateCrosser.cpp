/*
 * Finds the scene's gates when enabled, subscribes to all of them or to the nearest one, and turns
 * a crossing into a change on the current preview character. OnEnable records the subscribed gates
 * in _listened, and OnDisable goes through that same list to undo the subscriptions. Between the
 * two, Item_OnCrossGate uses the gate type to decide whether the preview is updated, another
 * preview takes over, or the crowd colour changes.
 */
#include "runner/GateCrosser.h"

#include <glm/geometric.hpp>

#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"
#include "runner/BabyPreview.h"
#include "runner/CrowdMaker.h"
#include "runner/Gate.h"

BabyPreview* GateCrosser::MainPreview() const { return _mainPreview.get(); }

void GateCrosser::OnEnable() {
  gates.clear();
  for (Gate* gate : engine::FindObjectsOfType<Gate>()) gates.emplace_back(gate);
  // With no candidates or several, the configured _mainPreview stays; it may be null, which is why
  // the handler tests it.
  if (_characterToUpdate.size() == 1 && _characterToUpdate[0]) {
    _characterToUpdate[0]->gameObject().SetActive(true);
    _mainPreview = _characterToUpdate[0];
  }
  _listened.clear();
  if (_allGatesInUse) {
    _listened = gates;
  } else if (!gates.empty()) {
    // Ties keep the earlier gate.
    const engine::Vector3 here = transform().position();
    engine::Ref<Gate> nearest = gates[0];
    float best = glm::distance(here, nearest->transform().position());
    // The choice is made once, from the positions at enabling. With distances 9, 4 and 4, the
    // second gate lowers best to 4 and the third fails 4 < 4, so gates[1] is kept.
    for (std::size_t i = 1; i < gates.size(); ++i) {
      const float d = glm::distance(here, gates[i]->transform().position());
      if (d < best) {
        best = d;
        nearest = gates[i];
      }
    }
    _listened.push_back(nearest);
  }
  for (const engine::Ref<Gate>& gate : _listened)
    if (gate) gate->OnCrossGate.Subscribe(this, &GateCrosser::Item_OnCrossGate);
  crowdMaker = GetComponent<CrowdMaker>();
}

void GateCrosser::OnDisable() {
  // Enabled again, the crosser subscribes again: leaving the old subscriptions would double every choice.
  for (const engine::Ref<Gate>& gate : _listened)
    if (gate) gate->OnCrossGate.Unsubscribe(this, &GateCrosser::Item_OnCrossGate);
  _listened.clear();
}

void GateCrosser::Item_OnCrossGate(GATE_TYPE gateType, GATE_SIDE gateSide) {
  if (_mainPreview && _needToMovePreview) engine::tween::DOLocalMoveX(_mainPreview->transform(), -0.3f, 1.f);
  const int d = gateSide == GATE_SIDE::Right ? 1 : -1;
  // This pointer is the preview as it was before the switch. PairSex replaces _mainPreview, so
  // that case works on the member instead.
  BabyPreview* preview = _mainPreview.get();
  switch (gateType) {
    case GATE_TYPE::Sex:
      if (preview) preview->UpdateSex();
      break;
    case GATE_TYPE::Eyes:
    case GATE_TYPE::PairEyes:
      if (preview) preview->UpdateEyeColor(d);
      break;
    case GATE_TYPE::Skin:
    case GATE_TYPE::PairSkin:
      if (preview) preview->UpdateSkinColor(d);
      break;
    case GATE_TYPE::Hair:
    case GATE_TYPE::PairHair:
      if (preview) preview->UpdateHairColor(d);
      break;
    case GATE_TYPE::Friends: _colorType = gateSide == GATE_SIDE::Right ? ::ColorType::Red : ::ColorType::Green; break;
    case GATE_TYPE::PairSex: {
      // Left takes candidate 0 and right candidate 1. With a single candidate a right crossing
      // stops at 1 >= 1 and the current preview stays.
      const std::size_t entry = gateSide == GATE_SIDE::Right ? 1 : 0;
      if (entry >= _characterToUpdate.size() || !_characterToUpdate[entry]) break;
      _mainPreview = _characterToUpdate[entry];
      _mainPreview->gameObject().SetActive(true);
      _mainPreview->UpdateSex();
      break;
    }
    default: break;  // number and animal gates are answered elsewhere
  }
}

ENGINE_COMPONENT(GateCrosser) {
  Field("_allGatesInUse", &GateCrosser::_allGatesInUse);
  Field("_characterToUpdate", &GateCrosser::_characterToUpdate);
  Field("_mainPreview", &GateCrosser::_mainPreview);
  Field("_needToMovePreview", &GateCrosser::_needToMovePreview);
}
