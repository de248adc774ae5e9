/*
 * Update waits for the player to cross, then tells the listeners which side was taken, saves that
 * side in the player's profile for the gate types that have a key, and sinks the chosen panel.
 * Start has to find the player first, and it dresses the panels from the shared settings when
 * sprites are used.
 */
#include "runner/Gate.h"

#include <string>

#include "common/PlayerSaver.h"
#include "common/VibrationManager.h"
#include "platform/core/Reflection.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "runner/BaseTypeController.h"
#include "runner/GateSettings.h"

namespace {

// The profile key a gate type writes; the other types save nothing.
const std::string* ProfileKey(GATE_TYPE type) {
  // Returns the address of PlayerSaver's own key, so nothing is copied; null tells Update to save
  // nothing.
  switch (type) {
    case GATE_TYPE::Sex: return &PlayerSaver::SEX;
    case GATE_TYPE::Eyes: return &PlayerSaver::EYE_COLOR;
    case GATE_TYPE::Skin: return &PlayerSaver::SKIN_COLOR;
    case GATE_TYPE::Hair: return &PlayerSaver::HAIR_COLOR;
    case GATE_TYPE::PairHair: return &PlayerSaver::PAIR_HAIR_COLOR;
    case GATE_TYPE::PairSkin: return &PlayerSaver::PAIR_SKIN_COLOR;
    case GATE_TYPE::PairEyes: return &PlayerSaver::PAIR_EYE_COLOR;
    case GATE_TYPE::PairSex: return &PlayerSaver::PAIR_SEX;
    default: return nullptr;
  }
}

}  // namespace

void Gate::Start() {
  _player = engine::FindObjectOfType<BaseTypeController>();
  // Without settings the panels keep whatever the scene gave them.
  if (!_useSprites || !gateSettings) return;
  if (_leftSprite) _leftSprite->SetSprite(gateSettings->LeftSprite);
  if (_leftGradient) _leftGradient->SetColor(gateSettings->LeftGradientColor);
  if (_rightSprite) _rightSprite->SetSprite(gateSettings->RightSprite);
  if (_rightGradient) _rightGradient->SetColor(gateSettings->RightGradientColor);
}

void Gate::Update() {
  if (_isActivated || !_player) return;
  const auto watched = GateRule::Crossing(transform(), &_player->transform());
  if (!watched) return;
  if (VibrationManager::I) VibrationManager::MediumHaptic();
  // The gate is not destroyed after use, as DoubleGate is, so this flag alone prevents a second
  // crossing.
  _isActivated = true;
  const GATE_SIDE side = GateRule::SideOf(watched->x);
  OnCrossGate.Raise(_gateType, side);
  // Saved after the event, so a listener reading the profile still sees the previous choice. The
  // number is the GATE_SIDE value itself; renumbering that enum would change the meaning of saved
  // profiles.
  if (const std::string* key = ProfileKey(_gateType)) PlayerSaver::SetProperty(*key, static_cast<int>(side));
  if (_useSprites) SinkPanel(side);
}

void Gate::SinkPanel(GATE_SIDE side) {
  const engine::Ref<engine::SpriteRenderer>& panel = side == GATE_SIDE::Left ? _leftSprite : _rightSprite;
  // The height is local to the panel's parent, whereas DoubleGate moves its panel to a world
  // height.
  if (panel) engine::tween::DOLocalMoveY(panel->transform(), -1.f, 1.f);
}

ENGINE_COMPONENT(Gate) {
  Field("gateSettings", &Gate::gateSettings);
  Field("_leftSprite", &Gate::_leftSprite);
  Field("_rightSprite", &Gate::_rightSprite);
  Field("_leftGradient", &Gate::_leftGradient);
  Field("_rightGradient", &Gate::_rightGradient);
  Field("_useSprites", &Gate::_useSprites);
  Field("_gateType", &Gate::_gateType);
}
