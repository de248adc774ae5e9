#pragma once
// CameraSplineFollow: a camera that rides its own path follower. It only finds the follower; the
// follower's own settings move it.
#include "platform/core/Core.h"

namespace engine {
class SplineFollower;
}

class CameraSplineFollow : public engine::Component {
 public:
  // Configuration.
  float _playerSpeed = 5.f;  // scene data only: the follower's own speed moves the camera

  void Start() override;

 private:
  engine::Ref<engine::SplineFollower> _splineFollower;
};
