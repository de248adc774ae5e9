/*
 * Builds the object tree and keeps its activation state in step with component hooks. Each object
 * is owned by its parent's child list or by a scene's root list, and the cached activeInHierarchy_
 * combines its own activeSelf_ with the parent's cached flag. Attaching a component and changing
 * activation share the per-component flags awoken_, live_ and started_, so a hook skipped while
 * the object was inactive can still run on a later activation. Lookups by name, path or tag walk
 * the roots of the loaded scenes and pass over inactive objects.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/CallHook.h"
#include "platform/core/CoroutineScheduler.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  // The transform is linked by hand rather than through Attach, which makes it components_[0] and
  // keeps it out of Engine::RegisterComponent.
  t->gameObject_ = this;
  // A transform has no hooks: it never enters the player loop's lists.
  t->awoken_ = true;
  t->started_ = true;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children first, then own components, so that no component outlives its object.
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = go.get();
  if (parent) {
    raw->parent_ = &parent->gameObject();
    parent->gameObject().children_.push_back(std::move(go));
  } else {
    Engine& e = Engine::Current();
    e.buildTarget()->AddRoot(std::move(go));
  }
  // Needs the parent link set above: an object created under an inactive parent starts with
  // activeInHierarchy_ false although its activeSelf_ is true.
  raw->activeInHierarchy_ = raw->activeSelf_ && (!raw->parent_ || raw->parent_->activeInHierarchy_);
  return raw;
}

Scene GameObject::scene() const {
  SceneData* s = sceneData();
  return s ? s->handleValue() : Scene();
}

SceneData* GameObject::sceneData() const {
  const GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g->scene_;
}

bool GameObject::InLiveScene() const {
  SceneData* s = sceneData();
  return s && s->awake;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  Attach(std::move(component));
  return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  Engine* e = Engine::TryCurrent();
  if (e) e->RegisterComponent(raw);
  // On an inactive object, or in a scene that is not awake, the component is registered but no
  // hook runs. Its awoken_ stays false, which lets RefreshActivation call Awake later.
  if (!activeInHierarchy_ || !InLiveScene()) return;
  // Set before the hook runs, so an Awake that switches its own object off and on does not get a
  // second Awake from RefreshActivation. That nested call may already have run OnEnable, hence the
  // test of live_ below.
  raw->awoken_ = true;
  CallHook(*raw, "Awake", [raw] { raw->Awake(); });
  // Awake may have deactivated the object, disabled or destroyed the component.
  if (raw->enabled_ && !raw->live_ && activeInHierarchy_ && !raw->destroyedHookCalled_) {
    raw->live_ = true;
    CallHook(*raw, "OnEnable", [raw] { raw->OnEnable(); });
    if (e && !raw->started_) e->QueueStart(raw);
  }
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  RefreshActivation();
}

void GameObject::RefreshActivation() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  const bool live = InLiveScene();
  if (now != activeInHierarchy_) {
    // Stored before any hook runs, so hooks and the child loop below see the new state. Under an
    // inactive parent, SetActive(true) changes only activeSelf_: now stays false and no hook
    // fires.
    activeInHierarchy_ = now;
    if (live) {
      Engine* e = Engine::TryCurrent();
      // Index loops: a hook may add components or children.
      for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // Every hook is guarded: one that throws is logged and the rest of the object and its
        // children still change state.
        if (now) {
          if (!c->awoken_) {
            c->awoken_ = true;
            CallHook(*c, "Awake", [c] { c->Awake(); });
          }
          // Reads the member again instead of now, because an earlier hook in this loop may have
          // deactivated the object.
          if (c->enabled_ && !c->live_ && activeInHierarchy_) {
            c->live_ = true;
            CallHook(*c, "OnEnable", [c] { c->OnEnable(); });
            if (e && !c->started_) e->QueueStart(c);
          }
        } else {
          if (c->live_) {
            c->live_ = false;
            CallHook(*c, "OnDisable", [c] { c->OnDisable(); });
          }
          // Outside the live_ test, so coroutines of disabled components are stopped too.
          if (e) e->coroutines().StopAll(*c);
        }
      }
    }
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    GameObject* ch = children_[i].get();
    // A child that is switched off itself has false on both sides when its parent toggles, so its
    // subtree is left alone.
    const bool childNow = ch->activeSelf_ && activeInHierarchy_;
    if (childNow != ch->activeInHierarchy_) ch->RefreshActivation();
  }
}

namespace {
GameObject* FindBelow(const GameObject& from, std::string_view path) {
  Transform* t = from.transform().Find(path);
  return t && t->gameObject().activeInHierarchy() ? &t->gameObject() : nullptr;
}

GameObject* FindByName(const GameObject& g, std::string_view name) {
  if (g.activeInHierarchy() && g.name() == name) return const_cast<GameObject*>(&g);
  // An inactive object hides its whole subtree from the search, even children whose own
  // activeSelf_ is true.
  if (!g.activeInHierarchy()) return nullptr;
  for (auto& ch : g.children())
    if (GameObject* r = FindByName(*ch, name)) return r;
  return nullptr;
}

template <class F>
void ForEachActive(const GameObject& g, F& fn) {
  if (!g.activeInHierarchy()) return;
  fn(const_cast<GameObject&>(g));
  for (auto& ch : g.children()) ForEachActive(*ch, fn);
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  Engine* e = Engine::TryCurrent();
  if (!e) return nullptr;
  std::string_view path = nameOrPath;
  const bool rooted = !path.empty() && path.front() == '/';
  if (rooted) path.remove_prefix(1);
  const auto slash = path.find('/');
  for (SceneData* s : e->LoadedScenes()) {
    for (auto& root : s->roots) {
      // A bare name such as "Door" is searched at every depth, while "/Door" or "Room/Door" must
      // begin at a root.
      if (slash == std::string_view::npos && !rooted) {
        if (GameObject* g = FindByName(*root, path)) return g;
      } else {
        // For "/Room/Door" the path is now "Room/Door" and slash is 4, so head is "Room" and the
        // rest is "Door". Without a slash, substr takes the whole path. If the rest is not found,
        // later roots of the same name are still tried.
        std::string_view head = path.substr(0, slash);
        if (root->name() != head || !root->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) return root.get();
        if (GameObject* g = FindBelow(*root, path.substr(slash + 1))) return g;
      }
    }
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  Engine* e = Engine::TryCurrent();
  if (!e) return out;
  auto collect = [&](GameObject& g) {
    if (g.tag_ == tag) out.push_back(&g);
  };
  for (SceneData* s : e->LoadedScenes())
    for (auto& root : s->roots) ForEachActive(*root, collect);
  return out;
}

namespace detail {
// Inactive roots are included; the templates in the header filter them according to
// includeInactive.
std::vector<GameObject*> LoadedRoots() {
  std::vector<GameObject*> out;
  Engine* e = Engine::TryCurrent();
  if (!e) return out;
  for (SceneData* s : e->LoadedScenes())
    for (auto& root : s->roots) out.push_back(root.get());
  return out;
}
}  // namespace detail

GameObject* GameObject::FindWithTag(const std::string& tag) {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

}  // namespace engine
