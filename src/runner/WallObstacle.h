#pragma once
// WallObstacle: a wall of the money levels; its height shows how many bills it takes (its power).
#include "platform/core/Core.h"

class WallObstacle : public engine::Component {
 public:
  static constexpr float kHeightPerBill = 0.125f;

  // Configuration.
  int _wallPower = 2;

  int WallPower() const { return _wallPower; }

  void Start() override;
};
