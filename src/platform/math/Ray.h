#pragma once
// Ray: an origin and a unit direction, as the camera's screen-to-ray and the physics ray casts use it.
#include <glm/geometric.hpp>

#include "platform/math/Math.h"

namespace engine {

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};

  Ray() = default;
  // The direction is normalised, as the engine's Ray does; a zero direction stays zero.
  Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Normalized(d)) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
