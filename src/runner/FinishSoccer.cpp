/*
 * The level-finished event starts a delay, and Celebrate runs when it expires. Scene references
 * left empty are skipped.
 */
#include "runner/FinishSoccer.h"

#include "common/CheckAnimator.h"
#include "common/GameEventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"

namespace tw = engine::tween;

void FinishSoccer::OnEnable() { GameEventHandler::onLevelFinished.Subscribe(this, &FinishSoccer::OnLevelFinished); }
void FinishSoccer::OnDisable() { GameEventHandler::onLevelFinished.Unsubscribe(this, &FinishSoccer::OnLevelFinished); }

void FinishSoccer::OnLevelFinished() {
  // The component may be destroyed during the two seconds, so the callback holds a reference it
  // can test instead of a bare `this`.
  engine::Ref<FinishSoccer> self(this);
  tw::DelayedCall(kDelay, [self] {
    if (self) self->Celebrate();
  }).SetTarget(this);
}

void FinishSoccer::Celebrate() {
  if (_trofey) tw::DOScale(*_trofey, 1.f, 1.f);
  for (const auto& effect : _particles)
    if (effect) effect->Play();
  // The character comes last, so that its absence does not hold back the trophy or the particles.
  if (!_mainCharacter) return;
  tw::DORotate(*_mainCharacter, {0.f, 180.f, 0.f}, 0.5f, tw::RotateMode::Fast);
  if (engine::Animator* animator = _mainCharacter->gameObject().GetComponentInChildren<engine::Animator>())
    animator->SetTrigger(AnimatorParameter::Win);
}

ENGINE_COMPONENT(FinishSoccer) {
  Field("_trofey", &FinishSoccer::_trofey);
  Field("_particles", &FinishSoccer::_particles);
  Field("_mainCharacter", &FinishSoccer::_mainCharacter);
}
