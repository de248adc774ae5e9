#pragma once
// Rigidbody: puts the colliders of its object and children under the physics world's control.
// A dynamic body is moved by the world (forces, gravity, contacts) and writes its pose back to the
// transform after every step; a kinematic body is moved by its transform and pushes dynamic ones.
// Configuration fields may be changed at any time; the world applies them before its next step.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

struct BodyEntry;

enum class ForceMode {
  Force,           // mass * distance / time^2, over the step
  Acceleration,    // distance / time^2, over the step, whatever the mass
  Impulse,         // mass * distance / time, at once
  VelocityChange,  // distance / time, at once, whatever the mass
};

// Bit flags, as the engine's scene data writes them.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  // Configuration.
  float mass = 1.f;
  float drag = 0.f;  // linear damping per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  // World-space velocity. Setting it wakes the body. A kinematic body reads the velocity of its
  // transform over the last step.
  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  // Radians per second, world space.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& w);

  // Forces apply over the next step; impulses change the velocity at once. Kinematic bodies ignore both.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  // A sleeping body is not simulated until something wakes it; Sleep also stops it.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  // Recomputes the inertia tensor from the colliders (the engine's ResetInertiaTensor).
  void ResetInertiaTensor();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class BulletWorld;
  BodyEntry* entry_ = nullptr;  // set while the body is part of the world
  // Kept while the body is outside the world, so a value set before it wakes is not lost.
  Vector3 velocity_{0, 0, 0};
  Vector3 angularVelocity_{0, 0, 0};
};

}  // namespace engine
