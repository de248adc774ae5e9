#pragma once
// Small helpers the mini-level controllers share: parameters sent to a cast of animators, where only
// the actors active in the scene take part, and the few feedback calls that are skipped when their
// singleton or container is missing.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
}  // namespace engine
namespace Effects {
class EffectsContainer;
}

namespace LevelActors {

using Cast = std::vector<engine::Ref<engine::Animator>>;

// Fires the trigger on every animator whose object is active, skipping controllers without it.
void Trigger(const Cast& cast, const char* trigger);
// Sets the bool on every animator whose object is active, skipping controllers without it.
void SetBool(const Cast& cast, const char* name, bool value);

// Plays an effect of the scene's container; nothing without a container.
void PlayEffect(const engine::Ref<Effects::EffectsContainer>& container, int index);
void PlayEffect(const engine::Ref<Effects::EffectsContainer>& container, int index, engine::Vector3 position);

// The object of the body a collider belongs to (the collider's own object when it has no body).
engine::GameObject& BodyOf(engine::Collider& collider);
// Whether that body is the player's: it carries a movement controller (on it or a parent).
bool IsPlayerBody(engine::Collider& collider);

}  // namespace LevelActors
