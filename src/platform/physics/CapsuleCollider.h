#pragma once
// CapsuleCollider: a capsule of total `height` (caps included) along axis `direction` (0 x, 1 y, 2 z of
// the object), `radius` wide, around `center`. The height scales with that axis, the radius with the
// larger of the two others; a height below twice the radius makes a sphere.
#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2.f;
  int direction = 1;

  ColliderShape shape() const override;
};

}  // namespace engine
