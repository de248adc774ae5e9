/*
 * Waits for the character to pass the gate's plane, then sinks the chosen label and, if the side
 * is the right one, plays the effect and reports progress through PickEventHandler.
 */
#include "runner/MathGate.h"

#include "common/PickEventHandler.h"
#include "common/VibrationManager.h"
#include "platform/core/Reflection.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "runner/BaseTypeController.h"

namespace {
// Four right answers add up to 1.
constexpr float kRightAnswerProgress = 0.25f;
}

void MathGate::Start() { _player = engine::FindObjectOfType<BaseTypeController>(); }

void MathGate::Update() {
  if (_isActivated || !_player) return;
  const auto watched = GateRule::Crossing(transform(), &_player->transform());
  if (!watched) return;
  if (VibrationManager::I) VibrationManager::MediumHaptic();
  _isActivated = true;
  const GATE_SIDE side = GateRule::SideOf(watched->x);
  // The index follows the order of _texts. A short list or an empty entry skips the sinking label,
  // but the answer still counts.
  const std::size_t index = side == GATE_SIDE::Left ? 0 : 1;
  // The anchored position is the label's local x and y.
  if (index < _texts.size() && _texts[index]) engine::tween::DOLocalMoveY(_texts[index]->transform(), -5.f, 1.f);
  // The gate is already activated, so a wrong answer cannot be corrected by crossing again.
  if (side != _rightSide) return;
  if (_rightAnswerEffect) _rightAnswerEffect->Play();
  PickEventHandler::RaiseOnPickObject(ObjectType::Right, kRightAnswerProgress);
}

ENGINE_COMPONENT(MathGate) {
  Field("_useSprites", &MathGate::_useSprites);
  Field("_rightSide", &MathGate::_rightSide);
  Field("_texts", &MathGate::_texts);
  Field("_rightAnswerEffect", &MathGate::_rightAnswerEffect);
}

ENGINE_COMPONENT(MathPlayer) {}
