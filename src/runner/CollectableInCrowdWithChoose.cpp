/*
 * Touch by the crowd's leader decides what happens to this person, once. OnTriggerEnter hands the
 * person to CrowdMaker::UpdateCount, which compares colours and changes the follower list, then
 * repeats the comparison here just to choose effect and animation. Contacts are ignored until
 * _playerCrowd is set, so the base Start is run before this class looks up its own references.
 */
#include "runner/CollectableInCrowdWithChoose.h"

#include "common/CheckAnimator.h"
#include "common/EffectsContainer.h"
#include "common/VibrationManager.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "runner/CrowdMaker.h"
#include "runner/GateCrosser.h"

void CollectableInCrowdWithChoose::Start() {
  CollectableInCrowd::Start();
  _collectableAnimator = GetComponentInChildren<engine::Animator>();
  collider = GetComponent<engine::Collider>();
  effectsContainer = engine::FindObjectOfType<Effects::EffectsContainer>();
}

void CollectableInCrowdWithChoose::OnTriggerEnter(engine::Collider& other) {
  if (!_playerCrowd || &other.gameObject() != &_playerCrowd->gameObject()) return;
  if (VibrationManager::I) VibrationManager::MediumHaptic();
  // Switched off before the handover: a joined person moves with the leader, and a second contact
  // would list it twice, since CrowdMaker does not check for duplicates.
  SetEnabled(false);
  if (collider) collider->SetEnabled(false);
  _playerCrowd->UpdateCount(&gameObject(), _colorType);
  const ::GateCrosser* crosser = _playerCrowd->GateCrosser();
  // Green is also CrowdMaker's fallback without a GateCrosser, so the effect agrees with what
  // UpdateCount did.
  const ColorType crowdColor = crosser ? crosser->ColorType() : ColorType::Green;
  const engine::Vector3 above = transform().position() + engine::Vector3{0, 2, 0};
  if (crowdColor == _colorType) {
    if (effectsContainer) effectsContainer->OnPlayPositionEffect.Raise(kJoinEffect, above);
    if (_collectableAnimator) _collectableAnimator->SetBool(AnimatorParameter::Run, true);
    return;
  }
  engine::Debug::Log("Hit");
  if (effectsContainer) effectsContainer->OnPlayPositionEffect.Raise(kHitEffect, above);
  if (_collectableAnimator) _collectableAnimator->SetTrigger(AnimatorParameter::Smash);
}

ENGINE_COMPONENT(CollectableInCrowdWithChoose) {
  Base<CollectableInCrowd>();
  Field("_colorType", &CollectableInCrowdWithChoose::_colorType);
}
