/*
 * Watches the distance to the crowd in each frame and, once close enough, destroys its own object,
 * adds its count to the crowd and raises an effect there.
 */
#include "runner/CollectableInCrowd.h"

#include <glm/geometric.hpp>

#include "common/EffectsContainer.h"
#include "common/VibrationManager.h"
#include "platform/core/Reflection.h"
#include "runner/CrowdMaker.h"

void CollectableInCrowd::Start() { _playerCrowd = engine::FindObjectOfType<CrowdMaker>(); }

void CollectableInCrowd::Update() {
  // The destroyPending test keeps an object already marked for destruction from being counted
  // twice.
  if (!_playerCrowd || gameObject().destroyPending()) return;
  const engine::Vector3 here = transform().position();
  if (glm::distance(here, _playerCrowd->transform().position()) >= kCollectDistance) return;
  engine::Debug::Log("Collect");
  if (VibrationManager::I) VibrationManager::MediumHaptic();
  engine::Object::Destroy(&gameObject());
  _playerCrowd->UpdateCount(_collectableCount());
  // Uses the position read earlier and lifts the effect two units above it.
  if (Effects::EffectsContainer* effects = _playerCrowd->EffectsContainer())
    effects->OnPlayPositionEffect.Raise(kGroupEffect, here + engine::Vector3{0, 2, 0});
}

ENGINE_COMPONENT(CollectableInCrowd) {}
