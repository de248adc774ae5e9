/*
 * Each frame the group measures its distance to the walking character; once near enough, it turns
 * its child count into new followers through CrowdManager::UpdateCount and destroys itself. The
 * children are just counted, not moved over.
 */
#include "runner/CrowdCollectable.h"

#include <glm/geometric.hpp>

#include "common/EffectsContainer.h"
#include "platform/core/Reflection.h"
#include "runner/CollectableInCrowd.h"
#include "runner/CrowdManager.h"
#include "runner/WalkingCharacter.h"

CrowdManager* CrowdCollectable::playerCrowd() const {
  return _player ? _player->GetComponent<CrowdManager>() : nullptr;
}

void CrowdCollectable::Start() { _player = engine::FindObjectOfType<WalkingCharacter>(); }

void CrowdCollectable::Update() {
  // Destruction waits for the end of the frame, so a group already marked must not be counted
  // again.
  if (!_player || gameObject().destroyPending()) return;
  const engine::Vector3 here = transform().position();
  if (glm::distance(here, _player->transform().position()) >= CollectableInCrowd::kCollectDistance) return;
  if (CrowdManager* crowd = playerCrowd()) {
    crowd->UpdateCount(spermatoz());
    if (Effects::EffectsContainer* effects = crowd->EffectsContainer())
      effects->OnPlayPositionEffect.Raise(CollectableInCrowd::kGroupEffect, here + engine::Vector3{0, 2, 0});
  }
  engine::Object::Destroy(&gameObject());
}

ENGINE_COMPONENT(CrowdCollectable) {}
