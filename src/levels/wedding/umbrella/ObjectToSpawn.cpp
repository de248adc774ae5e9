/*
 * Carries a thing to the target with one linear tween whose completion calls Arrive, which raises
 * the pick and starts the shrink. _hasArrived and _isCaught shut the two outcomes off from each
 * other, and both Catch and OnDisable kill _flight.
 */
#include "levels/wedding/umbrella/ObjectToSpawn.h"

#include "platform/core/Reflection.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"

namespace tw = engine::tween;

namespace UmbrellaLevel {

void ObjectToSpawn::Awake() {
  _objectRb = GetComponent<engine::Rigidbody>();
  if (_objectRb) _objectRb->useGravity = false;  // it floats until it arrives
}

// A thing disabled on its way starts a new flight when enabled again, from where it is and over
// the full 3 s.
void ObjectToSpawn::OnEnable() {
  if (_hasArrived || _isCaught) return;
  engine::GameObject* target = engine::GameObject::Find(kTargetName);
  if (!target) return;
  _targetPos = &target->transform();
  engine::Ref<ObjectToSpawn> self(this);
  _flight =
      tw::DOMove(transform(), _targetPos->position(), kFlightSeconds).SetEase(tw::Ease::Linear).OnComplete([self] {
        if (self) self->Arrive();
      });
}

void ObjectToSpawn::OnDisable() { _flight.Kill(); }

bool ObjectToSpawn::Catch() {
  if (_hasArrived || _isCaught) return false;
  _isCaught = true;
  _flight.Kill();
  return true;
}

void ObjectToSpawn::Arrive() {
  // Set before the pick is raised, so a listener that calls Catch gets false.
  _hasArrived = true;
  if (_particles) _particles->Play();
  PickEventHandler::RaiseOnPickObject(objectType, kArrivalValue);
  if (_objectRb) _objectRb->useGravity = true;
  // Shrunk, it has dropped out of sight below the ground: gone, rather than falling for ever.
  engine::Ref<engine::GameObject> self(&gameObject());
  // The factor applies to the present scale: a thing at 0.5 shrinks to 0.4.
  tw::DOScale(transform(), transform().localScale() * kShrinkTo, kShrinkSeconds).OnComplete([self] {
    if (self) engine::Object::Destroy(self.get());
  });
}

}  // namespace UmbrellaLevel

ENGINE_COMPONENT(UmbrellaLevel::ObjectToSpawn) {
  Field("objectType", &UmbrellaLevel::ObjectToSpawn::objectType);
  Field("_particles", &UmbrellaLevel::ObjectToSpawn::_particles);
}
