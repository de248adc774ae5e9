/*
 * Keeps a position along a path as a fraction of its length, advances it each frame and places the
 * object there. Update and the setters that change the path, offset or percent all end in Apply,
 * which samples the path, stores the sample and writes the transform. Without a path Apply does
 * nothing, and the last sample stays.
 */
#include "platform/input/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {

SplinePath* SplineFollower::spline() const { return _spline ? _spline.get() : GetComponent<SplinePath>(); }

void SplineFollower::SetSpline(Ref<SplinePath> s) {
  _spline = s;
  Apply();
}

void SplineFollower::Awake() { percent_ = std::clamp(_startPercent, 0.0, 1.0); }

void SplineFollower::Start() { Apply(); }

void SplineFollower::SetOffset(Vector2 o) {
  _offset = o;
  Apply();
}

void SplineFollower::SetPercent(double p) {
  percent_ = std::clamp(p, 0.0, 1.0);
  Apply();
}

bool SplineFollower::isAtEnd() const { return _followSpeed >= 0 ? percent_ >= 1.0 : percent_ <= 0.0; }

void SplineFollower::Update() {
  SplinePath* path = spline();
  if (!_follow || !path) return;
  const float len = path->length();
  // With no movement to add, the object is still placed again, so it follows a path that itself
  // moves.
  if (len <= 0.f || _followSpeed == 0.f) {
    Apply();
    return;
  }
  // Distance becomes a fraction of the length: speed 5 for 0.02 s on a path of 10 adds 0.01.
  double p = percent_ + direction_ * static_cast<double>(_followSpeed) * Time::deltaTime() / len;
  switch (_wrapMode) {
    case SplineWrapMode::Default: p = std::clamp(p, 0.0, 1.0); break;
    // Works both ways: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    case SplineWrapMode::Loop: p -= std::floor(p); break;
    case SplineWrapMode::PingPong:
      // Reflect at either end and keep going the other way.
      while (p > 1.0 || p < 0.0) {
        // 1.2 becomes 0.8 and -0.2 becomes 0.2; a step longer than the path is reflected
        // repeatedly, flipping the direction each time.
        p = p > 1.0 ? 2.0 - p : -p;
        direction_ = -direction_;
      }
      break;
  }
  percent_ = p;
  Apply();
}

void SplineFollower::Apply() {
  SplinePath* path = spline();
  if (!path) return;
  result_ = path->Evaluate(percent_);
  Transform& t = transform();
  t.SetPosition(result_.position + result_.right * _offset.x + result_.up * _offset.y);
  if (_applyRotation) {
    // Face the way the follower moves.
    const bool backwards = (_followSpeed < 0) != (direction_ < 0);
    t.SetRotation(LookRotation(backwards ? -result_.forward : result_.forward, result_.up));
  }
}

ENGINE_ENUM(SplineWrapMode) {
  Value("Default", SplineWrapMode::Default);
  Value("Loop", SplineWrapMode::Loop);
  Value("PingPong", SplineWrapMode::PingPong);
}

ENGINE_COMPONENT(SplineFollower) {
  Field("_spline", &SplineFollower::_spline);
  Field("_followSpeed", &SplineFollower::_followSpeed);
  Field("_follow", &SplineFollower::_follow);
  Field("_offset", &SplineFollower::_offset);
  Field("_startPercent", &SplineFollower::_startPercent);
  Field("_wrapMode", &SplineFollower::_wrapMode);
  Field("_applyRotation", &SplineFollower::_applyRotation);
}

}  // namespace engine
