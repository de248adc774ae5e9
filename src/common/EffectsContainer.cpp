/*
 * Plays particle effects from a list by index, either on a direct call or when one of the
 * container's own events is raised. Both routes end in the same lookup, which turns an index
 * outside the list into null, and the players skip a null effect. The events are connected only
 * between OnEnable and OnDisable.
 */
#include "common/EffectsContainer.h"

#include "platform/core/Reflection.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"

namespace Effects {

engine::ParticleSystem* EffectsContainer::Effect(int order) const {
  // The range is tested first because operator[] does not check it: with four effects, 0 to 3 pass
  // and 4 gives null.
  if (order < 0 || static_cast<std::size_t>(order) >= _effects.size()) return nullptr;
  return _effects[static_cast<std::size_t>(order)].get();
}

void EffectsContainer::PlayEffect(int order, engine::Vector3 position) {
  engine::ParticleSystem* effect = Effect(order);
  if (!effect) return;
  effect->transform().SetPosition(position);
  effect->Play();
}

void EffectsContainer::PlayEffect(int order) {
  if (engine::ParticleSystem* effect = Effect(order)) effect->Play();
}

void EffectsContainer::FirstLevelFinishEffect() {
  PlayEffect(2);
  PlayEffect(3);
  // Targeted at the container so that the second half dies with the scene.
  engine::Ref<EffectsContainer> self(this);
  engine::tween::DelayedCall(1.f, [self] {
    // Tested when the delayed call fires, a second after the capture, before the container is
    // used.
    if (!self) return;
    self->PlayEffect(0);
    self->PlayEffect(1);
  }).SetTarget(this);
}

namespace {
using PlayAt = void (EffectsContainer::*)(int, engine::Vector3);
using PlayInPlace = void (EffectsContainer::*)(int);
}  // namespace

void EffectsContainer::OnEnable() {
  // PlayEffect is overloaded, so the cast selects the version whose parameters match the event.
  OnPlayPositionEffect.Subscribe(this, static_cast<PlayAt>(&EffectsContainer::PlayEffect));
  OnPlayEffect.Subscribe(this, static_cast<PlayInPlace>(&EffectsContainer::PlayEffect));
}

void EffectsContainer::OnDisable() {
  // Names the same listener and overload as OnEnable, so that the pairs match.
  OnPlayPositionEffect.Unsubscribe(this, static_cast<PlayAt>(&EffectsContainer::PlayEffect));
  OnPlayEffect.Unsubscribe(this, static_cast<PlayInPlace>(&EffectsContainer::PlayEffect));
}

}  // namespace Effects

ENGINE_COMPONENT(Effects::EffectsContainer) {
  Field("_effects", &Effects::EffectsContainer::_effects);
  Method("FirstLevelFinishEffect", &Effects::EffectsContainer::FirstLevelFinishEffect);
  Method("PlayEffect", static_cast<void (Effects::EffectsContainer::*)(int)>(&Effects::EffectsContainer::PlayEffect));
}
