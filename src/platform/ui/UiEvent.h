#pragma once
// UiEvent<Args...>: a widget's event (a button's onClick, a toggle's onValueChanged). It has two kinds
// of listeners:
//  - scene listeners, `persistent`, configured in scene data and copied with the widget;
//  - run-time listeners added by code, which a copy of the widget does not inherit.
// Invoke calls the scene listeners, then the run-time ones in the order they were added, each list as
// it was when the call began. RemoveAllListeners removes only the run-time listeners, so a window that
// detaches its own reactions keeps what the scene wired.
//
// A scene listener whose method takes the event's value and that has no fixed argument in scene data
// receives the value (a toggle's new state, an input field's text).
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace engine {

// Calls the scene listeners; `dynamic` is handed to those without a fixed argument.
void InvokeSceneCalls(const SceneEvent& calls, const SceneArg& dynamic);

namespace detail {
// The value a scene listener without a fixed argument receives: the event's single argument when
// it is of a kind scene methods take, else nothing.
inline SceneArg DynamicArg() { return {}; }
inline SceneArg DynamicArg(bool v) { return v; }
inline SceneArg DynamicArg(int v) { return v; }
inline SceneArg DynamicArg(float v) { return v; }
inline SceneArg DynamicArg(const std::string& v) { return v; }
template <class... A>
SceneArg DynamicArg(const A&...) {
  return {};
}
}  // namespace detail

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  SceneEvent persistent;  // scene listeners (configuration)

  UiEvent() = default;
  UiEvent(const UiEvent& other) : persistent(other.persistent) {}
  UiEvent& operator=(const UiEvent& other) {
    persistent = other.persistent;
    return *this;
  }

  // A listener that only RemoveAllListeners removes.
  void AddListener(Listener fn) { listeners_.push_back({Key{}, false, std::move(fn)}); }
  // A listener removable by its key.
  void AddListener(const void* key, Listener fn) { listeners_.push_back({KeyOf(key), true, std::move(fn)}); }
  // A member function of an object, removable by the same pair.
  template <class T>
  void AddListener(T* target, void (T::*method)(Args...)) {
    listeners_.push_back({KeyOf(target, method), true, [target, method](Args... a) { (target->*method)(a...); }});
  }

  // Removes every run-time listener added with that key (or object and member).
  void RemoveListener(const void* key) { Remove(KeyOf(key)); }
  template <class T>
  void RemoveListener(T* target, void (T::*method)(Args...)) {
    Remove(KeyOf(target, method));
  }
  void RemoveAllListeners() { listeners_.clear(); }

  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  int GetPersistentEventCount() const { return static_cast<int>(persistent.calls.size()); }

  void Invoke(Args... args) const {
    InvokeSceneCalls(persistent, detail::DynamicArg(args...));
    const std::vector<Entry> snapshot = listeners_;  // a listener may add or remove listeners
    for (const Entry& e : snapshot) e.fn(args...);
  }

 private:
  using Key = std::array<unsigned char, 3 * sizeof(void*)>;
  struct Entry {
    Key key;
    bool keyed;
    Listener fn;
  };
  static Key KeyOf(const void* key) {
    Key k{};
    std::memcpy(k.data(), &key, sizeof(key));
    return k;
  }
  template <class T>
  static Key KeyOf(T* target, void (T::*method)(Args...)) {
    static_assert(sizeof(method) <= 2 * sizeof(void*), "member pointer too large");
    Key k{};
    const void* t = target;
    std::memcpy(k.data(), &t, sizeof(t));
    std::memcpy(k.data() + sizeof(void*), &method, sizeof(method));
    return k;
  }
  void Remove(const Key& key) {
    std::erase_if(listeners_, [&](const Entry& e) { return e.keyed && e.key == key; });
  }
  std::vector<Entry> listeners_;
};

}  // namespace engine
