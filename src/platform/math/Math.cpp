/*
 * Implements the engine's vector, colour and rotation helpers on top of glm. Angles are degrees at
 * the interface and radians inside. Euler and EulerAngles share one rotation order, so a change to
 * either must be matched in the other.
 */
#include "platform/math/Math.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
  Vector3 d = target - current;
  float len = glm::length(d);
  // The zero test protects the division below when maxDistance is negative, as the first test then
  // fails even for equal points.
  if (len <= maxDistance || len == 0.f) return target;
  return current + d / len * maxDistance;
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(b - a); }
float Magnitude(const Vector3& v) { return glm::length(v); }

Vector3 Normalized(const Vector3& v) {
  float len = glm::length(v);
  // Vectors too short to give a reliable direction become zero, which LookRotation tests for.
  return len > 1e-5f ? v / len : Vector3{0, 0, 0};
}

Color Lerp(const Color& a, const Color& b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * Mathf::Deg2Rad, Normalized(axis));
}

Quaternion Euler(const Vector3& d) {
  // Applied Z first, then X, then Y: q = qy * qx * qz.
  return AngleAxis(d.y, Vec3::up) * AngleAxis(d.x, Vec3::right) * AngleAxis(d.z, Vec3::forward);
}

static float Wrap360(float a) {
  float r = std::fmod(a, 360.f);
  // fmod keeps the sign of its input: -30 stays -30 and becomes 330 here.
  if (r < 0.f) r += 360.f;
  if (r >= 360.f - 1e-4f) r = 0.f;  // keep 359.99996 from showing instead of 0
  return r;
}

Vector3 EulerAngles(const Quaternion& q) {
  // Inverse of R = Ry * Rx * Rz. With m = R: m[2][1] (row 1, col 2) = -sin(x).
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row].
  float sx = -m[2][1];
  // Rounding can push the value just past 1, where asin gives NaN.
  sx = Mathf::Clamp(sx, -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the whole turn into y.
    y = std::atan2(-m[0][2], m[0][0]);
    // At x = 90 only y - z can be recovered, so Euler angles (90, 30, 10) read back as (90, 20,
    // 0).
    z = 0.f;
  }
  return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = Normalized(forward);
  if (glm::length(f) == 0.f) return Identity();
  Vector3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3::forward, f);  // forward parallel to up
  // Reached when forward lies along Vec3::forward and up is parallel to it or zero.
  if (glm::length(r) < 1e-6f) r = Vec3::right;
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  // The dot product is the cosine of half the angle, hence the doubling: 0.7071 gives 45, so 90
  // degrees.
  return 2.f * std::acos(std::min(d, 1.f)) * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.f) return to;
  // With 90 degrees to go and maxDegrees 30, the fraction is 1/3; the cap at 1 prevents overshoot.
  return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

}  // namespace engine
