/*
 * Ties the Bullet simulation to the engine's subsystem life and fixed step, passing the work on to
 * the BulletWorld it owns.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletWorld.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<BulletWorld>()) {}
// Defined here, where BulletWorld is a complete type: unique_ptr cannot delete it in a file that
// sees only the forward declaration.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() { return Engine::Current().GetSubsystem<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::TryGet() {
  Engine* e = Engine::TryCurrent();
  return e ? e->TryGetSubsystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::FixedStep() { Simulate(Time::fixedDeltaTime()); }
void PhysicsWorld::Simulate(float dt) { impl_->Step(dt); }

void PhysicsWorld::Add(Collider& c) { impl_->Add(c); }
void PhysicsWorld::Remove(Collider& c) { impl_->Remove(c); }
void PhysicsWorld::Add(Rigidbody& rb) { impl_->Add(rb); }
void PhysicsWorld::Remove(Rigidbody& rb) { impl_->Remove(rb); }

}  // namespace engine
