#include "runner/CrowdManager.h"

#include <algorithm>

#include "platform/core/Reflection.h"
#include "platform/render/ParticleSystem.h"
#include "runner/CrowdMaker.h"
#include "runner/EffectsContainer.h"
#include "settings/VibrationManager.h"

Effects::EffectsContainer* CrowdManager::EffectsContainer() const { return _effectsContainer.get(); }

void CrowdManager::Start() {
  _effectsContainer = engine::FindObjectOfType<Effects::EffectsContainer>();
  _playerPos.clear();
  for (int k = 0; k < kRings; ++k) {
    const int points = 2 * k + 4;
    // Each further ring adds a fixed step, whatever the first radius.
    const float r = radius + kRingStep * static_cast<float>(k);
    for (int j = 0; j < points; ++j) {
      const float a = 2.f * engine::Mathf::PI * static_cast<float>(j) / static_cast<float>(points);
      _playerPos.push_back({std::cos(a) * r, 0.f, std::sin(a) * r});
    }
  }
  UpdateCount(_startCrowdCount);
}

void CrowdManager::LateUpdate() {
  const engine::Vector3 leader = transform().position();
  const float t = engine::Mathf::Clamp(engine::Time::deltaTime() * 5.f, 0.f, 1.f);
  const std::size_t n = std::min(_spematozList.size(), _playerPos.size());
  for (std::size_t i = 0; i < n; ++i) {
    engine::GameObject* follower = _spematozList[i].get();
    if (!follower) continue;
    engine::Transform& ft = follower->transform();
    const engine::Vector3 p = ft.position();
    ft.SetPosition(p + (leader + _playerPos[i] - p) * t);
  }
}

void CrowdManager::UpdateCount(int countToUpdate) {
  VibrationManager::LightHaptic();
  if (!_spermaTemplate) return;
  const engine::Vector3 at = transform().position();
  for (int i = 0; i < countToUpdate; ++i) {
    engine::GameObject* copy = engine::Instantiate(*_spermaTemplate, at, engine::Quaternion{1, 0, 0, 0});
    if (!copy) continue;
    _spematozList.emplace_back(copy);
    copy->transform().SetParent(&transform(), true);
  }
}

void CrowdManager::RemoveFromCrowd(engine::GameObject* spermatoz) {
  if (VibrationManager::I) VibrationManager::MediumHaptic();
  if (_spematozList.size() <= 1 || !spermatoz) return;
  auto it = std::find_if(_spematozList.begin(), _spematozList.end(),
                         [spermatoz](const engine::Ref<engine::GameObject>& f) { return f.get() == spermatoz; });
  if (it == _spematozList.end()) return;
  if (_effectsContainer)
    _effectsContainer->OnPlayPositionEffect.Raise(CrowdMaker::kLostEffect,
                                                  spermatoz->transform().position() + engine::Vector3{0, 3, 0});
  _spematozList.erase(it);
  engine::Object::Destroy(spermatoz);
}

ENGINE_COMPONENT(CrowdManager) {
  Field("radius", &CrowdManager::radius);
  Field("_startCrowdCount", &CrowdManager::_startCrowdCount);
  Field("_spermaTemplate", &CrowdManager::_spermaTemplate);
  Field("_collisionEffect", &CrowdManager::_collisionEffect);
}
