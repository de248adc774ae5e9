/*
 * Forwards the static calls to the Bullet world of the running engine and stores nothing itself.
 * Each query first turns its trigger option into a plain yes or no, and the overloads taking a Ray
 * unpack it and go through those taking an origin and a direction. Because the world is made on
 * first use, even reading a setting here can create it.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {
BulletWorld& World() { return PhysicsWorld::Get().bullet(); }

// UseGlobal is looked up at each query, so a changed setting counts from the next one. Ignore is
// the case left over and gives false.
bool HitTriggers(QueryTriggerInteraction q) {
  if (q == QueryTriggerInteraction::UseGlobal) return Physics::queriesHitTriggers();
  return q == QueryTriggerInteraction::Collide;
}
}  // namespace

Vector3 Physics::gravity() { return World().gravity(); }
void Physics::SetGravity(const Vector3& g) { World().SetGravity(g); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { World().IgnoreLayerCollision(a, b, ignore); }
// The world answers whether the layers do collide, hence the negation.
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !World().LayersCollide(a, b); }

bool Physics::queriesHitTriggers() { return World().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { World().queriesHitTriggers = value; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  return World().Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers), &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  // With no hit to fill in, the caller gets only the yes or no.
  return World().Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers), nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  return World().OverlapSphere(center, radius, layerMask, HitTriggers(triggers));
}

void Physics::SyncTransforms() { World().Sync(); }

}  // namespace engine
