/*
 * Turns the scene's rectangles into world-space bounds and keeps the surface registered with the
 * navigation subsystem while it is enabled.
 */
#include "platform/physics/NavMeshSurface.h"

#include <cmath>

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/NavMeshSystem.h"

namespace engine {

std::vector<NavMeshArea> NavMeshSurface::WorldAreas() const {
  const Vector3 origin = transform().position();
  std::vector<NavMeshArea> out;
  out.reserve(rectangles.size());
  for (const NavMeshRect& r : rectangles) {
    const Vector3 c = origin + r.center;
    // Half the extent goes to each side, and fabs keeps min from passing max when a size is
    // negative: centre x 3 with size x -4 gives hx 2 and bounds 1 to 5.
    const float hx = std::fabs(r.size.x) * 0.5f, hz = std::fabs(r.size.y) * 0.5f;
    out.push_back({c.x - hx, c.z - hz, c.x + hx, c.z + hz, c.y, r.area});
  }
  return out;
}

void NavMeshSurface::OnEnable() { NavMeshSystem::Get().Add(*this); }

void NavMeshSurface::OnDisable() {
  if (NavMeshSystem* s = NavMeshSystem::TryGet()) s->Remove(*this);
}

ENGINE_RECORD(NavMeshRect) {
  Field("center", &NavMeshRect::center);
  Field("size", &NavMeshRect::size);
  Field("area", &NavMeshRect::area);
}

ENGINE_COMPONENT(NavMeshSurface) { Field("rectangles", &NavMeshSurface::rectangles); }

}  // namespace engine
