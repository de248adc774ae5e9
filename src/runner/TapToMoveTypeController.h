#pragma once
// TapToMoveTypeController: the character walks forward only while the screen is held, ticks the level's
// progress every `_timeToUpdate` seconds of holding, and stops at the finish line.
#include "runner/BaseTypeController.h"

class TapToMoveTypeController : public BaseTypeController {
 public:
  static constexpr float kFinishRadius = 0.5f;
  static constexpr float kProgressPerTick = 0.1f;

  // Configuration.
  float _playerSpeed = 0.f;  // units per second while held
  engine::Ref<engine::Transform> _finishLine;
  float _timeToUpdate = 1.f;  // seconds of holding between two progress ticks

  void Start() override;
  void Update() override;

 private:
  float _currentTime = 0.f;  // holding time since the last tick
};
