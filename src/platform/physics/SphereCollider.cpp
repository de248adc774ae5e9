/*
 * Reports the sphere's shape with the object's scale applied.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/core/Reflection.h"

namespace engine {

ColliderShape SphereCollider::shape() const {
  const Vector3 scale = glm::abs(transform().lossyScale());
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  // The radius ignores the scale's sign but the centre keeps it: scale (1, -3, 2) turns radius 0.5
  // into 1.5 and centre y 1 into -3.
  s.radius = std::fabs(radius) * std::max({scale.x, scale.y, scale.z});
  s.center = center * transform().lossyScale();
  return s;
}

ENGINE_COMPONENT(SphereCollider) {
  Base<Collider>();
  Field("center", &SphereCollider::center);
  Field("radius", &SphereCollider::radius);
}

}  // namespace engine
