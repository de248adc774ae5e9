#pragma once
// Engine: owns the scenes and runs the player loop, one Tick(dt) per frame, driven by a host.
//
// Order inside a frame:
//  1. the pointer input for the frame is sampled;
//  2. Start for every live component that has not started;
//  3. fixed steps of fixedDeltaTime game seconds (none while timeScale is 0): FixedUpdate, then the
//     subsystems' FixedStep (physics and contacts);
//  4. Update, coroutines, the subsystems' Update (tweens, services), LateUpdate;
//  5. end of frame: subsystems' EndOfFrame, deferred destroys, a pending scene load, then the
//     subsystems' FrameEnd (the save store commits there).
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/FrameHook.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Subsystem.h"
#include "platform/core/Time.h"
#include "platform/math/Math.h"

namespace engine {

class Component;
class GameObject;
class Object;

struct EngineOptions {
  std::uint64_t seed = 1;
  float fixedDeltaTime = 0.02f;
};

// The primary pointer as the host reports it; sampled once per frame.
struct PointerInput {
  bool down = false;  // pressed this frame
  bool held = false;  // pressed now
  bool up = false;    // released this frame
  Vector2 position{0, 0};
  Vector2 delta{0, 0};  // movement since the last frame while held
  int touchCount = 0;
  // Where and in which frame the current (or last) press began.
  Vector2 pressPosition{0, 0};
  std::int64_t pressFrame = -1;
  // Whether that press began over a UI element that takes the pointer: -1 until the UI layer is first
  // asked during the press, then 0 or 1 for the rest of it.
  mutable int pressOverUi = -1;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent();

  // Runs one frame of dt real seconds.
  void Tick(float dt);
  std::int64_t frameCount() const { return time_.frameCount; }
  TimeState& time() { return time_; }

  // Host input: the pointer state from now on (a press and release inside one frame both show).
  void SetPointer(bool pressed, Vector2 position);
  const PointerInput& pointer() const { return pointer_; }

  template <class T>
  T& GetSubsystem() {
    if (Subsystem* s = FindSubsystem(typeid(T))) return static_cast<T&>(*s);
    return InstallSubsystem(std::make_unique<T>());
  }
  // Adds a subsystem made by its owner (one that needs arguments). Throws std::logic_error when one
  // of its type already runs.
  template <class T>
  T& InstallSubsystem(std::unique_ptr<T> made) {
    T& ref = *made;
    AddSubsystem(typeid(T), T::kOrder, std::move(made));
    return ref;
  }
  template <class T>
  T* TryGetSubsystem() {
    return static_cast<T*>(FindSubsystem(typeid(T)));
  }

  // --- used by the rest of the core ---
  void QueueDestroy(Object* obj);
  static void DestroyNow(Object* obj);
  void RegisterComponent(Component* c);
  void UnregisterComponent(Component* c);
  void QueueStart(Component* c);
  // Components waiting for their Start (holes of removed ones included).
  std::size_t pendingStarts() const { return startQueue_.size(); }
  CoroutineScheduler& coroutines() { return *coroutines_; }

  // Scenes.
  SceneData* activeScene() const { return active_; }
  SceneData* persistentScene();
  SceneData* buildTarget() const { return buildTarget_ ? buildTarget_ : active_; }
  SceneData* FindScene(int handle) const;
  std::vector<SceneData*> LoadedScenes() const;
  // A scene that is never loaded or awake: prefab templates live here.
  SceneData* CreateDetachedScene(const std::string& name);
  void RequestLoad(int buildIndex);
  bool loadPending() const { return pendingLoad_ >= 0; }
  void MoveToPersistent(GameObject* root);
  const std::string& lastLoadError() const { return lastLoadError_; }
  // The engine is being torn down: subsystems made now would outlive their kind's teardown.
  bool shuttingDown() const { return shuttingDown_; }

  std::vector<BuildEntry>& buildList() { return buildList_; }

  // Runs `fn` with `scene` as the target of GameObject::Create (the content loader builds so).
  template <class F>
  void BuildInto(SceneData* scene, F&& fn) {
    SceneData* saved = buildTarget_;
    buildTarget_ = scene;
    try {
      fn();
    } catch (...) {
      buildTarget_ = saved;
      throw;
    }
    buildTarget_ = saved;
  }
  // Wakes every object of a scene built asleep (Awake, OnEnable object by object).
  void WakeScene(SceneData* scene);
  // Wakes one object tree placed in a running scene (Instantiate).
  void WakeObject(GameObject& root);
  void DispatchApplicationPause(bool paused);

 private:
  Subsystem* FindSubsystem(std::type_index type) const;
  void AddSubsystem(std::type_index type, int order, std::unique_ptr<Subsystem> s);
  void SamplePointer();
  void RunStarts();
  void RunFixedSteps();
  template <class F>
  void ForEachLive(F&& fn);
  template <class F>
  void ForEachLive(FrameHook hook, F&& fn);
  void EndOfFrame();
  void FlushDestroys();
  // A game object's destroy hooks, on its whole tree, before it is freed.
  static void TearDown(GameObject* go);
  static void FreeTornDown(const std::vector<Ref<GameObject>>& torn);
  void PerformLoad(int buildIndex);
  void UnloadScene(SceneData* scene);
  bool NeedsCompaction() const;
  void CompactComponents();

  EngineOptions options_;
  TimeState time_;
  PointerInput pointer_;
  bool rawPressed_ = false;
  bool pressedThisFrame_ = false;
  bool releasedThisFrame_ = false;
  Vector2 rawPosition_{0, 0};
  Vector2 rawPressPosition_{0, 0};
  Vector2 lastPosition_{0, 0};

  std::unique_ptr<CoroutineScheduler> coroutines_;

  struct SubsystemEntry {
    std::type_index type;
    int order;
    std::unique_ptr<Subsystem> system;
  };
  std::vector<SubsystemEntry> subsystems_;

  std::vector<Component*> components_;  // every attached component, in creation order; holes are null
  std::size_t holes_ = 0;
  // Per frame hook, the components whose type overrides it, in creation order; holes are null.
  struct HookList {
    std::vector<Component*> items;
    std::size_t holes = 0;
  };
  HookList hookLists_[kFrameHookCount];
  std::vector<Component*> startQueue_;
  struct PendingDestroy {
    std::uint32_t slot, generation;
  };
  std::vector<PendingDestroy> destroyQueue_;

  std::vector<std::unique_ptr<SceneData>> scenes_;
  SceneData* active_ = nullptr;
  SceneData* persistent_ = nullptr;
  SceneData* buildTarget_ = nullptr;
  int nextSceneHandle_ = 1;
  int pendingLoad_ = -1;
  std::string lastLoadError_;
  std::vector<BuildEntry> buildList_;
  bool shuttingDown_ = false;
};

// The objects of one scene. Engine-internal; game code sees Scene.
struct SceneData {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  bool loaded = false;  // seen by Find and the loaded-scene list
  bool awake = false;   // components wake when added
  std::vector<std::unique_ptr<GameObject>> roots;
  Scene handleValue() const { return Scene(handle); }
  void AddRoot(std::unique_ptr<GameObject> go);
  std::unique_ptr<GameObject> TakeRoot(GameObject* go);
};

}  // namespace engine
