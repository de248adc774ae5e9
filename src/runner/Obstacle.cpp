/*
 * Removes a touching object from its crowd, looking for the CrowdMaker on the root of that
 * object's hierarchy; whatever has no crowd at its root passes without effect.
 */
#include "runner/Obstacle.h"

#include "common/VibrationManager.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "runner/CrowdMaker.h"
#include "settings/SoundManager.h"

void Obstacle::OnTriggerEnter(engine::Collider& other) {
  CrowdMaker* crowd = other.transform().root()->gameObject().GetComponent<CrowdMaker>();
  if (!crowd) return;
  if (!_activated) {
    if (VibrationManager::I) VibrationManager::MediumHaptic();
    if (SoundManager::I) SoundManager::I->PlaySound(SoundType::Obstacle);
  }
  _activated = true;
  crowd->RemoveFromCrowd(&other.gameObject());
}

ENGINE_COMPONENT(Obstacle) {}
