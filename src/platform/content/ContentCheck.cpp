#include "platform/content/ContentCheck.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/content/AssetDatabase.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentError.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace engine::content {
namespace fs = std::filesystem;

namespace {

// Content paths ("prefabs/coin") of the .json files below <dir>/<sub>, in name order. `relativeTo`
// is the folder content paths of this kind start from.
std::vector<std::string> ContentPaths(const fs::path& dir, const char* sub, const fs::path& relativeTo) {
  std::vector<std::string> out;
  std::error_code ec;
  const fs::path base = dir / sub;
  if (!fs::is_directory(base, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    fs::path rel = fs::relative(it->path(), relativeTo, ec);
    rel.replace_extension();
    out.push_back(rel.generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

int RunCheck(const std::string& dir, std::ostream& out) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    out << dir << ": no such folder\n";
    return 1;
  }
  std::unique_ptr<Engine> own;
  if (!Engine::TryCurrent()) own = std::make_unique<Engine>();
  Engine& engine = Engine::Current();

  int files = 0, faults = 0;
  auto check = [&](const std::string& file, const std::function<void()>& load) {
    ++files;
    try {
      load();
      out << file << ": ok\n";
    } catch (const ContentError& e) {
      ++faults;
      out << e.what() << "\n";
    } catch (const std::exception& e) {
      ++faults;
      out << file << ": " << e.what() << "\n";
    }
  };

  {
    AssetDatabase db(dir);
    const fs::path root(dir);
    const std::string buildList = (root / "build_list.json").string();
    if (AssetDatabase::FileExists(buildList)) check(buildList, [&] { BuildList::Read(dir); });
    for (const std::string& p : ContentPaths(root, "assets", root / "assets"))
      check(db.AssetFile(p), [&] { db.LoadAsset(p); });
    for (const std::string& p : ContentPaths(root, "prefabs", root))
      check(db.ContentFile(p), [&] { db.LoadPrefab(p); });
    SceneData* scene = nullptr;
    for (const std::string& p : ContentPaths(root, "scenes", root)) {
      if (!scene) scene = engine.CreateDetachedScene("content check");
      check(db.ContentFile(p), [&] {
        db.BuildScene(p, scene);
        while (!scene->roots.empty()) Object::DestroyImmediate(scene->roots.back().get());
      });
    }
  }
  out << "checked " << files << (files == 1 ? " file" : " files") << ": "
      << (faults == 0 ? std::string("all ok") : std::to_string(faults) + (faults == 1 ? " fault" : " faults")) << "\n";
  return faults == 0 ? 0 : 1;
}

}  // namespace engine::content
