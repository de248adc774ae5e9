#pragma once
// SphereCollider: a sphere of `radius` around `center`; the radius scales with the largest axis of the
// object's scale.
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;

  ColliderShape shape() const override;
};

}  // namespace engine
