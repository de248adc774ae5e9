#pragma once
// TestFinish: ends a path level: the character leaves its path, jumps onto the finish point, turns to
// it, cheers, and the level is won. Scene data calls FinishLevel() (for instance at the path's end).
#include "platform/core/Core.h"
#include "platform/input/SplineFollower.h"
#include "platform/render/Animator.h"

class TestFinish : public engine::Component {
 public:
  static constexpr float kJumpPower = 1.f;
  static constexpr float kJumpSeconds = 1.f;

  // Configuration (scene data).
  engine::Ref<engine::Transform> _finishPoint;

  void Start() override;
  void FinishLevel();

 private:
  engine::Ref<engine::SplineFollower> _follower;
  engine::Ref<engine::Animator> _animator;
};
