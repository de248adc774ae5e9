#include "levels/crawl/CarMover.h"

#include "common/EffectsContainer.h"
#include "common/PickEventHandler.h"
#include "levels/common/LevelActors.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"

namespace BabyCrawl {

void CarMover::Start() { effectsContainer = engine::FindObjectOfType<Effects::EffectsContainer>(); }

void CarMover::OnTriggerEnter(engine::Collider& other) { HitBy(other); }

void CarMover::OnCollisionEnter(engine::Collision& collision) {
  if (collision.collider) HitBy(*collision.collider);
}

void CarMover::HitBy(engine::Collider& other) {
  // A hidden car has been hit already; only the baby's body counts.
  if (!gameObject().activeInHierarchy() || !LevelActors::IsPlayerBody(other)) return;
  const engine::GameObject& toucher = LevelActors::BodyOf(other);
  PickEventHandler::RaiseOnPickObject(ObjectType::Wrong, kHitValue);

  engine::Transform& t = transform();
  engine::tween::KillTweensOf(t);
  const engine::Vector3 at = t.position();
  LevelActors::PlayEffect(effectsContainer, kHitEffect, at);

  engine::GameObject* wreck = engine::Instantiate(gameObject(), at, engine::Quaternion{1, 0, 0, 0});
  if (wreck) {
    if (CarMover* mover = wreck->GetComponent<CarMover>()) engine::Object::DestroyImmediate(mover);
    // The wreck is a solid thing that lands on the floor and tumbles there: a trigger would sink
    // through the floor, and it no longer takes hits.
    for (engine::Collider* collider : wreck->GetComponentsInChildren<engine::Collider>()) {
      collider->SetEnabled(false);
      collider->isTrigger = false;
      collider->SetEnabled(true);
    }
    if (engine::Rigidbody* body = wreck->GetComponent<engine::Rigidbody>()) {
      // The car drives kinematically; its wreck is thrown by physics. The body rejoins the world as a
      // dynamic one at once, so that the impulse is not lost to a kinematic body.
      body->SetEnabled(false);
      body->isKinematic = false;
      body->useGravity = true;
      body->SetEnabled(true);
      body->AddForce(engine::Vector3{0, 1, 0} + (at - toucher.transform().position()) * kKnockStrength,
                     engine::ForceMode::Impulse);
    }
    engine::Ref<engine::GameObject> gone(wreck);
    engine::tween::DelayedCall(kWreckLifetime, [gone] {
      if (gone) engine::Object::Destroy(gone.get());
    }).SetTarget(wreck);
  }
  gameObject().SetActive(false);
}

}  // namespace BabyCrawl

ENGINE_COMPONENT(BabyCrawl::CarMover) {
  Field("_targetXPos", &BabyCrawl::CarMover::_targetXPos);
  Field("_timeToMove", &BabyCrawl::CarMover::_timeToMove);
}
