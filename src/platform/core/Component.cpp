/*
 * Implements the part of a component that depends on its game object and the running Engine:
 * switching it on and off, starting and stopping coroutines, and leaving the engine's lists. The
 * live_ flag keeps OnEnable and OnDisable paired, and calls that need an engine do nothing when
 * there is none.
 */
#include "platform/core/Component.h"

#include "platform/core/CallHook.h"
#include "platform/core/CoroutineScheduler.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), frameHooks_(other.frameHooks_) {}

Component::~Component() {
  if (Engine* e = Engine::TryCurrent()) e->UnregisterComponent(this);
}

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const {
  static const std::string none;
  return gameObject_ ? gameObject_->name() : none;
}

bool Component::CompareTag(const std::string& tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // On an inactive object, outside a live scene or before Awake, the flag alone changes;
  // Engine::WakeObject reads it later to decide on OnEnable.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !gameObject_->InLiveScene() || !awoken_) return;
  if (value && !live_) {
    // Set before the hook, so an OnEnable that switches the component off again reaches the
    // OnDisable branch.
    live_ = true;
    CallHook(*this, "OnEnable", [this] { OnEnable(); });
    if (!started_)
      if (Engine* e = Engine::TryCurrent()) e->QueueStart(this);
  } else if (!value && live_) {
    live_ = false;
    CallHook(*this, "OnDisable", [this] { OnDisable(); });
  }
}

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
  Engine* e = Engine::TryCurrent();
  if (!e) return {};
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    Debug::LogError(Str("Coroutine couldn't be started because the game object '", name(), "' is inactive"));
    return {};
  }
  return e->coroutines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(CoroutineHandle handle) {
  if (Engine* e = Engine::TryCurrent()) e->coroutines().Stop(handle);
}

void Component::StopAllCoroutines() {
  if (Engine* e = Engine::TryCurrent()) e->coroutines().StopAll(*this);
}

}  // namespace engine
