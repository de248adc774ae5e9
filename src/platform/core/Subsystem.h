#pragma once
// Subsystem: a piece of the engine layer (physics, tweens, services...) that plugs into the player loop
// without the core knowing it. Each is created on first use through Engine::GetSubsystem<T>() and lives
// as long as the engine; a type sets its place among the others with `static constexpr int kOrder`.
#include <string>
#include <vector>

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
  // The frame's last step, after its deferred destroys and a scene load it asked for: what the
  // frame changed is all there (the save store commits here).
  virtual void FrameEnd() {}
  // Before a scene's objects are torn down by a scene load.
  virtual void BeforeSceneUnload() {}
  // An object (game object or component) is about to be freed.
  virtual void OnObjectDestroyed(Object&) {}
  // At shutdown, after every scene is torn down (debug builds): one line for each thing of this
  // subsystem that will never end by itself now, for the engine's leftover report.
  virtual void DescribeLeftovers(std::vector<std::string>& lines) const { (void)lines; }
};

}  // namespace engine
