/*
 * When a StackCollectable enters the hand's trigger, its transform is announced through
 * PickEventHandler, and the hand answers with an effect and the arm's Draw trigger; other
 * colliders are ignored.
 */
#include "levels/kiss/HandWriter.h"

#include "common/CheckAnimator.h"
#include "common/EffectsContainer.h"
#include "common/PickEventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "runner/StackCollectable.h"

void HandWriter::Start() {
  effectsContainer = engine::FindObjectOfType<Effects::EffectsContainer>();
  // The animator is looked up on the direct parent only, so a hand at the scene root has none.
  if (engine::Transform* parent = transform().parent())
    _handAnimator = parent->gameObject().GetComponent<engine::Animator>();
}

void HandWriter::OnTriggerEnter(engine::Collider& other) {
  auto* item = other.GetComponent<StackCollectable>();
  if (!item) return;
  PickEventHandler::RaiseOnHandWrite(&item->transform());
  if (effectsContainer) effectsContainer->PlayEffect(kWriteEffect, transform().position());
  if (CheckAnimator::HasParameter("Draw", _handAnimator.get())) _handAnimator->SetTrigger("Draw");
}

ENGINE_COMPONENT(HandWriter) {}
