/*
 * Sends animator parameters to a cast, raises effect events and resolves colliders to the object
 * that owns them. Trigger() and SetBool() both go through ForEachActive(), which decides who takes
 * part, and IsPlayerBody() builds on BodyOf(). Nothing here keeps state between calls.
 */
#include "levels/common/LevelActors.h"

#include "common/CheckAnimator.h"
#include "common/EffectsContainer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "runner/BaseTypeController.h"

namespace LevelActors {

namespace {
// The animators of the cast that are on stage now and know the parameter.
template <class F>
void ForEachActive(const Cast& cast, const char* name, F&& f) {
  for (const engine::Ref<engine::Animator>& ref : cast) {
    engine::Animator* a = ref.get();
    // The null test must come first, because the active and parameter checks both use the
    // animator.
    if (!a || !a->gameObject().activeInHierarchy()) continue;
    if (!CheckAnimator::HasParameter(name, a)) continue;
    f(*a);
  }
}
}  // namespace

void Trigger(const Cast& cast, const char* trigger) {
  ForEachActive(cast, trigger, [trigger](engine::Animator& a) { a.SetTrigger(trigger); });
}

void SetBool(const Cast& cast, const char* name, bool value) {
  ForEachActive(cast, name, [name, value](engine::Animator& a) { a.SetBool(name, value); });
}

void PlayEffect(const engine::Ref<Effects::EffectsContainer>& container, int index) {
  if (container) container->OnPlayEffect.Raise(index);
}

void PlayEffect(const engine::Ref<Effects::EffectsContainer>& container, int index, engine::Vector3 position) {
  if (container) container->OnPlayPositionEffect.Raise(index, position);
}

engine::GameObject& BodyOf(engine::Collider& collider) {
  engine::Rigidbody* body = collider.attachedRigidbody();
  return body ? body->gameObject() : collider.gameObject();
}

bool IsPlayerBody(engine::Collider& collider) {
  // The search starts at the body, not at the collider, so a collider on a child object still
  // leads to the controller beside its rigidbody.
  return BodyOf(collider).GetComponentInParent<BaseTypeController>() != nullptr;
}

}  // namespace LevelActors
