/*
 * Takes a touching ball out of the line, shrinks it and plays an effect slightly above the
 * obstacle, if an effects container was found at the start.
 */
#include "runner/StackRemover.h"

#include "common/EffectsContainer.h"
#include "common/PickEventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "runner/StackCollectable.h"

void StackRemover::Start() { effectsContainer = engine::FindObjectOfType<Effects::EffectsContainer>(); }

void StackRemover::Eat(StackCollectable& ball) {
  engine::Transform& t = ball.transform();
  // Only the component is destroyed; the object stays to be shrunk. Marking it before the event
  // makes destroyPending() true for listeners and for further contacts.
  engine::Object::Destroy(&ball);
  PickEventHandler::RaiseOnRemove(&t);
  engine::tween::DOScale(t, 0.f, kShrinkSeconds);
}

void StackRemover::OnTriggerEnter(engine::Collider& other) {
  StackCollectable* ball = other.gameObject().GetComponent<StackCollectable>();
  if (!ball || ball->destroyPending()) return;
  Eat(*ball);
  if (effectsContainer)
    effectsContainer->OnPlayPositionEffect.Raise(kEatEffect, transform().position() + engine::Vector3{0, 0.2f, 0});
}

ENGINE_COMPONENT(StackRemover) {}
