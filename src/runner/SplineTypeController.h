#pragma once
// SplineTypeController: the character follows a path at constant speed (a SplineFollower on the same
// object moves it); dragging shifts it sideways from the path, within bounds.
#include "runner/BaseTypeController.h"

namespace engine {
class MultiUpdate;
class SplineFollower;
}  // namespace engine

class SplineTypeController : public BaseTypeController {
 public:
  // Configuration.
  float _minSplineXOffset = 0.f;
  float _maxSplineXOffset = 0.f;
  float _playerSpeed = 5.f;  // the follower's speed along the path

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnDelta(engine::Vector2 delta);

  engine::Ref<engine::MultiUpdate> _leanMultiUpdate;
  engine::Ref<engine::SplineFollower> _splineFollower;
};
