#pragma once
// Scene: a handle to a loaded (or loading) scene, and SceneManager: the build list and scene loads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace engine {

class GameObject;
struct SceneData;

class Scene {
 public:
  Scene() = default;
  bool IsValid() const;
  bool isLoaded() const;
  const std::string& name() const;
  int buildIndex() const;  // -1 for scenes outside the build list
  int handle() const { return handle_; }
  int rootCount() const;
  std::vector<GameObject*> GetRootGameObjects() const;
  friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

 private:
  friend class Engine;
  friend struct SceneData;
  explicit Scene(int handle) : handle_(handle) {}
  SceneData* data() const;
  int handle_ = 0;
};

enum class LoadSceneMode { Single, Additive };

// One entry of the build list: a scene name and the code that builds its objects. An entry without
// a name is a hole: that build index holds no scene in this build.
struct BuildEntry {
  std::string name;
  std::function<void(Scene)> build;
  bool isHole() const { return name.empty(); }
};

class SceneManager {
 public:
  static void SetBuildList(std::vector<BuildEntry> entries);
  static int sceneCountInBuildSettings();
  static const BuildEntry* GetBuildEntry(int buildIndex);   // null outside the list and for a hole
  static int GetBuildIndexByName(const std::string& name);  // -1 if not in the list

  // The load happens at the end of the frame; the last request of a frame wins.
  static void LoadScene(int buildIndex);
  static void LoadScene(const std::string& name);
  static bool loadPending();

  static Scene GetActiveScene();
  static std::vector<Scene> GetLoadedScenes();

  // Fires after a loaded scene's objects have woken (Awake, OnEnable), before their Start.
  static Event<Scene, LoadSceneMode> sceneLoaded;
  static Event<Scene> sceneUnloaded;
};

}  // namespace engine
