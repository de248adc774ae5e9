#pragma once
// Subsystem: a piece of the engine layer (physics, tweens, services...) that plugs into the player loop
// without the core knowing it. Each is created on first use through Engine::GetSubsystem<T>() and lives
// as long as the engine; a type sets its place among the others with `static constexpr int kOrder`.
namespace engine {

class Object;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // After every component's FixedUpdate, once per fixed step.
  virtual void FixedStep() {}
  // After Update and the coroutines, before LateUpdate.
  virtual void Update() {}
  // At the end of the frame, before deferred destroys and scene loads.
  virtual void EndOfFrame() {}
  // Before a scene's objects are torn down by a scene load.
  virtual void BeforeSceneUnload() {}
  // An object (game object or component) is about to be freed.
  virtual void OnObjectDestroyed(Object&) {}
};

}  // namespace engine
