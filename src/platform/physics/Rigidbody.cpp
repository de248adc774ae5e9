/*
 * Passes velocity, force and sleep calls on to the Bullet body that entry_ leads to while the
 * component is in the physics world. Outside it, velocities are kept in velocity_ and
 * angularVelocity_, while forces, Sleep and WakeUp do nothing. OnEnable joins the world and
 * OnDisable leaves it. The blocks at the end register the configuration fields and constraint
 * flags by name.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {
btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The body's Bullet object when it is simulated (dynamic and in the world), else null.
btRigidBody* Simulated(BodyEntry* e) { return e && e->inWorld ? e->body.get() : nullptr; }
}  // namespace

// Runtime state is not configuration: a copy starts at rest, outside the world.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      constraints(o.constraints) {}

// TryGet rather than Get, so that tearing down a body never creates a world just to leave it.
Rigidbody::~Rigidbody() {
  if (entry_)
    if (PhysicsWorld* w = PhysicsWorld::TryGet()) w->Remove(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().Add(*this); }

void Rigidbody::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::TryGet()) w->Remove(*this);
}

// Three sources: the stored value outside the world, the entry's kinematicVelocity for a kinematic
// body, and Bullet's own value for the rest.
Vector3 Rigidbody::velocity() const {
  if (!entry_) return velocity_;
  if (entry_->kinematic) return entry_->kinematicVelocity;
  return FromBt(entry_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& v) {
  velocity_ = v;
  if (!entry_ || entry_->kinematic) return;
  // Bullet's setter does not apply the per-axis factor, so it is multiplied in here: (3, 4, 0)
  // with factor (1, 0, 1) becomes (3, 0, 0).
  entry_->body->setLinearVelocity(ToBt(v) * entry_->body->getLinearFactor());
  if (btRigidBody* b = Simulated(entry_)) b->activate(true);
}

// Unlike velocity(), a kinematic body answers with the last value set, not with one measured from
// its transform.
Vector3 Rigidbody::angularVelocity() const {
  if (!entry_ || entry_->kinematic) return angularVelocity_;
  return FromBt(entry_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  angularVelocity_ = w;
  if (!entry_ || entry_->kinematic) return;
  entry_->body->setAngularVelocity(ToBt(w) * entry_->body->getAngularFactor());
  if (btRigidBody* b = Simulated(entry_)) b->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  btRigidBody* b = Simulated(entry_);
  if (!b) return;
  // Configuration set since the last step (mass) must count already.
  PhysicsWorld::Get().bullet().ApplyBodyConfig(*entry_);
  // Bullet stores the inverse mass. Multiplying by m cancels its later division: at mass 2, an
  // acceleration of 3 becomes a force of 6, which Bullet turns back into 3.
  const btScalar m = 1 / b->getInvMass();
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: b->applyCentralForce(ToBt(force) * m); break;
    case ForceMode::Impulse: b->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(ToBt(force) * m); break;
  }
  b->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  btRigidBody* b = Simulated(entry_);
  if (!b) return;
  PhysicsWorld::Get().bullet().ApplyBodyConfig(*entry_);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(ToBt(torque)); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(ToBt(torque)); break;
    // Mass-free modes act as if the inertia were one on every axis.
    case ForceMode::Acceleration:
      // Changes the velocity at once by one fixed step's worth, going around the inertia tensor:
      // 10 over a 0.02 s step adds 0.2 rad/s. The angular factor is applied by hand to keep locked
      // axes still.
      b->setAngularVelocity(b->getAngularVelocity() + ToBt(torque) * b->getAngularFactor() * Time::fixedDeltaTime());
      break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + ToBt(torque) * b->getAngularFactor());
      break;
  }
  b->activate(true);
}

void Rigidbody::Sleep() {
  btRigidBody* b = Simulated(entry_);
  if (!b) return;
  // The engine's sleep stops the body as well.
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = Simulated(entry_)) b->activate(true);
}

// A body that is not simulated reports false, the same as one that is awake.
bool Rigidbody::IsSleeping() const {
  const btRigidBody* b = Simulated(entry_);
  return b && !b->isActive();
}

void Rigidbody::ResetInertiaTensor() {
  if (entry_) PhysicsWorld::Get().bullet().RecomputeInertia(*entry_);
}

ENGINE_ENUM(RigidbodyConstraints) {
  Value("None", RigidbodyConstraints::None);
  Value("FreezePositionX", RigidbodyConstraints::FreezePositionX);
  Value("FreezePositionY", RigidbodyConstraints::FreezePositionY);
  Value("FreezePositionZ", RigidbodyConstraints::FreezePositionZ);
  Value("FreezeRotationX", RigidbodyConstraints::FreezeRotationX);
  Value("FreezeRotationY", RigidbodyConstraints::FreezeRotationY);
  Value("FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ);
  // The combined flags are registered as values of their own: 2 + 4 + 8 = 14 here, 16 + 32 + 64 =
  // 112 for FreezeRotation, and 126 for both together.
  Value("FreezePosition", RigidbodyConstraints::FreezePosition);
  Value("FreezeRotation", RigidbodyConstraints::FreezeRotation);
  Value("FreezeAll", RigidbodyConstraints::FreezeAll);
}

ENGINE_COMPONENT(Rigidbody) {
  Field("mass", &Rigidbody::mass);
  Field("drag", &Rigidbody::drag);
  Field("angularDrag", &Rigidbody::angularDrag);
  Field("useGravity", &Rigidbody::useGravity);
  Field("isKinematic", &Rigidbody::isKinematic);
  Field("constraints", &Rigidbody::constraints);
}

}  // namespace engine
