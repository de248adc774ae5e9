/*
 * Polls the runner's distance each frame instead of waiting for a trigger. Once within reach it
 * turns the runner's x into a GateSide, saves that under the key for gateType and shrinks the
 * matching sprite, and _isActivated ends the polling.
 */
#include "levels/wedding/daemons/DaemonGate.h"

#include <string>

#include "common/PlayerSaver.h"
#include "platform/core/Reflection.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "runner/BaseTypeController.h"

namespace tw = engine::tween;

namespace Daemons {

namespace {
const std::string& TraitKey(GateType type) {
  // Skin breaks out to the last return, which also serves a value outside the enum.
  switch (type) {
    case GateType::Hair: return PlayerSaver::PAIR_HAIR_COLOR;
    case GateType::Eyes: return PlayerSaver::PAIR_EYE_COLOR;
    case GateType::Skin: break;
  }
  return PlayerSaver::PAIR_SKIN_COLOR;
}
}  // namespace

void DaemonGate::Start() { _player = engine::FindObjectOfType<BaseTypeController>(); }

void DaemonGate::Update() {
  if (_isActivated || !_player) return;
  const engine::Vector3 player = _player->transform().position();
  // The difference is signed: with the gate at z 10, a player at 9 gives 1 and waits, 9.2 gives
  // 0.8 and crosses, and 12 gives -2 and crosses too.
  if (transform().position().z - player.z >= kCrossDistance) return;
  _isActivated = true;
  const GateSide side = player.x < 0.f ? GateSide::Left : GateSide::Right;
  // The enum's number is what gets saved, so renumbering GateSide would change what stored looks
  // mean.
  PlayerSaver::SetProperty(TraitKey(gateType), static_cast<int>(side));
  const engine::Ref<engine::SpriteRenderer>& chosen = side == GateSide::Left ? _leftSprite : _rightSprite;
  if (chosen) tw::DOScale(chosen->transform(), 0.f, kShrinkSeconds);
}

}  // namespace Daemons

ENGINE_ENUM(Daemons::GateType) {
  Value("Skin", Daemons::GateType::Skin);
  Value("Hair", Daemons::GateType::Hair);
  Value("Eyes", Daemons::GateType::Eyes);
}

ENGINE_ENUM(Daemons::GateSide) {
  Value("Left", Daemons::GateSide::Left);
  Value("Right", Daemons::GateSide::Right);
}

ENGINE_COMPONENT(Daemons::DaemonGate) {
  Field("gateType", &Daemons::DaemonGate::gateType);
  Field("_leftSprite", &Daemons::DaemonGate::_leftSprite);
  Field("_rightSprite", &Daemons::DaemonGate::_rightSprite);
}
