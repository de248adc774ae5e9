// BulletWorld, queries: ray casts and overlap tests against the synced world.
#include "platform/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletWorldShared.h"

namespace engine {
using namespace bullet;

// --- queries ---

bool BulletWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                          bool triggers, RaycastHit* hit) {
  const Vector3 dir = Normalized(direction);
  // A unit direction has a dot product of 1 with itself and a zero vector 0, so 0.5 tells them
  // apart. Written as !(x > 0), the distance test turns down NaN as well.
  if (glm::dot(dir, dir) < 0.5f || !(maxDistance > 0.f)) return false;
  Sync();
  // An infinite distance still needs a finite end point. Hit fractions are relative to this
  // clamped length, not to maxDistance: a fraction of 0.25 over 40 units is a distance of 10.
  const float length = std::min(maxDistance, 1e5f);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);

  struct Callback final : btCollisionWorld::RayResultCallback {
    const BulletWorld* world;
    int mask;
    bool triggers;
    Collider* found = nullptr;
    btVector3 normal{0, 0, 0};
    // Children of one compound may differ in layer, so the choice is left to addSingleResult,
    // which knows the collider.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      // Rejections return the fraction unchanged, which leaves the ray at its length, so a
      // filtered collider does not hide what lies behind it.
      if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
      // A compound reports its child's index as the triangle index.
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = world->ColliderAt(r.m_collisionObject, child);
      if (!c) return m_closestHitFraction;
      if (!((static_cast<unsigned>(mask) >> c->gameObject().layer()) & 1u)) return m_closestHitFraction;
      if (c->isTrigger && !triggers) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      found = c;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } cb;
  cb.world = this;
  cb.mask = layerMask;
  cb.triggers = triggers;
  world_->rayTest(from, to, cb);
  if (!cb.found) return false;
  if (hit) {
    Collider& c = *cb.found;
    // Kinematic bodies count here too. A collider without a body leaves rigidbody null and reports
    // its own transform.
    Rigidbody* rb = c.entry_ && c.entry_->body ? c.entry_->body->rigidbody : nullptr;
    hit->collider = &c;
    hit->rigidbody = rb;
    hit->transform = rb ? &rb->transform() : &c.transform();
    hit->distance = cb.m_closestHitFraction * length;
    hit->point = origin + dir * hit->distance;
    hit->normal = Normalized(FromBt(cb.normal));
  }
  return true;
}

std::vector<Collider*> BulletWorld::OverlapSphere(const Vector3& center, float radius, int layerMask, bool triggers) {
  Sync();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

  struct Callback final : btCollisionWorld::ContactResultCallback {
    const BulletWorld* world;
    const btCollisionObject* probe;
    int mask;
    bool triggers;
    // One collider can yield several contact points; the map keeps one entry per key, and its
    // order frees the result from the order in which Bullet visits objects.
    std::map<std::uint64_t, Collider*> found;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      // Bullet can report points that are still apart: a positive distance is a gap, a negative
      // one a penetration.
      if (cp.getDistance() > kTouchDistance) return 0;
      // The probe may come as either side; object and child index must both be taken from the
      // other one.
      const bool probeFirst = w0->getCollisionObject() == probe;
      const btCollisionObject* o = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
      Collider* c = world->ColliderAt(o, probeFirst ? index1 : index0);
      if (!c) return 0;
      if (!((static_cast<unsigned>(mask) >> c->gameObject().layer()) & 1u)) return 0;
      if (c->isTrigger && !triggers) return 0;
      found.emplace(KeyOf(*c), c);
      return 0;
    }
  } cb;
  cb.world = this;
  cb.probe = &probe;
  cb.mask = layerMask;
  cb.triggers = triggers;
  // The test runs without asking Dispatcher::needsCollision, so triggers are reported although the
  // dispatcher refuses them contacts.
  world_->contactTest(&probe, cb);
  std::vector<Collider*> out;
  out.reserve(cb.found.size());
  for (auto& [k, c] : cb.found) out.push_back(c);
  return out;
}

}  // namespace engine
