#pragma once
// BoxCollider: a box of `size` around `center`, both in the object's frame and scaled with it.
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};

  ColliderShape shape() const override;
};

}  // namespace engine
