#pragma once
// Collider: the base of the shapes the physics world simulates. A collider without a Rigidbody in its
// object or a parent is static and follows its transform; with one it moves with that body.
// Colliders join the world when they become enabled in an active object and leave it at once when
// disabled, deactivated or destroyed (no contact callback reaches them afterwards).
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

class Rigidbody;
struct ColliderEntry;

// An axis-aligned box in world space.
struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};  // half the size
  Vector3 size() const { return extents * 2.f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  bool Contains(const Vector3& p) const;
  bool Intersects(const Bounds& other) const;
};

// The world-space description of a collider's shape, with the transform's scale already applied.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vector3 halfExtents{0, 0, 0};  // box
  float radius = 0.f;            // sphere and capsule
  float height = 0.f;            // capsule: total height, caps included
  int direction = 1;             // capsule axis: 0 x, 1 y, 2 z (in the object's frame)
  Vector3 center{0, 0, 0};       // offset in the object's frame, scaled
  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other);
  ~Collider() override;

  // Configuration. A trigger reports overlaps and pushes nothing.
  bool isTrigger = false;

  // The body this collider moves with: the first enabled Rigidbody on its object or a parent; null if none.
  Rigidbody* attachedRigidbody() const;
  // The world-space box around the shape.
  Bounds bounds() const;
  // The shape in world units (scale applied), in the frame of the object.
  virtual ColliderShape shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class BulletWorld;
  ColliderEntry* entry_ = nullptr;  // set while the collider is part of the world
};

}  // namespace engine
