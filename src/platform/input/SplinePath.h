#pragma once
// SplinePath: a path through points, for SplineFollower. The points are in the path object's local
// space. Catmull-Rom (the default) passes smoothly through every point; Linear joins them with straight
// segments. A closed path runs from the last point back to the first.
//
// Positions along the path are given as a percent 0..1 of its length (not of its segments), so a
// follower moving at a constant percent rate moves at a constant speed.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

enum class SplineType { Linear, CatmullRom };

// A point of the path, in world space.
struct SplineSample {
  double percent = 0.0;
  Vector3 position{0, 0, 0};
  Vector3 forward{0, 0, 1};  // unit tangent, in the direction of increasing percent
  Vector3 up{0, 1, 0};
  Vector3 right{1, 0, 0};
};

class SplinePath : public Component {
 public:
  // Configuration (scene data).
  std::vector<Vector3> _points;
  SplineType _type = SplineType::CatmullRom;
  bool _closed = false;

  void SetPoints(std::vector<Vector3> points) { _points = std::move(points); }
  // World length of the path.
  float length() const;
  SplineSample Evaluate(double percent) const;

 private:
  int SegmentCount() const;
  Vector3 Point(int i) const;                 // wraps when closed, clamps when open
  Vector3 Curve(int segment, float t) const;  // local space
  void EnsureTable() const;
  // Arc-length table in local space, rebuilt when the points or settings change.
  mutable std::vector<float> cumulative_;  // length at each sample, samples evenly spaced in t
  mutable std::vector<Vector3> cachedPoints_;
  mutable SplineType cachedType_ = SplineType::CatmullRom;
  mutable bool cachedClosed_ = false;
  mutable bool cacheValid_ = false;
};

}  // namespace engine
