#pragma once
// PhysicsWorld: the engine subsystem that owns the simulation. It is created by the first collider or
// body that wakes, steps the world in every fixed step and then delivers the contact callbacks.
#include <memory>

#include "platform/core/Subsystem.h"

namespace engine {

class BulletWorld;
class Collider;
class Rigidbody;

class PhysicsWorld final : public Subsystem {
 public:
  static constexpr int kOrder = 50;

  PhysicsWorld();
  ~PhysicsWorld() override;

  // The running engine's world, made on first use.
  static PhysicsWorld& Get();
  // The running engine's world if it exists (no engine, or no world yet: null).
  static PhysicsWorld* TryGet();

  void FixedStep() override;
  // One step of dt seconds: moved transforms in, simulation, dynamic poses out, contact callbacks.
  void Simulate(float dt);

  // Called by the components as they join and leave the world.
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);

  BulletWorld& bullet() { return *impl_; }

 private:
  std::unique_ptr<BulletWorld> impl_;
};

}  // namespace engine
