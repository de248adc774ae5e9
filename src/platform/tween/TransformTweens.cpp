/*
 * Builds tweens that drive a transform's position, rotation or scale. The public functions pick
 * world or local space and pass the work to file-local builders, which wrap a driver, register it
 * with TweenManager and make the transform the tween's target. Plain moves and scales use
 * ValueDriver with a getter and a setter; jumps, rotations, shakes and paths have drivers of their
 * own. Such a driver reads the starting pose in Begin, so Begin has to run before Apply, which
 * then writes the pose for a given eased progress. Both return false once the transform is gone.
 */
#include "platform/tween/TransformTweens.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

namespace engine::tween {
namespace {

// World or local pose access, so every driver serves both forms.
struct Pose {
  // Pose does not test this reference itself, so code using a Pose checks t before calling the
  // accessors.
  Ref<Transform> t;
  bool local;
  Vector3 position() const { return local ? t->localPosition() : t->position(); }
  void SetPosition(const Vector3& p) const { local ? t->SetLocalPosition(p) : t->SetPosition(p); }
  Quaternion rotation() const { return local ? t->localRotation() : t->rotation(); }
  void SetRotation(const Quaternion& q) const { local ? t->SetLocalRotation(q) : t->SetRotation(q); }
};

// Hands the driver over to the manager, then sets the target, which is what lets the tween be
// found by its transform.
Tween Make(Transform& t, std::unique_ptr<TweenDriver> driver, float duration, const char* caller) {
  Tween tw(TweenManager::Get().CreateTween(std::move(driver), duration, caller));
  tw.SetTarget(&t);
  return tw;
}

// Position along one axis, leaving the other two free for other tweens.
Tween AxisMove(Transform& t, int axis, float end, float duration, bool local, const char* caller) {
  Pose p{Ref<Transform>(&t), local};
  // The lambdas own copies of the Pose and test its reference on each call, because the transform
  // can go while the tween exists. Without one, the getter reads 0 and the setter does nothing.
  auto get = [p, axis] { return p.t ? p.position()[axis] : 0.f; };
  auto set = [p, axis](float v) {
    if (!p.t) return;
    // The position is read afresh at each step and one component replaced, so an X tween and a Y
    // tween on the same transform combine instead of overwriting each other.
    Vector3 pos = p.position();
    pos[axis] = v;
    p.SetPosition(pos);
  };
  return Make(t, std::make_unique<ValueDriver<float>>(get, set, end), duration, caller);
}

// Writes the whole vector, unlike AxisMove, so a tween of a single axis running at the same time
// would compete with it.
Tween Move(Transform& t, Vector3 end, float duration, bool local, const char* caller) {
  Pose p{Ref<Transform>(&t), local};
  auto get = [p] { return p.t ? p.position() : Vector3{}; };
  auto set = [p](Vector3 v) {
    if (p.t) p.SetPosition(v);
  };
  return Make(t, std::make_unique<ValueDriver<Vector3>>(get, set, end), duration, caller);
}

Tween AxisScale(Transform& t, int axis, float end, float duration, const char* caller) {
  Ref<Transform> r(&t);
  auto get = [r, axis] { return r ? r->localScale()[axis] : 0.f; };
  auto set = [r, axis](float v) {
    if (!r) return;
    // As in AxisMove, the current scale is read back first so that changes to the other two axes
    // survive.
    Vector3 s = r->localScale();
    s[axis] = v;
    r->SetLocalScale(s);
  };
  return Make(t, std::make_unique<ValueDriver<float>>(get, set, end), duration, caller);
}

// Straight to the end, plus numJumps parabolic hops of height `power` riding on the eased progress.
class JumpDriver final : public TweenDriver {
 public:
  JumpDriver(Pose pose, Vector3 end, float power, int jumps) : pose_(pose), end_(end), power_(power), jumps_(jumps) {}
  // Settles both ends of the line from the current position. At x = 2 with an end of 5, the plain
  // form runs 2 to 5, relative 2 to 7, from 5 to 2, and relative with from 7 to 2.
  bool Begin(bool relative, bool from) override {
    if (!pose_.t) return false;
    const Vector3 current = pose_.position();
    if (from) {
      start_ = relative ? current + end_ : end_;
      end_ = current;
    } else {
      start_ = current;
      if (relative) end_ += current;
    }
    return true;
  }
  bool Apply(float e, int increments) override {
    if (!pose_.t) return false;
    // Each increment adds one whole trip: e = 0.5 with increments = 1 gives 1.5, a point half a
    // trip beyond the end. The hops below use e alone, so they repeat unchanged on each trip.
    const float f = e + static_cast<float>(increments);
    Vector3 p = start_ + (end_ - start_) * f;
    // With 2 jumps, e = 0.25 gives u = 0.5, the top of the first hop; e = 0.5 and e = 1 give whole
    // numbers, so the hop is 0 and the object is on the line.
    const float u = e * static_cast<float>(jumps_);
    const float hop = u - std::floor(u);  // 0..1 inside the current hop
    // 4 * hop * (1 - hop) peaks at exactly 1 when hop is 0.5, which makes power_ the height in
    // units along y.
    p.y += power_ * 4.f * hop * (1.f - hop);
    pose_.SetPosition(p);
    return true;
  }

 private:
  Pose pose_;
  Vector3 start_{}, end_;
  float power_;
  int jumps_;
};

Tween Jump(Transform& t, Vector3 end, float power, int jumps, float duration, bool local, const char* caller) {
  // Checked before the tween is made, so a bad count leaves nothing registered.
  if (jumps < 1)
    throw std::invalid_argument(std::string(caller) + ": numJumps must be 1 or more, got " + std::to_string(jumps));
  return Make(t, std::make_unique<JumpDriver>(Pose{Ref<Transform>(&t), local}, end, power, jumps), duration, caller);
}

// Fast: turns by the shortest arc between the two orientations (at most half a turn), extrapolating
// for eases that overshoot. FastBeyond360: each Euler angle runs from its current reading to the given
// value, so -360 on z is a whole turn.
class RotateDriver final : public TweenDriver {
 public:
  RotateDriver(Pose pose, Vector3 endEuler, RotateMode mode) : pose_(pose), endEuler_(endEuler), mode_(mode) {}
  // A quaternion holds no count of whole turns, so this form is fixed to the shortest-arc mode.
  RotateDriver(Pose pose, Quaternion end) : pose_(pose), endQ_(end), mode_(RotateMode::Fast), byQuaternion_(true) {}

  // Reduces the rotation to a start plus a change that Apply can scale: three angle differences
  // for FastBeyond360, or one angle about one axis for Fast.
  bool Begin(bool relative, bool from) override {
    if (!pose_.t) return false;
    const Quaternion current = pose_.rotation();
    if (mode_ == RotateMode::FastBeyond360) {
      const Vector3 now = EulerAngles(current);
      // With z now at 30 and a given value of -360, the plain form changes z by -390, while the
      // relative form ends at -330 and changes it by exactly -360.
      startEuler_ = from ? (relative ? now + endEuler_ : endEuler_) : now;
      Vector3 end = from ? now : (relative ? now + endEuler_ : endEuler_);
      changeEuler_ = end - startEuler_;
      return true;
    }
    Quaternion end = byQuaternion_ ? endQ_ : Euler(endEuler_);
    // Multiplying on the right applies the given turn about the transform's own, already rotated
    // axes.
    if (relative) end = current * end;
    // startQ_ has to be taken before the next line replaces end.
    startQ_ = from ? end : current;
    end = from ? current : end;
    // Shortest arc: the delta quaternion with a non-negative w turns at most 180 degrees.
    Quaternion delta = glm::inverse(startQ_) * end;
    // q and -q are the same orientation, so flipping the sign changes the route and not the
    // result: w = -0.5 would mean 240 degrees, w = 0.5 means 120 the other way.
    if (delta.w < 0) delta = -delta;
    // Rounding can push w just above 1, where acos returns NaN.
    const float w = std::min(1.f, delta.w);
    angle_ = 2.f * std::acos(w) * Mathf::Rad2Deg;
    const float s = std::sqrt(std::max(0.f, 1.f - w * w));
    // s is the sine of half the angle. When it is almost 0 there is no usable axis and the
    // division would blow up; any axis will do, since the angle is then almost 0 too.
    axis_ = s > 1e-6f ? Vector3(delta.x, delta.y, delta.z) / s : Vec3::up;
    return true;
  }
  bool Apply(float e, int increments) override {
    if (!pose_.t) return false;
    // Progress outside 0..1 simply scales the turn: a 90 degree change at f = 1.1 goes to 99
    // degrees about the same axis.
    const float f = e + static_cast<float>(increments);
    if (mode_ == RotateMode::FastBeyond360)
      pose_.SetRotation(Euler(startEuler_ + changeEuler_ * f));
    else
      pose_.SetRotation(startQ_ * AngleAxis(angle_ * f, axis_));
    return true;
  }

 private:
  Pose pose_;
  Vector3 endEuler_{};
  Quaternion endQ_{1, 0, 0, 0};
  RotateMode mode_;
  // Tells Begin whether the end is in endQ_ or in endEuler_.
  bool byQuaternion_ = false;
  Vector3 startEuler_{}, changeEuler_{};
  Quaternion startQ_{1, 0, 0, 0};
  float angle_ = 0.f;
  Vector3 axis_ = Vec3::up;
};

// A piecewise-linear walk through random offsets of the local rotation, ending where it began.
class ShakeDriver final : public TweenDriver {
 public:
  ShakeDriver(Ref<Transform> t, int shakes, Vector3 strength, float randomness, bool fadeOut)
      : t_(t), shakes_(shakes), strength_(strength), randomness_(randomness), fadeOut_(fadeOut) {}
  // The relative and from settings are ignored, because a shake starts and ends at the rotation
  // found here.
  bool Begin(bool, bool) override {
    if (!t_) return false;
    start_ = t_->localRotation();
    // Points: 0, shakes_ random offsets, 0. Each offset turns away from the last by up to `randomness`.
    points_.assign(static_cast<std::size_t>(shakes_) + 2, Vector3{0, 0, 0});
    Vector3 dir = Random::onUnitSphere();
    for (int i = 1; i <= shakes_; ++i) {
      if (i > 1) {
        // Back the other way, turned aside by up to `randomness` degrees.
        const Vector3 side = Normalized(glm::cross(dir, Random::onUnitSphere()));
        // side is perpendicular to dir, so the random angle is exactly the tilt away from straight
        // back: 0 reverses the direction, and 180 would bring back the previous one.
        dir = -dir;
        // A random vector parallel to dir gives a cross product of zero and thus no axis to turn
        // about; the plain reversal is kept then.
        if (Magnitude(side) > 0) dir = Normalized(AngleAxis(Random::Range(0.f, randomness_), side) * dir);
      }
      // With 4 shakes the weights are 1, 0.75, 0.5 and 0.25, and the zero point after them
      // completes the fade.
      const float weight = fadeOut_ ? static_cast<float>(shakes_ - i + 1) / static_cast<float>(shakes_) : 1.f;
      // strength_ scales each component separately, so a 0 there keeps that Euler angle still.
      points_[static_cast<std::size_t>(i)] = dir * strength_ * weight;
    }
    return true;
  }
  bool Apply(float e, int) override {
    if (!t_) return false;
    // There is one segment more than there are shakes. With 3 shakes, e = 0.3 gives x = 1.2:
    // segment 1, a fifth of the way along.
    const float segments = static_cast<float>(points_.size() - 1);
    const float x = Mathf::Clamp01(e) * segments;
    // At e = 1, x equals the segment count; holding i to the last segment gives f = 1 and keeps
    // points_[i + 1] inside the array.
    const auto i = static_cast<std::size_t>(std::min(std::floor(x), segments - 1.f));
    const float f = x - static_cast<float>(i);
    const Vector3 offset = points_[i] + (points_[i + 1] - points_[i]) * f;
    // The offset is applied to the stored start and not to the current rotation, so steps don't
    // accumulate and the zero at the end restores the start.
    t_->SetLocalRotation(start_ * Euler(offset));
    return true;
  }

 private:
  Ref<Transform> t_;
  int shakes_;
  Vector3 strength_;
  float randomness_;
  bool fadeOut_;
  Quaternion start_{1, 0, 0, 0};
  std::vector<Vector3> points_;
};

// Constant speed along the path: progress maps to distance through a table of cumulative lengths.
class PathDriver final : public TweenDriver {
 public:
  PathDriver(Pose pose, std::vector<Vector3> waypoints, PathType type, bool closed)
      : pose_(pose), waypoints_(std::move(waypoints)), type_(type), closed_(closed) {}
  // Lays out the route from the current position and measures it. The from setting is ignored.
  bool Begin(bool relative, bool) override {
    if (!pose_.t) return false;
    const Vector3 start = pose_.position();
    points_.clear();
    points_.push_back(start);
    // Relative waypoints are all offsets from the start, not from the waypoint before them.
    for (const Vector3& w : waypoints_) points_.push_back(relative ? start + w : w);
    if (closed_) points_.push_back(start);
    // Sample each segment (finely for curves) and keep the cumulative length at every sample.
    const int perSegment = type_ == PathType::Linear ? 1 : 16;
    // samples_ and lengths_ run in parallel: lengths_[i] is the distance travelled on reaching
    // samples_[i]. Both begin with the start, which is why k below counts from 1.
    samples_.clear();
    lengths_.clear();
    samples_.push_back(points_[0]);
    lengths_.push_back(0.f);
    for (std::size_t s = 0; s + 1 < points_.size(); ++s)
      for (int k = 1; k <= perSegment; ++k) {
        const Vector3 p = PointOn(s, static_cast<float>(k) / static_cast<float>(perSegment));
        // The length goes in first, while samples_.back() is still the previous sample; in the
        // other order each distance would be 0.
        lengths_.push_back(lengths_.back() + Distance(samples_.back(), p));
        samples_.push_back(p);
      }
    return true;
  }
  bool Apply(float e, int) override {
    if (!pose_.t) return false;
    const float total = lengths_.back();
    // If all points coincide there is no length to divide by, so the transform is just put on the
    // last sample.
    if (samples_.size() < 2 || total <= 0.f) {
      pose_.SetPosition(samples_.back());
      return true;
    }
    // With lengths 0, 2 and 6, e = 0.5 gives d = 3. The search stops at i = 2, where f = (3 - 2) /
    // 4 = 0.25 of that span.
    const float d = Mathf::Clamp01(e) * total;
    std::size_t i = 1;
    while (i + 1 < lengths_.size() && lengths_[i] < d) ++i;
    const float span = lengths_[i] - lengths_[i - 1];
    // Two equal samples make a span of 0; taking f = 1 avoids the division and lands on the later
    // one.
    const float f = span > 0.f ? (d - lengths_[i - 1]) / span : 1.f;
    pose_.SetPosition(samples_[i - 1] + (samples_[i] - samples_[i - 1]) * f);
    return true;
  }

 private:
  // Point at fraction f of the segment between points_[segment] and the next, which has to exist.
  // The curve gives p1 at f = 0 and p2 at f = 1, so it passes through each waypoint.
  Vector3 PointOn(std::size_t segment, float f) const {
    const Vector3& p1 = points_[segment];
    const Vector3& p2 = points_[segment + 1];
    if (type_ == PathType::Linear) return p1 + (p2 - p1) * f;
    // Catmull-Rom through p1 and p2; the ends mirror their neighbour.
    const Vector3 p0 = segment > 0 ? points_[segment - 1] : p1 + (p1 - p2);
    const Vector3 p3 = segment + 2 < points_.size() ? points_[segment + 2] : p2 + (p2 - p1);
    const float f2 = f * f, f3 = f2 * f;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * f + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * f2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * f3);
  }

  Pose pose_;
  std::vector<Vector3> waypoints_;
  PathType type_;
  bool closed_;
  std::vector<Vector3> points_, samples_;
  std::vector<float> lengths_;
};

Tween Path(Transform& t, std::vector<Vector3> waypoints, float duration, PathType type, bool closed, bool local,
           const char* caller) {
  if (waypoints.empty()) throw std::invalid_argument(std::string(caller) + ": the path has no waypoints");
  Tween tw = Make(t, std::make_unique<PathDriver>(Pose{Ref<Transform>(&t), local}, std::move(waypoints), type, closed),
                  duration, caller);
  // The driver's speed is constant only if progress itself is linear; another ease set later
  // changes the speed along the path, not its shape.
  tw.SetEase(Ease::Linear);
  return tw;
}

}  // namespace

Tween DOMove(Transform& t, Vector3 endValue, float duration) {
  return Move(t, endValue, duration, false, "tween::DOMove");
}
// The axis argument indexes the vector: 0 is x, 1 is y and 2 is z, here and in the scale forms
// below.
Tween DOMoveX(Transform& t, float v, float d) { return AxisMove(t, 0, v, d, false, "tween::DOMoveX"); }
Tween DOMoveY(Transform& t, float v, float d) { return AxisMove(t, 1, v, d, false, "tween::DOMoveY"); }
Tween DOMoveZ(Transform& t, float v, float d) { return AxisMove(t, 2, v, d, false, "tween::DOMoveZ"); }
Tween DOLocalMove(Transform& t, Vector3 endValue, float duration) {
  return Move(t, endValue, duration, true, "tween::DOLocalMove");
}
Tween DOLocalMoveX(Transform& t, float v, float d) { return AxisMove(t, 0, v, d, true, "tween::DOLocalMoveX"); }
Tween DOLocalMoveY(Transform& t, float v, float d) { return AxisMove(t, 1, v, d, true, "tween::DOLocalMoveY"); }
Tween DOLocalMoveZ(Transform& t, float v, float d) { return AxisMove(t, 2, v, d, true, "tween::DOLocalMoveZ"); }

Tween DOJump(Transform& t, Vector3 endValue, float jumpPower, int numJumps, float duration) {
  return Jump(t, endValue, jumpPower, numJumps, duration, false, "tween::DOJump");
}
Tween DOLocalJump(Transform& t, Vector3 endValue, float jumpPower, int numJumps, float duration) {
  return Jump(t, endValue, jumpPower, numJumps, duration, true, "tween::DOLocalJump");
}

Tween DORotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode) {
  return Make(t, std::make_unique<RotateDriver>(Pose{Ref<Transform>(&t), false}, endEuler, mode), duration,
              "tween::DORotate");
}
Tween DOLocalRotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode) {
  return Make(t, std::make_unique<RotateDriver>(Pose{Ref<Transform>(&t), true}, endEuler, mode), duration,
              "tween::DOLocalRotate");
}
Tween DORotateQuaternion(Transform& t, Quaternion endValue, float duration) {
  return Make(t, std::make_unique<RotateDriver>(Pose{Ref<Transform>(&t), false}, endValue), duration,
              "tween::DORotateQuaternion");
}
Tween DOLocalRotateQuaternion(Transform& t, Quaternion endValue, float duration) {
  return Make(t, std::make_unique<RotateDriver>(Pose{Ref<Transform>(&t), true}, endValue), duration,
              "tween::DOLocalRotateQuaternion");
}

Tween DOScale(Transform& t, Vector3 endValue, float duration) {
  Ref<Transform> r(&t);
  auto get = [r] { return r ? r->localScale() : Vector3{}; };
  auto set = [r](Vector3 v) {
    if (r) r->SetLocalScale(v);
  };
  return Make(t, std::make_unique<ValueDriver<Vector3>>(get, set, endValue), duration, "tween::DOScale");
}
Tween DOScale(Transform& t, float endValue, float duration) {
  return DOScale(t, Vector3{endValue, endValue, endValue}, duration);
}
Tween DOScaleX(Transform& t, float v, float d) { return AxisScale(t, 0, v, d, "tween::DOScaleX"); }
Tween DOScaleY(Transform& t, float v, float d) { return AxisScale(t, 1, v, d, "tween::DOScaleY"); }
Tween DOScaleZ(Transform& t, float v, float d) { return AxisScale(t, 2, v, d, "tween::DOScaleZ"); }

Tween DOShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  if (vibrato < 1)
    throw std::invalid_argument("tween::DOShakeRotation: vibrato must be 1 or more, got " + std::to_string(vibrato));
  // Written as a negated range test because comparisons with NaN are false, so NaN is refused too.
  if (!(randomness >= 0.f && randomness <= 180.f))
    throw std::invalid_argument("tween::DOShakeRotation: randomness must be within 0..180, got " +
                                std::to_string(randomness));
  // vibrato is a rate, so 10 over 0.5 seconds gives 5 shakes. Very short tweens would round to
  // none, as 10 * 0.02 = 0.2 does; at least one is kept so the fade weights never divide by 0.
  const int shakes = std::max(1, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
  Tween tw = Make(t, std::make_unique<ShakeDriver>(Ref<Transform>(&t), shakes, strength, randomness, fadeOut), duration,
                  "tween::DOShakeRotation");
  tw.SetEase(Ease::Linear);
  return tw;
}
Tween DOShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return DOShakeRotation(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

Tween DOPath(Transform& t, std::vector<Vector3> waypoints, float duration, PathType type, bool closePath) {
  return Path(t, std::move(waypoints), duration, type, closePath, false, "tween::DOPath");
}
Tween DOLocalPath(Transform& t, std::vector<Vector3> waypoints, float duration, PathType type, bool closePath) {
  return Path(t, std::move(waypoints), duration, type, closePath, true, "tween::DOLocalPath");
}

}  // namespace engine::tween
