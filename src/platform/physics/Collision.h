#pragma once
// Collision: what OnCollisionEnter/Stay/Exit receive, seen from the receiving side.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};  // points from the other collider towards this one
  float separation = 0.f;   // negative while the shapes overlap
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

struct Collision {
  Ref<Collider> collider;              // the other collider
  Ref<Rigidbody> rigidbody;            // the other collider's body, if it has one
  Ref<GameObject> gameObject;          // the other body's object, or the other collider's when it has no body
  Ref<Transform> transform;            // the transform of that object
  std::vector<ContactPoint> contacts;  // empty on exit
  Vector3 relativeVelocity{0, 0, 0};   // the other side's velocity minus this side's

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

}  // namespace engine
