/*
 * Works out the capsule's size in world units from its fields and the transform's scale, and
 * registers those fields for reflection.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/core/Reflection.h"

namespace engine {

ColliderShape CapsuleCollider::shape() const {
  const Vector3 scale = glm::abs(transform().lossyScale());
  const int axis = Mathf::Clamp(direction, 0, 2);
  // For axis 1 these are z and x; the larger one wins.
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.direction = axis;
  s.radius = std::fabs(radius) * across;
  s.height = std::max(std::fabs(height) * scale[axis], s.radius * 2.f);
  // Unlike the sizes, the offset keeps the scale's sign, so mirroring flips it.
  s.center = center * transform().lossyScale();
  return s;
}

ENGINE_COMPONENT(CapsuleCollider) {
  Base<Collider>();
  Field("center", &CapsuleCollider::center);
  Field("radius", &CapsuleCollider::radius);
  Field("height", &CapsuleCollider::height);
  Field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
