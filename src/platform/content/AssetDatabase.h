#pragma once
// AssetDatabase: the content folder of a run and everything loaded from it.
//
//  - Data assets: "materials/hair_brown" is <root>/assets/materials/hair_brown.json, a JSON object
//    with the "type" of a registered asset type and its field values. Loaded once and kept for the run.
//  - Prefabs: "prefabs/coin" is <root>/prefabs/coin.json, one object tree. Its template is built once,
//    asleep in a detached scene, and copied by prefab instances and by Instantiate.
//  - Scenes: "scenes/sample" is <root>/scenes/sample.json; BuildScene builds its objects asleep into a
//    scene that is being built (the build list's build functions do this; the engine wakes the scene).
//
// Every fault throws ContentError (file, line:column, JSON pointer, reason) and leaves nothing of the failed file
// behind: no asset is cached and no template is kept.
//
// The running engine has one, Current(), rooted at "content" until SetRoot; `lifegame check` makes
// its own for the folder it checks.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"

namespace engine {
struct SceneData;
}

namespace engine::content {

class AssetDatabase final : public Subsystem {
 public:
  static constexpr int kOrder = 900;
  // How many files may be loading at once, each needed by the one before (prefab instances in
  // prefabs, references to prefabs and assets).
  static constexpr std::size_t kMaxNestedFiles = 32;

  // The running engine's database.
  static AssetDatabase& Current();

  explicit AssetDatabase(std::string root = "content");
  ~AssetDatabase() override;
  AssetDatabase(const AssetDatabase&) = delete;
  AssetDatabase& operator=(const AssetDatabase&) = delete;

  const std::string& root() const { return root_; }
  // Points at another content folder; what was loaded from the old one is forgotten.
  void SetRoot(std::string root);

  // A data asset by path, loaded on first use.
  Asset* LoadAsset(const std::string& path);
  // The same, as a T; an asset of another type is a fault.
  template <class T>
  T* Load(const std::string& path);

  // A prefab's template by path (asleep; copy it with Instantiate), loaded on first use.
  GameObject* LoadPrefab(const std::string& path);

  // What LoadAsset and LoadPrefab would return without touching a file, or null when the path
  // is not loaded yet.
  Asset* LoadedAsset(const std::string& path) const;
  GameObject* LoadedPrefab(const std::string& path) const;
  // Every data asset loaded so far, in path order.
  std::vector<Asset*> LoadedAssets() const;

  // Builds the objects of a scene file into `into`, which must not be awake (its objects would wake
  // before their fields are set). Without `into`: the scene the engine is building.
  void BuildScene(const std::string& path);
  void BuildScene(const std::string& path, SceneData* into);

  // File names of content paths (a trailing ".json" in the path is allowed).
  std::string AssetFile(const std::string& path) const;    // <root>/assets/<path>.json
  std::string ContentFile(const std::string& path) const;  // <root>/<path>.json
  static bool FileExists(const std::string& file);

  std::size_t loadedAssetCount() const { return assets_.size(); }
  std::size_t loadedPrefabCount() const { return prefabs_.size(); }

 private:
  std::string Normalize(const std::string& path, const char* what) const;
  // The path as the caches key it, when it is well-formed (else the caches can't hold it anyway).
  static std::string_view CacheKey(const std::string& path);
  [[noreturn]] void WrongType(const std::string& path, const Asset& asset, const std::type_info& wanted) const;
  // Guards against a file that needs itself, such as a prefab holding an instance of itself.
  class LoadGuard;
  void Forget();

  std::string root_;
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;
  std::map<std::string, Ref<GameObject>, std::less<>> prefabs_;
  std::vector<std::string> loading_;  // "asset:x" / "prefab:y" being loaded, outermost first
  int prefabScene_ = 0;               // handle of the detached scene that holds the templates
};

template <class T>
T* AssetDatabase::Load(const std::string& path) {
  Asset* a = LoadAsset(path);
  T* typed = dynamic_cast<T*>(a);
  if (!typed) WrongType(path, *a, typeid(T));
  return typed;
}

}  // namespace engine::content
