/*
 * Steps through _objectToSpawns with _currentIndex, one entry per SpawnObject call; the first call
 * comes from the start delay, later ones from onCreateObject. Arrivals move _sliderValue, catches
 * do not. The level can end through a used-up list or a balance past the bound, and _ended lets
 * just the first of these raise its event.
 */
#include "levels/wedding/umbrella/SpawnManager.h"

#include <cmath>
#include <string>

#include "common/GameEventHandler.h"
#include "levels/wedding/umbrella/CreatorEventHandler.h"
#include "levels/wedding/umbrella/ObjectToSpawn.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"

namespace tw = engine::tween;

namespace UmbrellaLevel {

void SpawnManager::Start() {
  engine::Ref<SpawnManager> self(this);
  // The manager may be destroyed before the delay is over, hence the Ref and its test.
  tw::DelayedCall(_delayBeforeStart, [self] {
    if (self) self->SpawnObject();
  }).SetTarget(this);
}

void SpawnManager::OnEnable() {
  CreatorEventHandler::onCreateObject.Subscribe(this, &SpawnManager::SpawnObject);
  PickEventHandler::onPickObject.Subscribe(this, &SpawnManager::OnPickObject);
  GameEventHandler::onLevelFinished.Subscribe(this, &SpawnManager::OnLevelEnded);
  GameEventHandler::onLevelFailed.Subscribe(this, &SpawnManager::OnLevelEnded);
}

void SpawnManager::OnDisable() {
  CreatorEventHandler::onCreateObject.Unsubscribe(this, &SpawnManager::SpawnObject);
  PickEventHandler::onPickObject.Unsubscribe(this, &SpawnManager::OnPickObject);
  GameEventHandler::onLevelFinished.Unsubscribe(this, &SpawnManager::OnLevelEnded);
  GameEventHandler::onLevelFailed.Unsubscribe(this, &SpawnManager::OnLevelEnded);
}

void SpawnManager::SpawnObject() {
  if (_ended) return;
  // With three entries, the first three calls use indexes 0 to 2 and the fourth finds 3 and ends
  // the level, so the last thing is caught or arrives first.
  if (_currentIndex >= static_cast<int>(_objectToSpawns.size())) {
    _ended = true;
    GameEventHandler::RaiseOnLevelFinish();
    return;
  }
  const engine::Ref<ObjectToSpawn>& source = _objectToSpawns[static_cast<std::size_t>(_currentIndex)];
  ++_currentIndex;
  if (!source) return;
  const engine::Vector3 at{engine::Random::Range(-kSpawnHalfWidth, kSpawnHalfWidth), kSpawnHeight, 0.f};
  engine::Instantiate(*source, at, source->transform().rotation());
}

void SpawnManager::OnPickObject(::ObjectType type, float) {
  if (_ended) return;
  _sliderValue += type == ::ObjectType::Right ? kArrivalWeight : -kArrivalWeight;
  engine::Debug::Log(std::to_string(_sliderValue));
  // The bound lies between four and five net arrivals: 4 x 0.2 = 0.8 goes on, 5 x 0.2 = 1.0 ends.
  // Staying clear of 1.0 itself keeps rounding in the repeated float additions from mattering.
  if (std::fabs(_sliderValue) <= kEndBalance) return;
  _ended = true;  // the level ends once, even when the last thing's arrival also asked for one more
  // Letting five more wrong things through than right ones is a loss, not a win.
  if (_sliderValue > 0.f)
    GameEventHandler::RaiseOnLevelFinish();
  else
    GameEventHandler::RaiseOnLevelFailed();
}

void SpawnManager::OnLevelEnded() {
  // Covers requests that still come in before the component is gone; Destroy(this) removes the
  // component, not its game object.
  _ended = true;
  engine::Object::Destroy(this);
}

}  // namespace UmbrellaLevel

ENGINE_COMPONENT(UmbrellaLevel::SpawnManager) {
  Field("_objectToSpawns", &UmbrellaLevel::SpawnManager::_objectToSpawns);
  Field("_delayBeforeStart", &UmbrellaLevel::SpawnManager::_delayBeforeStart);
}
