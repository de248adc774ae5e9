#pragma once
// StackCollector: on the character of a ball level. Balls that join (PickEventHandler.onAddToStack) line
// up in front of it, one every _zOffset, rolling; each ball swings sideways after the one before it.
#include <vector>

#include "platform/core/Core.h"

class StackCollector : public engine::Component {
 public:
  // Configuration.
  float _updateSpeed = 5.f;  // sideways follow rate of each ball after the one before it
  float _zOffset = 0.5f;
  float _yOffset = 0.15f;           // a world height, not relative to the character
  float _ballRotationSpeed = 10.f;  // degrees per second

  int StackCount() const { return static_cast<int>(_stackCollectables.size()); }
  const std::vector<engine::Ref<engine::Transform>>& Balls() const { return _stackCollectables; }

  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnAddToStack(engine::Transform* collectable);
  void OnRemoveFromStack(engine::Transform* collectable);

  std::vector<engine::Ref<engine::Transform>> _stackCollectables;
};
