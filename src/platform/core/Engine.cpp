/*
 * Runs the player loop and owns the scenes, subsystems and coroutines behind it. Tick moves the
 * clock, samples the pointer and runs the hooks, then leaves destruction, scene loads and list
 * clean-up to EndOfFrame. Components sit in one master list plus one list per frame hook, and
 * store their own indices; a removed one leaves a null there, so loops in progress keep their
 * positions until CompactComponents closes the gaps. Destroys are queued by slot and generation
 * and carried out in batches. One Engine exists at a time, reached through g_current.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/Application.h"
#include "platform/core/CallHook.h"
#include "platform/core/CoroutineScheduler.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  // Checked before anything shared is touched, so a refused second engine leaves the random state
  // and Application of the first alone.
  if (g_current) throw std::logic_error("only one Engine may exist at a time");
  time_.fixedDeltaTime = options_.fixedDeltaTime;
  g_current = this;
  Random::InitState(options_.seed);
  Application::Reset();
  detail::SetEventThread();
  coroutines_ = std::make_unique<CoroutineScheduler>();

  auto first = std::make_unique<SceneData>();
  first->handle = nextSceneHandle_++;
  first->name = "Untitled";
  first->loaded = true;
  first->awake = true;
  active_ = first.get();
  scenes_.push_back(std::move(first));
}

#ifndef NDEBUG
namespace {
// The names of every live component, taken before shutdown tears them down, so that what they leave
// behind can still be named afterwards.
std::unordered_map<std::uint32_t, std::string> NameLiveComponents(const std::vector<Component*>& components) {
  std::unordered_map<std::uint32_t, std::string> names;
  for (const Component* c : components) {
    if (!c || !c->awoken()) continue;
    std::string path = c->name();
    // Walks up the parents and puts each name in front: Hand under Arm under Body becomes
    // "Body/Arm/Hand".
    for (const GameObject* p = c->gameObject().parentObject(); p; p = p->parentObject()) path = p->name() + "/" + path;
    names[c->GetInstanceID()] = Str(detail::Demangle(typeid(*c).name()), " on '", path, "'");
  }
  return names;
}

// A debug build's report of what outlived the scenes at shutdown: hub callbacks whose component was
// destroyed without unsubscribing, coroutines still running, and what subsystems say will never end.
void ReportLeftovers(const std::unordered_map<std::uint32_t, std::string>& names, std::size_t coroutines,
                     const std::vector<std::string>& subsystemLines) {
  struct Found {
    const std::unordered_map<std::uint32_t, std::string>* names;
    const detail::HubBase* hub;
    std::vector<std::string> lines;
  } found{&names, nullptr, {}};
  detail::HubBase::ForEachHub(
      [](void* ctx, const detail::HubBase& hub) {
        auto& f = *static_cast<Found*>(ctx);
        f.hub = &hub;
        hub.ForEachTracked(
            [](void* ctx2, std::uint32_t slot, std::uint32_t generation) {
              auto& g = *static_cast<Found*>(ctx2);
              if (Object::Resolve(slot, generation)) return;  // still alive: not this engine's
              auto it = g.names->find(slot);
              if (it == g.names->end()) return;
              g.lines.push_back(Str("a callback of ", it->second, " on hub ", detail::Demangle(typeid(*g.hub).name()),
                                    " (subscribed, never unsubscribed)"));
            },
            ctx);
      },
      &found);
  if (coroutines) found.lines.push_back(Str(coroutines, " coroutines still running"));
  found.lines.insert(found.lines.end(), subsystemLines.begin(), subsystemLines.end());
  if (found.lines.empty()) return;
  Debug::LogWarning(Str("at shutdown, ", found.lines.size(), " things outlived their scenes:"));
  for (const std::string& line : found.lines) Debug::LogWarning(Str("  ", line));
}
}  // namespace
#endif

// Order matters: the scenes go first, as their hooks may still use subsystems and coroutines; then
// leftovers are counted before Clear wipes them; g_current is cleared after the subsystems, so
// their destructors can still reach the engine.
Engine::~Engine() {
  shuttingDown_ = true;
#ifndef NDEBUG
  const auto names = NameLiveComponents(components_);
#endif
  // Tear the scenes down with their hooks while every subsystem still exists.
  for (auto& s : scenes_) UnloadScene(s.get());
  scenes_.clear();
#ifndef NDEBUG
  std::vector<std::string> subsystemLines;
  for (auto& e : subsystems_) e.system->DescribeLeftovers(subsystemLines);
  ReportLeftovers(names, coroutines_->runningCount(), subsystemLines);
#endif
  coroutines_->Clear();
  // Freed from the back, so a subsystem of a higher order goes before those of a lower one.
  // Resetting the pointer in place keeps subsystems_ walkable meanwhile; FindSubsystem gives null
  // for the ones already gone.
  for (auto it = subsystems_.rbegin(); it != subsystems_.rend(); ++it) it->system.reset();
  subsystems_.clear();
  g_current = nullptr;
  detail::FreeRetiredEventMemory();
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no Engine is running");
  return *g_current;
}
Engine* Engine::TryCurrent() { return g_current; }

Subsystem* Engine::FindSubsystem(std::type_index type) const {
  for (auto& e : subsystems_)
    if (e.type == type) return e.system.get();
  return nullptr;
}

void Engine::AddSubsystem(std::type_index type, int order, std::unique_ptr<Subsystem> s) {
  if (FindSubsystem(type)) throw std::logic_error(Str("a subsystem ", detail::Demangle(type.name()), " already runs"));
  // Goes in before the first entry with a higher order, so equal orders keep the order they were
  // added in: adding order 10 to 10, 20 gives 10, new 10, 20.
  auto pos = std::find_if(subsystems_.begin(), subsystems_.end(), [&](auto& e) { return e.order > order; });
  subsystems_.insert(pos, SubsystemEntry{type, order, std::move(s)});
}

// --- the player loop ---

void Engine::Tick(float dt) {
  if (dt < 0.f) dt = 0.f;
  time_.frameCount++;
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  // Caps a long frame before scaling, while unscaledTime took the full dt above. With a maximum of
  // 0.1 and a scale of 2, a dt of 0.5 advances game time by 0.2; a negative scale counts as 0, so
  // game time does not run backwards.
  const float scaled = std::min(dt, time_.maximumDeltaTime) * std::max(0.f, time_.timeScale);
  time_.deltaTime = scaled;
  time_.time += scaled;
  // A running average with a fifth of its weight on the newest frame: 0.02 before and 0.03 now
  // give 0.022. The first frame has no history and is taken as it is.
  time_.smoothDeltaTime = time_.frameCount == 1 ? scaled : time_.smoothDeltaTime * 0.8f + scaled * 0.2f;

  SamplePointer();
  RunStarts();
  RunFixedSteps();
  ForEachLive(FrameHook::Update, [](Component* c) { CallHook(*c, "Update", [c] { c->Update(); }); });
  coroutines_->Tick();
  for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].system->Update();
  ForEachLive(FrameHook::LateUpdate, [](Component* c) { CallHook(*c, "LateUpdate", [c] { c->LateUpdate(); }); });
  EndOfFrame();
}

// Presses and releases are latched as flags until the next SamplePointer, so a tap that begins and
// ends between two ticks still shows up, as a frame with both down and up set and held false.
void Engine::SetPointer(bool pressed, Vector2 position) {
  if (pressed && !rawPressed_) {
    pressedThisFrame_ = true;
    rawPressPosition_ = position;
  }
  if (!pressed && rawPressed_) releasedThisFrame_ = true;
  rawPressed_ = pressed;
  rawPosition_ = position;
}

void Engine::SamplePointer() {
  pointer_.down = pressedThisFrame_;
  pointer_.up = releasedThisFrame_;
  pointer_.held = rawPressed_;
  // No movement is reported on the frame of a press, as lastPosition_ may still hold where the
  // previous touch ended. Touching at 10, then moving to 15 by the next frame, gives 0 and then 5.
  pointer_.delta = (pointer_.held && !pointer_.down) ? rawPosition_ - lastPosition_ : Vector2{0, 0};
  pointer_.position = rawPosition_;
  pointer_.touchCount = (rawPressed_ || pointer_.up) ? 1 : 0;
  if (pointer_.down) {
    pointer_.pressPosition = rawPressPosition_;
    pointer_.pressFrame = time_.frameCount;
    pointer_.pressOverUi = -1;
  }
  lastPosition_ = rawPosition_;
  pressedThisFrame_ = releasedThisFrame_ = false;
}

void Engine::RunStarts() {
  const std::size_t n = startQueue_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    startQueue_[i] = nullptr;
    c->startQueueIndex_ = Component::kNotQueued;
    // One switched off again before its Start leaves the queue; its next OnEnable queues it again.
    if (c->started_ || !c->live_) continue;
    // Set first, so a Start that switches its component off and on again does not queue a second
    // Start.
    c->started_ = true;
    CallHook(*c, "Start", [c] { c->Start(); });
  }
  // Components queued by a Start wait for the next frame.
  std::size_t w = 0;
  // Moves the late entries to the front and corrects their stored places: with n = 3, entries 3
  // and 4 become 0 and 1. UnregisterComponent relies on those places to blank the right one.
  for (std::size_t i = n; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    c->startQueueIndex_ = w;
    startQueue_[w++] = c;
  }
  startQueue_.resize(w);
}

void Engine::RunFixedSteps() {
  const double step = time_.fixedDeltaTime;
  // A step of zero would leave the loop below without an end.
  if (step <= 0.0) return;
  // Catches up with game time in whole steps: with a step of 0.02 and 0.05 to cover, two steps run
  // and 0.01 stays for later frames. The small tolerance keeps rounding from pushing a step that
  // is just due into the next frame.
  while (time_.fixedTime + step <= time_.time + 1e-9) {
    time_.fixedTime += step;
    time_.inFixedStep = true;
    ForEachLive(FrameHook::FixedUpdate, [](Component* c) { CallHook(*c, "FixedUpdate", [c] { c->FixedUpdate(); }); });
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].system->FixedStep();
    time_.inFixedStep = false;
  }
}

template <class F>
void Engine::ForEachLive(F&& fn) {
  // Components added during the loop wait for their Start; removed ones leave a null hole.
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->live_ && c->started_) fn(c);
  }
}

template <class F>
void Engine::ForEachLive(FrameHook hook, F&& fn) {
  // Indexed, not iterated: a hook may add components (appended, they wait for their Start).
  const std::vector<Component*>& list = hookLists_[static_cast<std::size_t>(hook)].items;
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Checked at its turn, not up front: an earlier hook in the same pass may have destroyed it or
    // switched it off.
    Component* c = list[i];
    if (c && c->live_ && c->started_) fn(c);
  }
}

// Subsystems finish first, then queued destroys, then at most one scene load. Compaction waits
// until after these, since it moves entries that a running hook loop reaches by index.
void Engine::EndOfFrame() {
  for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].system->EndOfFrame();
  FlushDestroys();
  if (pendingLoad_ >= 0) {
    int index = pendingLoad_;
    // Cleared before loading, so a RequestLoad made by the waking scene is kept for the end of the
    // next frame.
    pendingLoad_ = -1;
    PerformLoad(index);
    FlushDestroys();
  }
  if (NeedsCompaction()) CompactComponents();
  for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].system->FrameEnd();
  // No raise runs between frames: hub lists replaced during this one can go.
  detail::FreeRetiredEventMemory();
}

// --- components ---

void Engine::RegisterComponent(Component* c) {
  c->engineIndex_ = components_.size();
  components_.push_back(c);
  for (std::size_t h = 0; h < kFrameHookCount; ++h) {
    if (!c->HasFrameHook(static_cast<FrameHook>(h))) continue;
    c->hookIndex_[h] = hookLists_[h].items.size();
    hookLists_[h].items.push_back(c);
  }
}

void Engine::UnregisterComponent(Component* c) {
  // Compares the slot as well as the range, so a component that was never registered, or is
  // already gone from the list, changes nothing. The entry is blanked rather than erased, as this
  // may run inside a ForEachLive loop.
  if (c->engineIndex_ < components_.size() && components_[c->engineIndex_] == c) {
    components_[c->engineIndex_] = nullptr;
    ++holes_;
  }
  for (std::size_t h = 0; h < kFrameHookCount; ++h) {
    HookList& list = hookLists_[h];
    if (c->hookIndex_[h] < list.items.size() && list.items[c->hookIndex_[h]] == c) {
      list.items[c->hookIndex_[h]] = nullptr;
      ++list.holes;
    }
    c->hookIndex_[h] = Component::kNotQueued;
  }
  if (c->startQueueIndex_ < startQueue_.size() && startQueue_[c->startQueueIndex_] == c)
    startQueue_[c->startQueueIndex_] = nullptr;
  c->startQueueIndex_ = Component::kNotQueued;
  c->engineIndex_ = static_cast<std::size_t>(-1);
}

bool Engine::NeedsCompaction() const {
  // Waits for enough holes to be worth a pass and for more than half the list to be empty: 65
  // holes in 129 entries qualify, 65 in 130 do not.
  if (holes_ > 64 && holes_ * 2 > components_.size()) return true;
  for (const HookList& list : hookLists_)
    if (list.holes > 16 && list.holes * 2 > list.items.size()) return true;
  return false;
}

void Engine::CompactComponents() {
  // The index r reads every entry and w marks where the next live one goes, so order is kept and
  // the hooks run in the same sequence as before.
  std::size_t w = 0;
  for (std::size_t r = 0; r < components_.size(); ++r) {
    if (!components_[r]) continue;
    components_[w] = components_[r];
    components_[w]->engineIndex_ = w;
    ++w;
  }
  components_.resize(w);
  holes_ = 0;
  for (std::size_t h = 0; h < kFrameHookCount; ++h) {
    HookList& list = hookLists_[h];
    std::size_t k = 0;
    for (std::size_t r = 0; r < list.items.size(); ++r) {
      if (!list.items[r]) continue;
      list.items[k] = list.items[r];
      list.items[k]->hookIndex_[h] = k;
      ++k;
    }
    list.items.resize(k);
    list.holes = 0;
  }
}

void Engine::QueueStart(Component* c) {
  if (c->started_ || c->startQueueIndex_ != Component::kNotQueued) return;
  c->startQueueIndex_ = startQueue_.size();
  startQueue_.push_back(c);
}

void Engine::DispatchApplicationPause(bool paused) {
  ForEachLive([paused](Component* c) { CallHook(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); }); });
}

// --- destruction ---

void Engine::QueueDestroy(Object* obj) { destroyQueue_.push_back({obj->GetInstanceID(), obj->generation()}); }

void Engine::FlushDestroys() {
  // Destroy hooks may queue more; run until the queue is empty.
  while (!destroyQueue_.empty()) {
    // Moved out, so destroys queued by the hooks below collect in a fresh queue and form the next
    // batch.
    auto batch = std::move(destroyQueue_);
    destroyQueue_.clear();
    // Game objects get their hooks in the order they were destroyed, then leave their parents' and
    // scenes' lists together: one pass per list, however many of its entries go.
    std::vector<Ref<GameObject>> torn;
    for (auto& d : batch) {
      Object* o = Object::Resolve(d.slot, d.generation);
      if (!o) continue;
      auto* go = dynamic_cast<GameObject*>(o);
      if (go && !go->tearingDown_) {
        TearDown(go);
        // Until the batch ends it stays in its list; lookups of active objects pass it by.
        go->activeSelf_ = false;
        torn.emplace_back(go);
      } else {
        DestroyNow(o);
      }
    }
    FreeTornDown(torn);
  }
}

void Engine::FreeTornDown(const std::vector<Ref<GameObject>>& torn) {
  // Marks what leaves each list; an object under another that goes is freed with it.
  std::vector<GameObject*> leaving;
  // All are marked before any is looked at, so the result does not depend on the order of torn:
  // with A and its child B both in it, B is found under A either way and only A is removed from a
  // list.
  for (const Ref<GameObject>& r : torn)
    if (GameObject* go = r.get()) go->leaving_ = true;
  for (const Ref<GameObject>& r : torn) {
    GameObject* go = r.get();
    if (!go) continue;  // freed meanwhile with an object above it
    bool underLeaving = false;
    for (GameObject* p = go->parent_; p && !underLeaving; p = p->parent_) underLeaving = p->leaving_;
    if (!underLeaving) leaving.push_back(go);
  }
  // Each owner's list once, keeping the order of the rest.
  std::vector<std::vector<std::unique_ptr<GameObject>>*> lists;
  for (GameObject* go : leaving) {
    if (!go->parent_ && !go->scene_) {
      delete go;  // an object that was never placed
      continue;
    }
    auto& list = go->parent_ ? go->parent_->children_ : go->scene_->roots;
    if (std::find(lists.begin(), lists.end(), &list) == lists.end()) lists.push_back(&list);
  }
  for (auto* list : lists) {
    std::vector<std::unique_ptr<GameObject>> gone;
    auto keep = std::stable_partition(list->begin(), list->end(), [](auto& u) { return !u->leaving_; });
    // Moved out before the erase, so their destructors run at the end of the block, when the list
    // is whole again.
    gone.assign(std::make_move_iterator(keep), std::make_move_iterator(list->end()));
    list->erase(keep, list->end());
    for (auto& g : gone) g->scene_ = nullptr;
  }  // `gone` frees them
}

void Engine::TearDown(GameObject* go) {
  Engine* e = g_current;
  go->tearingDown_ = true;
  go->destroyPending_ = true;
  {
    // Hooks first, the whole subtree, while every object is still in place.
    struct Walk {
      Engine* e;
      // Goes from the top down: on each object the OnDisable calls come first, then the OnDestroy
      // calls, then its children. Loops by index, since a hook may add to these lists.
      void Hooks(GameObject& g) {
        for (std::size_t i = 0; i < g.components_.size(); ++i) {
          Component* c = g.components_[i].get();
          if (c->live_) {
            c->live_ = false;
            CallHook(*c, "OnDisable", [c] { c->OnDisable(); });
          }
        }
        for (std::size_t i = 0; i < g.components_.size(); ++i) {
          Component* c = g.components_[i].get();
          if (c->awoken_ && !c->destroyedHookCalled_) {
            c->destroyedHookCalled_ = true;
            CallHook(*c, "OnDestroy", [c] { c->OnDestroy(); });
          }
          if (e) e->coroutines().StopAll(*c);
        }
        for (std::size_t i = 0; i < g.children_.size(); ++i) Hooks(*g.children_[i]);
      }
      // Runs after all the hooks, from the deepest objects up, components before the object that
      // holds them, so subsystems are told while the subtree is still allocated.
      void Notify(GameObject& g) {
        if (!e) return;
        for (auto& ch : g.children_) Notify(*ch);
        for (auto& c : g.components_)
          for (auto& s : e->subsystems_) s.system->OnObjectDestroyed(*c);
        for (auto& s : e->subsystems_) s.system->OnObjectDestroyed(g);
      }
    } walk{e};
    walk.Hooks(*go);
    walk.Notify(*go);
    go->activeInHierarchy_ = false;
  }
}

void Engine::DestroyNow(Object* obj) {
  Engine* e = g_current;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    if (go->tearingDown_) return;  // a destroy hook destroying its own object again
    TearDown(go);
    // Free it from its owner.
    if (GameObject* p = go->parent_) {
      // From the back, as TakeRoot: the last child and the newest go first and cost nothing.
      auto& list = p->children_;
      auto it = std::find_if(list.rbegin(), list.rend(), [&](auto& u) { return u.get() == go; });
      // A reverse iterator's base lies one past its element, hence the step: for the last child,
      // it.base() is end() and std::next(it).base() is the child itself.
      if (it != list.rend()) list.erase(std::next(it).base());  // frees go
    } else if (SceneData* s = go->scene_) {
      auto owned = s->TakeRoot(go);
    } else {
      delete go;  // an object that was never placed
    }
    return;
  }
  if (auto* c = dynamic_cast<Component*>(obj)) {
    if (dynamic_cast<Transform*>(c)) {
      Debug::LogError(Str("can't destroy the Transform of '", c->name(), "'; destroy the game object instead"));
      return;
    }
    // Same sequence as TearDown, for one component: hooks, coroutines, subsystem notice, and last
    // the erase that frees it and, through its destructor, blanks its list entries.
    if (c->live_) {
      c->live_ = false;
      CallHook(*c, "OnDisable", [c] { c->OnDisable(); });
    }
    if (c->awoken_ && !c->destroyedHookCalled_) {
      c->destroyedHookCalled_ = true;
      CallHook(*c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    if (e) {
      e->coroutines().StopAll(*c);
      for (auto& s : e->subsystems_) s.system->OnObjectDestroyed(*c);
    }
    GameObject* owner = c->gameObject_;
    if (!owner) {
      delete c;
      return;
    }
    auto& list = owner->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& u) { return u.get() == c; });
    if (it != list.end()) list.erase(it);
    return;
  }
  Debug::LogWarning(Str("Destroy of '", obj->GetName(), "' ignored: only game objects and components are destroyed"));
}

// --- scenes ---

SceneData* Engine::persistentScene() {
  // Made on first use; persistent_ is a plain pointer to an entry that scenes_ owns. PerformLoad
  // unloads the active scene and no other, so the objects in this one outlive a load.
  if (!persistent_) {
    auto s = std::make_unique<SceneData>();
    s->handle = nextSceneHandle_++;
    s->name = "DontDestroyOnLoad";
    s->loaded = true;
    s->awake = true;
    persistent_ = s.get();
    scenes_.push_back(std::move(s));
  }
  return persistent_;
}

SceneData* Engine::FindScene(int handle) const {
  for (auto& s : scenes_)
    if (s->handle == handle) return s.get();
  return nullptr;
}

std::vector<SceneData*> Engine::LoadedScenes() const {
  std::vector<SceneData*> out;
  if (active_ && active_->loaded) out.push_back(active_);
  for (auto& s : scenes_)
    if (s.get() != active_ && s->loaded) out.push_back(s.get());
  return out;
}

SceneData* Engine::CreateDetachedScene(const std::string& name) {
  auto s = std::make_unique<SceneData>();
  s->handle = nextSceneHandle_++;
  s->name = name;
  SceneData* raw = s.get();
  scenes_.push_back(std::move(s));
  return raw;
}

// A later request in the same frame replaces this one. EndOfFrame carries it out, so the caller's
// scene lives on until the frame's hooks are through.
void Engine::RequestLoad(int buildIndex) { pendingLoad_ = buildIndex; }

void Engine::MoveToPersistent(GameObject* root) {
  SceneData* from = root->sceneData();
  SceneData* to = persistentScene();
  if (from == to) return;
  if (root->parent_) {
    Debug::LogWarning(Str("DontDestroyOnLoad only works for root objects; '", root->name(), "' is a child"));
    return;
  }
  auto owned = from->TakeRoot(root);
  if (owned) to->AddRoot(std::move(owned));
}

void Engine::UnloadScene(SceneData* scene) {
  // Index loop from the back: hooks may add or remove roots.
  while (!scene->roots.empty()) DestroyNow(scene->roots.back().get());
  scene->loaded = false;
}

void Engine::WakeObject(GameObject& g) {
  GameObject* parent = g.parent_;
  // Needs the parent's value to be up to date, which the walk from the root down provides.
  // Children of an inactive object are visited too, and come out inactive.
  g.activeInHierarchy_ = g.activeSelf_ && (!parent || parent->activeInHierarchy_);
  if (g.activeInHierarchy_) {
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
      Component* c = g.components_[i].get();
      if (!c->awoken_) {
        c->awoken_ = true;
        CallHook(*c, "Awake", [c] { c->Awake(); });
      }
      // Asked again, since Awake may have deactivated the object or already made the component
      // live through SetEnabled.
      if (c->enabled_ && !c->live_ && g.activeInHierarchy_) {
        c->live_ = true;
        CallHook(*c, "OnEnable", [c] { c->OnEnable(); });
        if (!c->started_) QueueStart(c);
      }
    }
  }
  for (std::size_t i = 0; i < g.children_.size(); ++i) WakeObject(*g.children_[i]);
}

void Engine::WakeScene(SceneData* scene) {
  scene->awake = true;
  // A snapshot: an Awake may move its root away (DontDestroyOnLoad) or destroy another.
  std::vector<Ref<GameObject>> roots;
  roots.reserve(scene->roots.size());
  for (auto& r : scene->roots) roots.emplace_back(r.get());
  for (auto& r : roots)
    if (r) WakeObject(*r);
}

void Engine::PerformLoad(int buildIndex) {
  const BuildEntry& entry = buildList_[static_cast<std::size_t>(buildIndex)];
  auto fresh = std::make_unique<SceneData>();
  fresh->handle = nextSceneHandle_++;
  fresh->name = entry.name;
  fresh->buildIndex = buildIndex;
  SceneData* scene = fresh.get();
  scenes_.push_back(std::move(fresh));

  // Build the new scene asleep; if that fails, nothing of it runs and the old scene keeps running.
  try {
    BuildInto(scene, [&] {
      if (entry.build) entry.build(scene->handleValue());
    });
  } catch (const std::exception& ex) {
    lastLoadError_ = Str("scene '", entry.name, "' (build index ", buildIndex, ") failed to load: ", ex.what());
    Debug::LogError(lastLoadError_);
    // Nothing in this scene has woken, so its objects are dropped without hooks.
    scene->roots.clear();
    scenes_.erase(std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; }));
    return;
  }

  SceneData* old = active_;
  for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].system->BeforeSceneUnload();
  if (old) {
    Scene oldHandle = old->handleValue();
    UnloadScene(old);
    SceneManager::sceneUnloaded.Raise(oldHandle);
    scenes_.erase(std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == old; }));
  }
  // Made active before it wakes, so its Awake and OnEnable hooks run with active_ already on the
  // new scene. The sceneLoaded event follows those hooks but precedes the Starts, which wait for
  // the next Tick.
  active_ = scene;
  scene->loaded = true;
  WakeScene(scene);
  SceneManager::sceneLoaded.Raise(scene->handleValue(), LoadSceneMode::Single);
}

}  // namespace engine
