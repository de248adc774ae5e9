#pragma once
// NavMesh: queries on the walkable rectangles of the enabled NavMeshSurface components.
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/NavMeshSurface.h"

namespace engine {

struct NavMeshHit {
  Vector3 position{0, 0, 0};
  Vector3 normal{0, 1, 0};
  float distance = 0.f;
  int mask = 0;  // the area bit of the rectangle found
  bool hit = false;
};

class NavMesh {
 public:
  static constexpr int AllAreas = -1;

  // The nearest walkable point within maxDistance of `source`.
  static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);
  // A walkable path from the nearest walkable point to `source` to the nearest one to `target`:
  // its corners, first and last included. False (and no corners) without walkable ground.
  static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, std::vector<Vector3>& corners);

  // The same on a given set of rectangles (what the two above use).
  static bool SampleOn(const std::vector<NavMeshArea>& areas, const Vector3& source, float maxDistance,
                       NavMeshHit& hit);
  static bool PathOn(const std::vector<NavMeshArea>& areas, const Vector3& from, const Vector3& to,
                     std::vector<Vector3>& corners);
  // Whether the straight XZ segment from a to b stays on the rectangles.
  static bool SegmentOn(const std::vector<NavMeshArea>& areas, const Vector3& a, const Vector3& b);
};

}  // namespace engine
