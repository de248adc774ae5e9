#pragma once
// Component: the base of every behaviour placed on a game object, with the engine's life-cycle hooks.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/FrameHook.h"
#include "platform/core/Object.h"
#include "platform/core/TypeCheck.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component;
namespace detail {
// Which frame hooks T overrides. A hook T declares where this cannot see it (private) counts as
// overridden: a component on a list too many costs one empty call, one missing would never run.
template <class T>
constexpr std::uint8_t FrameHooksOf() {
  std::uint8_t mask = 0;
  if constexpr (!requires { &T::FixedUpdate; })
    mask |= 1u << 0;
  else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    mask |= 1u << 0;
  if constexpr (!requires { &T::Update; })
    mask |= 1u << 1;
  else if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
    mask |= 1u << 1;
  if constexpr (!requires { &T::LateUpdate; })
    mask |= 1u << 2;
  else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    mask |= 1u << 2;
  return mask;
}
}  // namespace detail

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

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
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

  // Set where the concrete type is known (AddComponent<T>, the type registry's create and clone);
  // a component made elsewhere is on every list, which is correct, only slower.
  template <class T>
  void SetFrameHooksOf() {
    frameHooks_ = detail::FrameHooksOf<T>();
  }
  bool HasFrameHook(FrameHook h) const { return (frameHooks_ >> static_cast<unsigned>(h)) & 1u; }

  // The dynamic class as a dense id (ComponentCast's key), looked up on first use: the class is
  // only complete once the constructors ran.
  std::uint32_t classId() const {
    if (classId_ == 0) classId_ = detail::ClassIdOf(typeid(*this));
    return classId_;
  }

 private:
  friend class GameObject;
  friend class Transform;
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
  std::uint8_t frameHooks_ = kEveryFrameHook;
  mutable std::uint32_t classId_ = 0;                                              // 0 until classId() is first asked
  std::size_t hookIndex_[kFrameHookCount] = {kNotQueued, kNotQueued, kNotQueued};  // its place in each list
};

}  // namespace engine
