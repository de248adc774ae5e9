#pragma once
// Component: the base of every behaviour placed on a game object, with the engine's life-cycle hooks.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);  // copies configuration; the copy is unattached and unawakened
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& GetName() const override { return name(); }

  // Disabled components get no frame hooks; changing it calls OnEnable/OnDisable at once.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const { return live_; }
  bool started() const { return started_; }
  bool awoken() const { return awoken_; }

  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  bool CompareTag(const std::string& tag) const;

  // Coroutines run until they finish or their object is deactivated or destroyed.
  CoroutineHandle StartCoroutine(Coroutine routine);
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines();

  // Life-cycle hooks, called by the engine in the order of its player loop.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(Collision&) {}
  virtual void OnCollisionStay(Collision&) {}
  virtual void OnCollisionExit(Collision&) {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }

 private:
  friend class GameObject;
  friend class Engine;
  friend struct CloneAccess;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable called and not yet matched by OnDisable
  bool started_ = false;
  bool destroyedHookCalled_ = false;
  std::size_t engineIndex_ = static_cast<std::size_t>(-1);
  static constexpr std::size_t kNotQueued = static_cast<std::size_t>(-1);
  std::size_t startQueueIndex_ = kNotQueued;  // its place in the engine's start queue
  friend class CoroutineScheduler;
  // Bumped by StopAllCoroutines: routines started before it no longer run (a stop costs nothing).
  std::uint32_t coroutineEpoch_ = 0;
};

}  // namespace engine
