/*
 * Resolves scene handles to the data the engine holds, moves root objects in and out of a scene,
 * and checks load requests against the build list. A Scene stores only a number and looks its data
 * up again on each query, so a handle whose scene is gone answers with defaults. SceneManager
 * keeps no state besides its two events: the build list, the pending load and the loaded scenes
 * belong to the current Engine, which must exist before its functions are called.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

Event<Scene, LoadSceneMode> SceneManager::sceneLoaded;
Event<Scene> SceneManager::sceneUnloaded;

// Null for handle 0, which a default Scene has, for a handle the engine does not find, and when
// there is no engine. The queries below rely on this and need no engine check of their own.
SceneData* Scene::data() const {
  Engine* e = Engine::TryCurrent();
  return e && handle_ ? e->FindScene(handle_) : nullptr;
}

bool Scene::IsValid() const { return data() != nullptr; }
bool Scene::isLoaded() const {
  SceneData* d = data();
  return d && d->loaded;
}
const std::string& Scene::name() const {
  // The function returns a reference, so the fallback must outlive the call.
  static const std::string none;
  SceneData* d = data();
  return d ? d->name : none;
}
int Scene::buildIndex() const {
  SceneData* d = data();
  return d ? d->buildIndex : -1;
}
int Scene::rootCount() const {
  SceneData* d = data();
  return d ? static_cast<int>(d->roots.size()) : 0;
}
// The list is a copy, so roots may be added or taken while a caller loops over it, but the scene
// still owns the objects.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  if (SceneData* d = data())
    for (auto& r : d->roots) out.push_back(r.get());
  return out;
}

void SceneData::AddRoot(std::unique_ptr<GameObject> go) {
  // Both links are set before the move, after which go is null.
  go->scene_ = this;
  go->parent_ = nullptr;
  roots.push_back(std::move(go));
}

std::unique_ptr<GameObject> SceneData::TakeRoot(GameObject* go) {
  // From the back: scenes are torn down last root first, and new roots are the ones that go soonest.
  auto it = std::find_if(roots.rbegin(), roots.rend(), [&](auto& p) { return p.get() == go; });
  if (it == roots.rend()) return nullptr;
  auto owned = std::move(*it);
  // A reverse iterator's base is one element further on, hence the next. With roots A, B, C and go
  // at B, it.base() is C and std::next(it).base() is B. The slot was emptied above, so erasing it
  // destroys no object.
  roots.erase(std::next(it).base());
  owned->scene_ = nullptr;
  return owned;
}

void SceneManager::SetBuildList(std::vector<BuildEntry> entries) { Engine::Current().buildList() = std::move(entries); }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Engine::Current().buildList().size()); }

// Holes give null just as indices outside the list do. The pointer refers into the list itself, so
// it must not be kept across SetBuildList.
const BuildEntry* SceneManager::GetBuildEntry(int buildIndex) {
  auto& list = Engine::Current().buildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return nullptr;
  const BuildEntry& entry = list[static_cast<std::size_t>(buildIndex)];
  return entry.isHole() ? nullptr : &entry;
}

int SceneManager::GetBuildIndexByName(const std::string& name) {
  auto& list = Engine::Current().buildList();
  // Holes are skipped but still count: in a list of Menu, a hole and Level, Level is 2. The first
  // of two equal names wins.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!list[i].isHole() && list[i].name == name) return static_cast<int>(i);
  return -1;
}

void SceneManager::LoadScene(int buildIndex) {
  if (!GetBuildEntry(buildIndex)) {
    Debug::LogError(
        Str("Scene with build index ", buildIndex, " couldn't be loaded because it is not in the build list"));
    // Returning before RequestLoad leaves a load that was requested earlier untouched.
    return;
  }
  Engine::Current().RequestLoad(buildIndex);
}

void SceneManager::LoadScene(const std::string& name) {
  int index = GetBuildIndexByName(name);
  if (index < 0) {
    Debug::LogError(Str("Scene '", name, "' couldn't be loaded because it is not in the build list"));
    return;
  }
  Engine::Current().RequestLoad(index);
}

bool SceneManager::loadPending() { return Engine::Current().loadPending(); }

Scene SceneManager::GetActiveScene() {
  SceneData* d = Engine::Current().activeScene();
  // With no active scene the result is a default handle, whose IsValid is false.
  return d ? d->handleValue() : Scene();
}

std::vector<Scene> SceneManager::GetLoadedScenes() {
  std::vector<Scene> out;
  for (SceneData* d : Engine::Current().LoadedScenes()) out.push_back(d->handleValue());
  return out;
}

}  // namespace engine
