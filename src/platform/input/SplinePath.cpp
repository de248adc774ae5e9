/*
 * Evaluates a path through local-space points by distance travelled, so that equal steps of
 * percent cover about equal lengths of curve. EnsureTable samples the curve into a table of
 * running lengths; length() reads its last entry, and Evaluate searches it to turn a percent into
 * a segment and a parameter, then builds the world position and axes there.
 */
#include "platform/input/SplinePath.h"

#include <algorithm>

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace engine {
namespace {
constexpr int kSamplesPerSegment = 32;
}

int SplinePath::SegmentCount() const {
  const int n = static_cast<int>(_points.size());
  if (n < 2) return 0;
  // Four points make three segments, or four when closed, the last leading back to the first
  // point.
  return _closed ? n : n - 1;
}

// Needs at least one point. Closed paths wrap, so with four points -1 is point 3; open ones repeat
// the end point, which gives the first and last segments the outer neighbours the curve asks for.
Vector3 SplinePath::Point(int i) const {
  const int n = static_cast<int>(_points.size());
  if (_closed) return _points[static_cast<std::size_t>(((i % n) + n) % n)];
  return _points[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
}

Vector3 SplinePath::Curve(int segment, float t) const {
  const Vector3 p1 = Point(segment), p2 = Point(segment + 1);
  if (_type == SplineType::Linear) return p1 + (p2 - p1) * t;
  const Vector3 p0 = Point(segment - 1), p3 = Point(segment + 2);
  const float t2 = t * t, t3 = t2 * t;
  // Catmull-Rom: the curve passes through p1 at t = 0 and p2 at t = 1, while p0 and p3 only shape
  // the tangents.
  return 0.5f *
         (2.f * p1 + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 + (3.f * p1 - p0 - 3.f * p2 + p3) * t3);
}

void SplinePath::EnsureTable() const {
  // The points are public and can change without notice, so the table is checked against copies of
  // what it was built from.
  if (cacheValid_ && cachedPoints_ == _points && cachedType_ == _type && cachedClosed_ == _closed) return;
  cachedPoints_ = _points;
  cachedType_ = _type;
  cachedClosed_ = _closed;
  cacheValid_ = true;
  cumulative_.clear();
  const int segments = SegmentCount();
  if (segments == 0) return;
  cumulative_.push_back(0.f);
  Vector3 prev = Curve(0, 0.f);
  for (int s = 0; s < segments; ++s) {
    for (int k = 1; k <= kSamplesPerSegment; ++k) {
      const Vector3 p = Curve(s, static_cast<float>(k) / kSamplesPerSegment);
      cumulative_.push_back(cumulative_.back() + glm::length(p - prev));
      prev = p;
    }
  }
}

float SplinePath::length() const {
  EnsureTable();
  if (cumulative_.empty()) return 0.f;
  // The table is in local space; a path under a scaled object is longer or shorter in the world.
  const Vector3 s = transform().lossyScale();
  // One factor for all directions: under an uneven scale the largest axis counts, and the length
  // is an upper estimate.
  return cumulative_.back() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

SplineSample SplinePath::Evaluate(double percent) const {
  EnsureTable();
  SplineSample out;
  out.percent = std::clamp(percent, 0.0, 1.0);
  const Transform& tr = transform();
  if (cumulative_.empty()) {
    out.position = tr.TransformPoint(_points.empty() ? Vector3{0, 0, 0} : _points.front());
    out.forward = tr.forward();
    out.right = tr.right();
    out.up = tr.up();
    return out;
  }
  // Find the sample span holding the wanted distance, then the curve parameter inside it.
  const float target = static_cast<float>(out.percent) * cumulative_.back();
  // Starting at the second entry guarantees that hi - 1 exists, also for a target of 0.
  auto it = std::lower_bound(cumulative_.begin() + 1, cumulative_.end(), target);
  if (it == cumulative_.end()) --it;
  const std::size_t hi = static_cast<std::size_t>(it - cumulative_.begin());
  const std::size_t lo = hi - 1;
  const float span = cumulative_[hi] - cumulative_[lo];
  const float frac = span > 0.f ? (target - cumulative_[lo]) / span : 0.f;
  // Entry 40 with frac 0.5 gives 40.5 / 32 = 1.265625: segment 1, t = 0.265625.
  const float u = (static_cast<float>(lo) + frac) / kSamplesPerSegment;  // in segments
  // At the very end u equals the segment count; the clamp keeps the last segment, with t = 1.
  const int segment = std::min(static_cast<int>(u), SegmentCount() - 1);
  const float t = u - static_cast<float>(segment);

  const Vector3 local = Curve(segment, t);
  constexpr float kStep = 1e-3f;
  // Near the end of a segment the difference is taken backwards, so t never leaves 0..1.
  Vector3 tangent = t + kStep <= 1.f ? Curve(segment, t + kStep) - local : local - Curve(segment, t - kStep);
  out.position = tr.TransformPoint(local);
  Vector3 forward = Normalized(tr.TransformDirection(tangent));
  if (glm::length(forward) < 0.5f) forward = tr.forward();
  out.forward = forward;
  Vector3 right = glm::cross(Vec3::up, forward);  // left-handed, y up: up x forward is right
  // A path going straight up or down has no sideways direction from the cross product, so the
  // object's own right is used.
  if (glm::length(right) < 1e-4f) right = tr.right();
  out.right = Normalized(right);
  out.up = Normalized(glm::cross(forward, out.right));
  return out;
}

ENGINE_ENUM(SplineType) {
  Value("Linear", SplineType::Linear);
  Value("CatmullRom", SplineType::CatmullRom);
}

ENGINE_COMPONENT(SplinePath) {
  Field("_points", &SplinePath::_points);
  Field("_type", &SplinePath::_type);
  Field("_closed", &SplinePath::_closed);
}

}  // namespace engine
