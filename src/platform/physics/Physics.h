#pragma once
// Physics: the world's settings (gravity, layer collision matrix, whether queries hit triggers) and its
// queries. Settings belong to the running engine and start at the engine's defaults with each engine.
#include <limits>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/math/Ray.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the collider's body, if any
  Ref<Transform> transform;  // the body's transform, or the collider's when it has no body
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0.f;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int AllLayers = ~0;
  // The engine's default for queries: every layer but "Ignore Raycast" (layer 2).
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static Vector3 gravity();  // (0, -9.81, 0) by default
  static void SetGravity(const Vector3& g);

  // Objects on layers a and b stop touching (and reporting) each other when ignored.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // Whether queries hit trigger colliders when asked with UseGlobal (on by default).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool value);

  // The nearest hit along the ray within maxDistance on the layers of layerMask.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // The colliders that touch or lie inside the sphere, ordered by instance id. The pointers are for
  // use inside the caller's frame only.
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Pushes moved transforms into the world now (queries do this by themselves).
  static void SyncTransforms();
};

}  // namespace engine
