#pragma once
// UmbrellaLevel::SpawnManager: sends the level's things one at a time, in their order, each on request
// (the umbrella asks for the next when one is caught or arrives), and keeps the balance of arrivals:
// +0.2 per right thing, -0.2 per wrong one. Five more right than wrong arrivals win the level, five
// more wrong ones lose it; asking for a thing after the last one ends the level as won.
#include <vector>

#include "common/PickEventHandler.h"
#include "platform/core/Core.h"

namespace UmbrellaLevel {

class ObjectToSpawn;

class SpawnManager : public engine::Component {
 public:
  static constexpr float kSpawnHeight = 2.5f;
  static constexpr float kSpawnHalfWidth = 0.5f;
  static constexpr float kArrivalWeight = 0.2f;
  static constexpr float kEndBalance = 0.9f;

  // Configuration.
  std::vector<engine::Ref<ObjectToSpawn>> _objectToSpawns;  // templates, sent in this order
  float _delayBeforeStart = 1.f;

  float SliderValue() const { return _sliderValue; }
  int CurrentIndex() const { return _currentIndex; }

  // Sends the next thing, or ends the level when none is left.
  void SpawnObject();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnPickObject(::ObjectType type, float value);
  void OnLevelEnded();

  float _sliderValue = 0.f;
  int _currentIndex = 0;
  bool _ended = false;
};

}  // namespace UmbrellaLevel
