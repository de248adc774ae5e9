#pragma once
// GameObject: a named node of a scene with a transform, children and an ordered list of components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace engine {

class Scene;
struct SceneData;
class GameObject;

// Keeps a root object (or a component's root object) alive across scene loads.
void DontDestroyOnLoad(Object* target);

class GameObject final : public Object {
 public:
  // New objects go to the scene being built, or else the active scene, as roots (or under parent).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  const std::string& GetName() const override { return name_; }
  void SetName(std::string name) {
    name_ = std::move(name);
    nameHash_ = std::hash<std::string_view>{}(name_);
  }
  // std::hash<std::string_view> of the name, kept with it: a table of objects by name built every
  // frame hashes nothing.
  std::size_t nameHash() const { return nameHash_; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Calls OnEnable/OnDisable (and a first Awake) on the whole subtree at once.
  void SetActive(bool value);

  Transform& transform() const { return *transform_; }
  Scene scene() const;

  // Adds a component; on an active object of a running scene it wakes (Awake, OnEnable) inside the call.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(!std::is_same_v<T, Transform>, "every object already has a Transform");
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    c->template SetFrameHooksOf<T>();
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Adds an already built component (used by the scene loader and Instantiate).
  Component* AddComponent(std::unique_ptr<Component> component);

  // Sees disabled components too.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    return (out = GetComponent<T>()) != nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // Self first, then the children depth-first; inactive children only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_) {
      if (!includeInactive && !ch->activeSelf_) continue;
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // Self first, then each parent up to the root.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject* parentObject() const { return parent_; }

  // An active object by name, or by path "a/b/c" from a root; null if none.
  static GameObject* Find(std::string_view nameOrPath);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
  static GameObject* FindWithTag(const std::string& tag);

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  friend struct SceneData;
  friend struct CloneAccess;
  explicit GameObject(std::string name);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    for (auto& ch : children_)
      if (includeInactive || ch->activeSelf_) ch->CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> c);
  SceneData* sceneData() const;
  bool InLiveScene() const;
  // Recomputes activeInHierarchy below this object and fires the hooks of what changed.
  void RefreshActivation();

  std::string name_;
  std::size_t nameHash_ = std::hash<std::string_view>{}(name_);
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool tearingDown_ = false;
  bool leaving_ = false;  // torn down and about to leave its parent's or scene's list
  GameObject* parent_ = nullptr;
  SceneData* scene_ = nullptr;  // set on roots only
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
  std::vector<std::unique_ptr<GameObject>> children_;
};

namespace detail {
// The root objects of every loaded scene, active scene first.
std::vector<GameObject*> LoadedRoots();
}  // namespace detail

// The first component of type T on an active object of the loaded scenes (disabled components count).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (GameObject* root : detail::LoadedRoots())
    if (includeInactive || root->activeSelf())
      if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

// Every component of type T on active objects of the loaded scenes, in hierarchy order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (GameObject* root : detail::LoadedRoots()) {
    if (!includeInactive && !root->activeSelf()) continue;
    auto found = root->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), found.begin(), found.end());
  }
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
