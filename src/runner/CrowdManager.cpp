/*
 * Followers and ring slots are paired by index, using CrowdMaker's static ring builder and pull,
 * so a change to either affects both crowd forms. Start lays out the slots and makes the first
 * followers; UpdateCount and RemoveFromCrowd then edit the list, and LateUpdate closes the gaps.
 */
#include "runner/CrowdManager.h"

#include <algorithm>

#include "common/EffectsContainer.h"
#include "common/VibrationManager.h"
#include "platform/core/Reflection.h"
#include "platform/render/ParticleSystem.h"
#include "runner/CrowdMaker.h"

Effects::EffectsContainer* CrowdManager::EffectsContainer() const { return _effectsContainer.get(); }

void CrowdManager::Start() {
  _effectsContainer = engine::FindObjectOfType<Effects::EffectsContainer>();
  // Each further ring adds a fixed step, whatever the first radius.
  CrowdMaker::BuildRings(kRings, radius, kRingStep, _playerPos);
  // A start count of 1 does make a follower here, unlike in CrowdMaker.
  UpdateCount(_startCrowdCount);
}

// No finished flag is checked, so the pull runs for as long as the component is updated.
void CrowdManager::LateUpdate() {
  CrowdMaker::PullIntoFormation(transform().position(), _spematozList, _playerPos, engine::Time::deltaTime());
}

void CrowdManager::UpdateCount(int countToUpdate) {
  VibrationManager::LightHaptic();
  if (!_spermaTemplate) return;
  const engine::Vector3 at = transform().position();
  for (int i = 0; i < countToUpdate; ++i) {
    engine::GameObject* copy = engine::Instantiate(*_spermaTemplate, at, engine::Quaternion{1, 0, 0, 0});
    // A failed copy is left out of the list, so it does not take up a slot.
    if (!copy) continue;
    _spematozList.emplace_back(copy);
    copy->transform().SetParent(&transform(), true);
  }
}

void CrowdManager::RemoveFromCrowd(engine::GameObject* spermatoz) {
  if (VibrationManager::I) VibrationManager::MediumHaptic();
  // The haptic has already been given by now, even if nobody is lost.
  if (_spematozList.size() <= 1 || !spermatoz) return;
  auto it = std::find_if(_spematozList.begin(), _spematozList.end(),
                         [spermatoz](const engine::Ref<engine::GameObject>& f) { return f.get() == spermatoz; });
  if (it == _spematozList.end()) return;
  if (_effectsContainer)
    _effectsContainer->OnPlayPositionEffect.Raise(CrowdMaker::kLostEffect,
                                                  spermatoz->transform().position() + engine::Vector3{0, 3, 0});
  // Later followers move up one slot; the effect above needed the position before the object is
  // destroyed.
  _spematozList.erase(it);
  engine::Object::Destroy(spermatoz);
}

ENGINE_COMPONENT(CrowdManager) {
  Field("radius", &CrowdManager::radius);
  Field("_startCrowdCount", &CrowdManager::_startCrowdCount).Min(0);
  Field("_spermaTemplate", &CrowdManager::_spermaTemplate);
  Field("_collisionEffect", &CrowdManager::_collisionEffect);
}
