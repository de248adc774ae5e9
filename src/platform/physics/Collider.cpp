/*
 * Links a collider to the physics world and works out its world-space box. Enabling adds the
 * collider to the world; disabling or destroying it takes it out again. The box is computed afresh
 * on each call from shape(), whose sizes are already scaled, and the transform's position and
 * rotation.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

// Points exactly on a face count as inside; Intersects likewise accepts boxes that only touch.
bool Bounds::Contains(const Vector3& p) const {
  const Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

// The runtime link to the world is not configuration: a copy starts outside the world.
Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

// The derived part is already gone here, so the removal must not call shape().
Collider::~Collider() {
  if (entry_)
    if (PhysicsWorld* w = PhysicsWorld::TryGet()) w->Remove(*this);
}

// Walks upwards from the collider's own object; a disabled body is passed over and the search goes
// on to the parent.
Rigidbody* Collider::attachedRigidbody() const {
  for (const GameObject* g = &gameObject(); g; g = g->parentObject())
    if (Rigidbody* rb = g->GetComponent<Rigidbody>(); rb && rb->enabled()) return rb;
  return nullptr;
}

Bounds Collider::bounds() const {
  const ColliderShape s = shape();
  const Transform& t = transform();
  const Quaternion rot = t.rotation();
  Bounds b;
  b.center = t.position() + rot * s.center;
  const glm::mat3 m = glm::mat3_cast(rot);
  // The extents of a rotated box: the absolute rotation matrix applied to the half extents.
  auto rotatedExtents = [&](const Vector3& h) {
    Vector3 e{0, 0, 0};
    // glm matrices are indexed column first, hence m[col][row].
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) e[row] += std::fabs(m[col][row]) * h[col];
    return e;
  };
  switch (s.kind) {
    case ColliderShape::Kind::Box: b.extents = rotatedExtents(s.halfExtents); break;
    case ColliderShape::Kind::Sphere: b.extents = Vector3{s.radius, s.radius, s.radius}; break;
    case ColliderShape::Kind::Capsule: {
      Vector3 axis{0, 0, 0};
      // Half the segment between the cap centres: height 2 and radius 0.5 give 0.5, so an upright
      // capsule extends 1 along its axis. The clamp to 0 leaves a sphere when the height is below
      // twice the radius.
      axis[s.direction] = std::max(0.f, s.height * 0.5f - s.radius);
      b.extents = rotatedExtents(axis) + Vector3{s.radius, s.radius, s.radius};
      break;
    }
  }
  return b;
}

void Collider::OnEnable() { PhysicsWorld::Get().Add(*this); }

void Collider::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::TryGet()) w->Remove(*this);
}

}  // namespace engine

namespace engine {
ENGINE_COMPONENT(Collider) { Field("isTrigger", &Collider::isTrigger); }
}  // namespace engine
