#pragma once
// Instantiate: deep copies of object trees. References held by the copied components that point inside
// the copied tree are pointed at the copies; references to anything else are kept. A copy placed active
// in a running scene wakes (Awake, OnEnable) inside the call; its Start comes before its first Update.
#include "platform/core/GameObject.h"

namespace engine {

// The copy keeps the original's local pose under `parent` (a root of the active scene when null).
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
// The copy is placed at a world position and rotation.
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Copies the component's whole object and returns the copy's matching component.
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr);
template <class T>
T* Instantiate(const T& component, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);

namespace detail {
Component* CorrespondingComponent(const Component& original, GameObject& copy);
}

template <class T>
T* Instantiate(const T& component, Transform* parent) {
  GameObject* copy = Instantiate(component.gameObject(), parent);
  return copy ? static_cast<T*>(detail::CorrespondingComponent(component, *copy)) : nullptr;
}
template <class T>
T* Instantiate(const T& component, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  GameObject* copy = Instantiate(component.gameObject(), position, rotation, parent);
  return copy ? static_cast<T*>(detail::CorrespondingComponent(component, *copy)) : nullptr;
}

}  // namespace engine
