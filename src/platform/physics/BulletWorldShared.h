#pragma once
// What the parts of BulletWorld (placement, contacts, queries) share: conversions to and from Bullet,
// poses, and the tags on collision objects. Private to this folder, as Bullet is.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletWorld.h"

namespace engine::bullet {

// What a collision object's user index says it is.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

inline bool IsTrigger(const btCollisionObject* o) {
  return o->getUserIndex() == kColliderObject && static_cast<const ColliderEntry*>(o->getUserPointer())->trigger;
}

// Contacts closer than this count as touching (the engine's default contact offset).
constexpr float kTouchDistance = 0.01f;
// Below this a body may fall asleep; Bullet's own defaults would stop slow walkers.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }

inline std::uint64_t KeyOf(const Object& o) {
  return (static_cast<std::uint64_t>(o.GetInstanceID()) << 32) | o.generation();
}

// The world pose of a collider's shape: its object's pose moved by the scaled centre.
inline Pose ColliderPose(const Collider& c, const ColliderShape& s) {
  const Transform& t = c.transform();
  const Quaternion r = t.rotation();
  return {t.position() + r * s.center, r};
}

inline Pose TransformPose(const Transform& t) { return {t.position(), t.rotation()}; }

inline bool Near(const Pose& a, const Pose& b) {
  constexpr float eps = 1e-5f;
  const Vector3 dp = a.position - b.position;
  if (std::fabs(dp.x) > eps || std::fabs(dp.y) > eps || std::fabs(dp.z) > eps) return false;
  return std::fabs(glm::dot(a.rotation, b.rotation)) > 1.f - 1e-7f;
}

// The engine's drag (v *= 1 / (1 + drag dt) each step) as Bullet's damping (v *= (1 - d)^dt).
inline btScalar DampingFor(float drag, float dt) {
  if (drag <= 0.f || dt <= 0.f) return 0;
  const double keep = std::pow(1.0 + drag * dt, -1.0 / dt);
  return static_cast<btScalar>(std::clamp(1.0 - keep, 0.0, 1.0));
}

inline bool Dying(const GameObject& g) {
  for (const GameObject* p = &g; p; p = p->parentObject())
    if (p->destroyPending()) return true;
  return false;
}

}  // namespace engine::bullet
