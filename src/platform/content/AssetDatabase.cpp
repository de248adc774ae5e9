/*
 * Builds data assets, prefab templates and scenes from JSON files on request. A path is normalized
 * to a key, assets and prefabs are looked up in their cache, and a miss reads the file under a
 * LoadGuard, which finds cycles through the shared loading_ stack. assets_ owns its assets, while
 * templates live in a detached scene and prefabs_ merely refers to them; scenes are not cached. A
 * load that throws does so before its cache entry is written, so the next request starts afresh.
 */
#include "platform/content/AssetDatabase.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/content/JsonDoc.h"
#include "platform/content/ObjectBuilder.h"
#include "platform/content/ValueReader.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace engine::content {

namespace fs = std::filesystem;

namespace {
// What each kind of file holds, for the message about an empty one.
constexpr std::string_view kSceneShape = "a scene is {\"objects\": [...]}";
constexpr std::string_view kPrefabShape = "a prefab is one object {\"name\": ..., \"components\": [...]}";
constexpr std::string_view kAssetShape = "a data asset is {\"type\": ..., fields...}";
}  // namespace

// Scope entry on loading_: the constructor pushes the key and the destructor pops it, also when a
// load throws. A constructor that throws has pushed nothing and its destructor does not run, so
// pushes and pops stay matched. Keys carry an asset, prefab or scene prefix, so that equal paths
// of different kinds are not taken for a cycle.
class AssetDatabase::LoadGuard {
 public:
  LoadGuard(AssetDatabase& db, std::string key, const std::string& file) : db_(db) {
    auto& l = db_.loading_;
    // Each file needed by another is loaded inside it; a bound keeps a long chain of prefab
    // instances or asset references from running out of stack.
    if (l.size() >= kMaxNestedFiles)
      throw ContentError(file, "",
                         Str("files need each other deeper than the limit of ", kMaxNestedFiles, " (", l.front(),
                             " -> ... -> ", key, ")"));
    // The chain begins at the key's earlier entry and leaves out files that merely led there. If
    // scene:s needs prefab:a, a needs prefab:b and b needs a again, the text reads prefab:a ->
    // prefab:b -> prefab:a.
    if (std::find(l.begin(), l.end(), key) != l.end()) {
      std::string chain;
      for (auto it = std::find(l.begin(), l.end(), key); it != l.end(); ++it) chain += *it + " -> ";
      throw ContentError(file, "", Str("the file needs itself: ", chain, key));
    }
    l.push_back(std::move(key));
  }
  ~LoadGuard() { db_.loading_.pop_back(); }
  LoadGuard(const LoadGuard&) = delete;
  LoadGuard& operator=(const LoadGuard&) = delete;

 private:
  AssetDatabase& db_;
};

AssetDatabase& AssetDatabase::Current() { return Engine::Current().GetSubsystem<AssetDatabase>(); }

AssetDatabase::AssetDatabase(std::string root) : root_(std::move(root)) {}

AssetDatabase::~AssetDatabase() { Forget(); }

void AssetDatabase::SetRoot(std::string root) {
  // Cached content came from the old folder, so a change drops it all. Roots are compared as text,
  // so another spelling of the same folder counts as a change.
  if (root == root_) return;
  Forget();
  root_ = std::move(root);
}

// Ends the life of everything handed out: pointers from LoadAsset and LoadPrefab must not be used
// afterwards. The loop relies on DestroyImmediate taking the root out of s->roots. Templates have
// to be destroyed explicitly, because clearing prefabs_ drops just the references.
void AssetDatabase::Forget() {
  // When the engine shuts down it tears its scenes down before its subsystems, templates included;
  // a database that goes away on its own takes its templates with it.
  if (Engine* e = Engine::TryCurrent())
    if (SceneData* s = e->FindScene(prefabScene_))
      while (!s->roots.empty()) Object::DestroyImmediate(s->roots.back().get());
  prefabs_.clear();
  assets_.clear();
}

// Gives the cache key: ui/menu.json and ui/menu both become ui/menu. Parts are compared, not
// resolved, so a/../b is refused although it would stay inside the folder. The parameter what
// serves the error text alone.
std::string AssetDatabase::Normalize(const std::string& path, const char* what) const {
  std::string p = path;
  if (p.size() > 5 && p.compare(p.size() - 5, 5, ".json") == 0) p.resize(p.size() - 5);
  const fs::path fp(p);
  bool escapes = fp.is_absolute() || p.empty();
  for (const auto& part : fp) escapes = escapes || part == "..";
  if (escapes)
    throw ContentError(root_, "", Str(what, " path '", path, "' must be relative and stay inside the folder"));
  return p;
}

void AssetDatabase::WrongType(const std::string& path, const Asset& asset, const std::type_info& wanted) const {
  // A wanted type that is not registered has no TypeInfo, so the message falls back on its C++
  // name.
  const TypeInfo* want = TypeRegistry::Find(std::type_index(wanted));
  throw ContentError(
      AssetFile(path), "",
      Str("the asset is a ", TypeNameOf(asset), ", not a ", want ? want->name : detail::Demangle(wanted.name())));
}

// Trims the ending as Normalize does, and must go on matching it or lookups would miss. It makes
// no checks and no copy: a path Normalize refuses simply finds nothing, and the view must not
// outlive path.
std::string_view AssetDatabase::CacheKey(const std::string& path) {
  std::string_view p = path;
  if (p.size() > 5 && p.substr(p.size() - 5) == ".json") p.remove_suffix(5);
  return p;
}

Asset* AssetDatabase::LoadedAsset(const std::string& path) const {
  auto it = assets_.find(CacheKey(path));
  return it != assets_.end() ? it->second.get() : nullptr;
}

// Does not load. Null means either that the prefab was not loaded or that its template has been
// destroyed since; LoadPrefab rebuilds it in both cases.
GameObject* AssetDatabase::LoadedPrefab(const std::string& path) const {
  auto it = prefabs_.find(CacheKey(path));
  return it != prefabs_.end() ? it->second.get() : nullptr;
}

std::vector<Asset*> AssetDatabase::LoadedAssets() const {
  std::vector<Asset*> out;
  for (const auto& [path, asset] : assets_) out.push_back(asset.get());
  return out;
}

std::string AssetDatabase::AssetFile(const std::string& path) const {
  return (fs::path(root_) / "assets" / Normalize(path, "asset")).string() + ".json";
}

// Scenes and prefabs lie directly under the root: with root data, ui/a gives data/ui/a.json here
// but data/assets/ui/a.json from AssetFile.
std::string AssetDatabase::ContentFile(const std::string& path) const {
  return (fs::path(root_) / Normalize(path, "content")).string() + ".json";
}

bool AssetDatabase::FileExists(const std::string& file) {
  // With an error code passed in, a file system error counts as no file instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

// The result stays owned by assets_. The cache is asked before the guard is taken, so many files
// may share a finished asset, while one still loading is not cached yet and is reported as a
// cycle.
Asset* AssetDatabase::LoadAsset(const std::string& path) {
  const std::string key = Normalize(path, "asset");
  if (auto it = assets_.find(key); it != assets_.end()) return it->second.get();
  const std::string file = AssetFile(key);
  LoadGuard guard(*this, "asset:" + key, file);
  const JsonDoc doc(ReadContentFile(file), file, kAssetShape);
  const JsonNode& json = doc.root();

  ValueReader reader(file, *this, json, doc.text());
  if (!json.is_object()) reader.Fail("", Str("expected a data asset {\"type\": ...}, got ", Describe(json)));
  if (!json.contains("type")) reader.Fail("", "a data asset needs a \"type\"");
  const JsonNode& t = json["type"];
  if (!t.is_string()) reader.Fail("/type", Str("expected an asset type name, got ", Describe(t)));
  const std::string type = t.get<std::string>();
  const TypeInfo* info = TypeRegistry::Find(type);
  if (!info) reader.Fail("/type", Str("unknown asset type '", type, "'", DidYouMean(type, TypeNames(TypeKind::Asset))));
  if (info->kind != TypeKind::Asset) reader.Fail("/type", Str(type, " is a component type, not an asset type"));
  if (!info->create) reader.Fail("/type", Str(type, " is abstract and can't be loaded"));

  std::unique_ptr<Object> made = info->create();
  // For a moment both pointers hold the object, until made lets go below. If the cast gives null,
  // made is still the owner and deletes the object when Fail throws.
  std::unique_ptr<Asset> asset(dynamic_cast<Asset*>(made.get()));
  if (!asset) reader.Fail("/type", Str(type, " is registered as an asset but is not one"));
  made.release();
  asset->SetName(fs::path(key).filename().string());
  asset->SetPath(key);
  reader.ReadFields(json, *info, asset.get(), Where(), {"type", "$schema"});
  reader.Resolve(nullptr);

  Asset* raw = asset.get();
  // Stored last, so that an error in the fields or references leaves no half-read asset in the
  // cache.
  assets_[key] = std::move(asset);
  return raw;
}

GameObject* AssetDatabase::LoadPrefab(const std::string& path) {
  const std::string key = Normalize(path, "prefab");
  if (auto it = prefabs_.find(key); it != prefabs_.end()) {
    if (GameObject* alive = it->second.get()) return alive;
    prefabs_.erase(it);  // someone destroyed the template; build it again
  }
  const std::string file = ContentFile(key);
  LoadGuard guard(*this, "prefab:" + key, file);
  const JsonDoc doc(ReadContentFile(file), file, kPrefabShape);
  const JsonNode& json = doc.root();

  Engine& engine = Engine::Current();
  // The first prefab creates the scene and later ones find it by its handle; if that scene is
  // gone, a new one takes its place.
  SceneData* scene = engine.FindScene(prefabScene_);
  if (!scene) {
    scene = engine.CreateDetachedScene("Prefabs");
    prefabScene_ = scene->handle;
  }
  ObjectBuilder builder(file, *this, json, doc.text());
  GameObject* root = nullptr;
  try {
    engine.BuildInto(scene, [&] {
      root = &builder.Build(json, nullptr, Where(), fs::path(key).filename().string());
      builder.Resolve();
    });
  } catch (...) {
    // Objects built before the error already stand in the template scene and would stay there with
    // no cache entry, so they go before the error is passed on.
    for (const Ref<GameObject>& r : builder.roots()) Object::DestroyImmediate(r.get());
    throw;
  }
  prefabs_[key] = Ref<GameObject>(root);
  return root;
}

void AssetDatabase::BuildScene(const std::string& path) { BuildScene(path, Engine::Current().buildTarget()); }

// Nothing is cached, so each call builds new objects. The guard spans the whole build, which puts
// the prefabs and assets loaded during it above this scene's key in loading_.
void AssetDatabase::BuildScene(const std::string& path, SceneData* into) {
  if (!into || into->awake)
    throw std::logic_error(
        "AssetDatabase::BuildScene needs a scene that is not awake (its objects would wake "
        "before their fields are set)");
  const std::string key = Normalize(path, "scene");
  const std::string file = ContentFile(key);
  LoadGuard guard(*this, "scene:" + key, file);
  const JsonDoc doc(ReadContentFile(file), file, kSceneShape);
  const JsonNode& json = doc.root();

  ObjectBuilder builder(file, *this, json, doc.text());
  ValueReader check(file, *this, json, doc.text());
  if (!json.is_object()) check.Fail("", Str("expected a scene {\"objects\": [...]}, got ", Describe(json)));
  check.CheckKeys(json, {"objects"}, Where(), "a scene", "$schema");
  try {
    Engine::Current().BuildInto(into, [&] {
      // Without an objects key no roots are built.
      if (json.contains("objects")) builder.BuildRoots(json["objects"], Where(Where(), "objects"));
      builder.Resolve();
    });
  } catch (...) {
    // Takes down this builder's roots alone; objects that into held before the call stay.
    for (const Ref<GameObject>& r : builder.roots()) Object::DestroyImmediate(r.get());
    throw;
  }
}

}  // namespace engine::content
