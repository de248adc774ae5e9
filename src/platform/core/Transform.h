#pragma once
// Transform: position, rotation and scale of a game object relative to its parent, and the hierarchy.
//
// The world pose is cached: a change of a local value, or of the parent, marks the transform and its
// whole subtree stale (a stale transform's subtree is always stale too, so the walk stops at one
// already marked), and the next read recomputes it from the parent's cached pose. poseVersion()
// changes whenever the world pose may have, so a reader (the physics sync) can skip what did not move.
#include <cstdint>
#include <string_view>

#include <glm/mat4x4.hpp>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

enum class Space { Self, World };

class Transform final : public Component {
 public:
  Transform() = default;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Invalidate();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Invalidate();
  }
  Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Euler(e)); }

  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Euler(e)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;
  void SetForward(const Vector3& f);

  // Moves along the object's own axes, or the world's with Space::World.
  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  // Turns forward (+z) to look at the point.
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vec3::up);
  void LookAt(const Transform& target, const Vector3& worldUp = Vec3::up) { LookAt(target.position(), worldUp); }

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const;
  Vector3 InverseTransformDirection(const Vector3& world) const;

  // Hierarchy. SetParent keeps the world pose unless told not to.
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  // A child by name, or a path "a/b/c" below this transform.
  Transform* Find(std::string_view path) const;
  Transform* root() const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform& other) const;
  void DetachChildren();

  // Changes (to a value never seen before) whenever the world pose may have changed.
  std::uint64_t poseVersion() const { return poseVersion_; }

 private:
  struct WorldPose {
    glm::mat4 matrix;
    Quaternion rotation;
    Vector3 lossyScale;
  };
  void Invalidate();
  const WorldPose& World() const {
    if (stale_) Refresh();
    return world_;
  }
  void Refresh() const;
  const glm::mat4& WorldInverse() const;

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  mutable WorldPose world_{};
  mutable glm::mat4 inverse_{1.f};
  mutable bool stale_ = true;
  mutable bool inverseStale_ = true;
  std::uint64_t poseVersion_ = 0;
};

}  // namespace engine
