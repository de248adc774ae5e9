#include "platform/physics/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/geometric.hpp>

#include "platform/physics/NavMeshSystem.h"

namespace engine {
namespace {

// Rectangles that only touch along an edge still join; points within this much count as inside.
constexpr float kEdge = 1e-4f;
// Path corners sit this far inside their rectangle, so segments between them stay on the ground.
constexpr float kInset = 1e-3f;

bool Inside(const NavMeshArea& a, float x, float z) {
  return x >= a.minX - kEdge && x <= a.maxX + kEdge && z >= a.minZ - kEdge && z <= a.maxZ + kEdge;
}

// The part [t0, t1] of the XZ segment p + t d (t in 0..1) inside the rectangle (slab method).
bool Clip(const NavMeshArea& a, float px, float pz, float dx, float dz, float& t0, float& t1) {
  t0 = 0.f;
  t1 = 1.f;
  auto slab = [&](float p, float d, float lo, float hi) {
    lo -= kEdge;
    hi += kEdge;
    if (std::fabs(d) < 1e-9f) return p >= lo && p <= hi;
    float a0 = (lo - p) / d, a1 = (hi - p) / d;
    if (a0 > a1) std::swap(a0, a1);
    t0 = std::max(t0, a0);
    t1 = std::min(t1, a1);
    return t0 <= t1;
  };
  return slab(px, dx, a.minX, a.maxX) && slab(pz, dz, a.minZ, a.maxZ);
}

// The walking height at (x, z): the rectangle under it whose height is nearest to `nearY`.
float HeightAt(const std::vector<NavMeshArea>& areas, float x, float z, float nearY) {
  float best = nearY, bestGap = std::numeric_limits<float>::infinity();
  for (const NavMeshArea& a : areas) {
    if (!Inside(a, x, z)) continue;
    const float gap = std::fabs(a.y - nearY);
    if (gap < bestGap) {
      bestGap = gap;
      best = a.y;
    }
  }
  return best;
}

}  // namespace

bool NavMesh::SampleOn(const std::vector<NavMeshArea>& areas, const Vector3& source, float maxDistance,
                       NavMeshHit& hit) {
  hit = NavMeshHit{};
  float best = std::numeric_limits<float>::infinity();
  for (const NavMeshArea& a : areas) {
    const Vector3 p{std::clamp(source.x, a.minX, a.maxX), a.y, std::clamp(source.z, a.minZ, a.maxZ)};
    const float d = glm::length(p - source);
    if (d < best && d <= maxDistance) {
      best = d;
      hit.position = p;
      hit.distance = d;
      hit.mask = 1 << a.area;
      hit.hit = true;
    }
  }
  return hit.hit;
}

bool NavMesh::SegmentOn(const std::vector<NavMeshArea>& areas, const Vector3& a, const Vector3& b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  std::vector<std::pair<float, float>> spans;
  for (const NavMeshArea& r : areas) {
    float t0, t1;
    if (Clip(r, a.x, a.z, dx, dz, t0, t1)) spans.emplace_back(t0, t1);
  }
  std::sort(spans.begin(), spans.end());
  float covered = 0.f;
  for (const auto& [t0, t1] : spans) {
    if (t0 > covered + 1e-6f) return false;
    covered = std::max(covered, t1);
    if (covered >= 1.f) return true;
  }
  return covered >= 1.f - 1e-6f;
}

bool NavMesh::PathOn(const std::vector<NavMeshArea>& areas, const Vector3& from, const Vector3& to,
                     std::vector<Vector3>& corners) {
  corners.clear();
  NavMeshHit start, goal;
  const float inf = std::numeric_limits<float>::infinity();
  if (!SampleOn(areas, from, inf, start) || !SampleOn(areas, to, inf, goal)) return false;
  if (SegmentOn(areas, start.position, goal.position)) {
    corners = {start.position, goal.position};
    return true;
  }
  // Shortest paths among rectangles bend only at corners of the rectangles and of their pairwise
  // overlaps (an inner corner of an L is one of the latter): Dijkstra over those corners, with an
  // edge wherever the straight segment stays on the ground.
  std::vector<Vector3> nodes{start.position, goal.position};
  auto addCorners = [&](const NavMeshArea& a) {
    const float cx = (a.minX + a.maxX) * 0.5f, cz = (a.minZ + a.maxZ) * 0.5f;
    const float x0 = std::min(a.minX + kInset, cx), x1 = std::max(a.maxX - kInset, cx);
    const float z0 = std::min(a.minZ + kInset, cz), z1 = std::max(a.maxZ - kInset, cz);
    for (const Vector3& p : {Vector3{x0, a.y, z0}, Vector3{x1, a.y, z0}, Vector3{x0, a.y, z1}, Vector3{x1, a.y, z1}})
      nodes.push_back(p);
  };
  for (std::size_t i = 0; i < areas.size(); ++i) {
    addCorners(areas[i]);
    for (std::size_t j = i + 1; j < areas.size(); ++j) {
      NavMeshArea both = areas[i];
      both.minX = std::max(areas[i].minX, areas[j].minX);
      both.maxX = std::min(areas[i].maxX, areas[j].maxX);
      both.minZ = std::max(areas[i].minZ, areas[j].minZ);
      both.maxZ = std::min(areas[i].maxZ, areas[j].maxZ);
      if (both.minX <= both.maxX + kEdge && both.minZ <= both.maxZ + kEdge) addCorners(both);
    }
  }
  const std::size_t n = nodes.size();
  std::vector<float> dist(n, inf);
  std::vector<std::size_t> prev(n, n);
  std::vector<bool> done(n, false);
  dist[0] = 0.f;
  for (;;) {
    std::size_t u = n;
    for (std::size_t i = 0; i < n; ++i)
      if (!done[i] && dist[i] < inf && (u == n || dist[i] < dist[u])) u = i;
    if (u == n) return false;  // the goal lies on ground not joined to the start
    if (u == 1) break;
    done[u] = true;
    for (std::size_t v = 0; v < n; ++v) {
      if (done[v]) continue;
      const float d = dist[u] + glm::length(nodes[v] - nodes[u]);
      if (d >= dist[v]) continue;
      if (!SegmentOn(areas, nodes[u], nodes[v])) continue;
      dist[v] = d;
      prev[v] = u;
    }
  }
  for (std::size_t i = 1; i != n; i = prev[i]) corners.push_back(nodes[i]);
  std::reverse(corners.begin(), corners.end());
  // Heights follow the ground under each corner.
  for (Vector3& c : corners) c.y = HeightAt(areas, c.x, c.z, c.y);
  return true;
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
  NavMeshSystem* sys = NavMeshSystem::TryGet();
  if (!sys) {
    hit = NavMeshHit{};
    return false;
  }
  return SampleOn(sys->Areas(areaMask), source, maxDistance, hit);
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, std::vector<Vector3>& corners) {
  corners.clear();
  NavMeshSystem* sys = NavMeshSystem::TryGet();
  return sys && PathOn(sys->Areas(areaMask), source, target, corners);
}

}  // namespace engine
