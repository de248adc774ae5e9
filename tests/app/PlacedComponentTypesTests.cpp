// Every component type of the game's own folders is met in the game: on an object of a scene of the
// build list, or of what such a scene refers to (prefab templates it copies while it plays, data
// assets and the prefabs they name). A type that is built and tested but placed in no scene does
// nothing for a player; this test names it, and the file that registers it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "EngineTest.h"
#include "ScenePlayTest.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/BuildList.h"
#include "platform/core/Asset.h"
#include "platform/core/Core.h"
#include "platform/core/TypeRegistry.h"

namespace {

namespace fs = std::filesystem;

// Registered so that the types placed derive their fields and methods; never placed themselves.
const std::map<std::string, std::string> kPlacedNowhere = {
    {"BaseUI", "the base of the HUD's sliders, OneSideUI and DoubleSideUI"},
    {"ChooseFood::ServingController",
     "the base of the food levels' ChooseFood::LevelController and JobLevelController"},
};

// The folders of src/ that are not the game: the engine layer and the tools around the game.
const std::set<std::string> kNotTheGame = {"platform", "app"};

// Every `ENGINE_COMPONENT(Type)` of the game's folders: type name -> the file that registers it.
std::map<std::string, std::string> GameComponentTypes(const fs::path& src) {
  static const std::regex registration(R"(ENGINE_COMPONENT\(\s*([A-Za-z_][A-Za-z0-9_:]*)\s*\))");
  std::map<std::string, std::string> types;
  for (const fs::directory_entry& folder : fs::directory_iterator(src)) {
    if (!folder.is_directory() || kNotTheGame.count(folder.path().filename().string())) continue;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(folder.path())) {
      if (file.path().extension() != ".cpp") continue;
      std::ifstream in(file.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      for (std::sregex_iterator m(source.begin(), source.end(), registration), end; m != end; ++m)
        types.emplace((*m)[1].str(), fs::relative(file.path(), src.parent_path()).string());
    }
  }
  return types;
}

// The component types on the objects reachable from the roots of a scene: its objects, and whatever
// their fields refer to (templates, data assets, and what those refer to in turn).
class Reach {
 public:
  // Each scene is walked on its own: the last scene's objects are gone, and a new object may sit
  // where an old one was.
  void NextScene() { seen_.clear(); }
  void Tree(engine::GameObject& go) {
    if (!seen_.insert(&go).second) return;
    for (const auto& c : go.components()) {
      const engine::TypeInfo* info = engine::TypeRegistry::FindFor(*c);
      if (!info) continue;
      types.insert(info->name);
      engine::VisitRefs(*info, c.get(), [this](engine::Object* o) { return Follow(o); });
    }
    for (const auto& child : go.children()) Tree(*child);
  }
  std::set<std::string> types;

 private:
  engine::Object* Follow(engine::Object* o) {
    if (auto* go = dynamic_cast<engine::GameObject*>(o)) {
      Tree(Root(*go));
    } else if (auto* c = dynamic_cast<engine::Component*>(o)) {
      Tree(Root(c->gameObject()));
    } else if (auto* asset = dynamic_cast<engine::Asset*>(o); asset && seen_.insert(asset).second) {
      if (const engine::TypeInfo* info = engine::TypeRegistry::FindFor(*asset))
        engine::VisitRefs(*info, asset, [this](engine::Object* r) { return Follow(r); });
    }
    return o;
  }
  static engine::GameObject& Root(engine::GameObject& go) {
    engine::GameObject* root = &go;
    while (root->parentObject()) root = root->parentObject();
    return *root;
  }
  std::set<const engine::Object*> seen_;
};

class PlacedComponentTypes : public testsupport::EngineTest {};

TEST_F(PlacedComponentTypes, EveryGameComponentIsPlacedInASceneTheGamePlays) {
  fs::path content = fs::path(testsupport::ShippedContentFolder()).lexically_normal();
  if (content.filename().empty()) content = content.parent_path();
  const std::map<std::string, std::string> game = GameComponentTypes(content.parent_path() / "src");
  ASSERT_GT(game.size(), 100u) << "the game's registrations were not found under " << content.parent_path() / "src";
  for (const auto& [type, file] : game) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(type);
    EXPECT_TRUE(info && info->kind == engine::TypeKind::Component)
        << file << " registers '" << type << "', which is no component type";
  }

  Reach reach;
  engine::content::AssetDatabase db(content.string());
  engine::SceneData* scene = engine().CreateDetachedScene("placed component types");
  for (const engine::content::BuildListEntry& entry : engine::content::BuildList::Read(content.string())) {
    if (entry.isHole()) continue;
    db.BuildScene(entry.scene, scene);
    reach.NextScene();
    for (const auto& root : scene->roots) reach.Tree(*root);
    while (!scene->roots.empty()) engine::Object::DestroyImmediate(scene->roots.back().get());
  }

  for (const auto& [type, file] : game) {
    if (kPlacedNowhere.count(type)) {
      EXPECT_FALSE(reach.types.count(type))
          << "'" << type << "' is placed now: take it off the list of types placed nowhere";
      continue;
    }
    EXPECT_TRUE(reach.types.count(type)) << "'" << type << "' (" << file
                                         << ") is in no scene of the build list: place it where it does its job";
  }
  for (const auto& [type, why] : kPlacedNowhere)
    EXPECT_TRUE(game.count(type)) << "'" << type << "' (" << why << ") is no longer registered: take it off the list";
}

}  // namespace
