/*
 * Converts the configured box into the scaled shape description used for physics.
 */
#include "platform/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "platform/core/Reflection.h"

namespace engine {

ColliderShape BoxCollider::shape() const {
  const Vector3 scale = glm::abs(transform().lossyScale());
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.halfExtents = glm::abs(size) * scale * 0.5f;
  // Uses the signed scale, so mirroring moves the centre across while the extents stay positive.
  s.center = center * transform().lossyScale();
  return s;
}

ENGINE_COMPONENT(BoxCollider) {
  Base<Collider>();
  Field("center", &BoxCollider::center);
  Field("size", &BoxCollider::size);
}

}  // namespace engine
