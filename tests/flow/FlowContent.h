#pragma once
// The shipped content with the example level of tests/flow/fixtures added: a content folder whose
// prefabs, assets and shipped scenes are links to the source tree, and a build list in which every
// level slot is the example level under that slot's scene name.
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/content/AssetDatabase.h"
#include "platform/core/Scene.h"

namespace flowtest {

namespace fs = std::filesystem;

inline fs::path SourceDir() {
  const char* src = std::getenv("LIFEGAME_SOURCE_DIR");
  return fs::path(src ? src : ".");
}

// The scene names of the build list by index, as content/build_list.json holds them.
inline std::vector<std::string> BuildNames() {
  return {"boot",         "age_increase",  "birth_1",         "02_Baby's_Answers", "03_Baby_Crawling",
          "choose_style", "crowd_friends", "cyber_runner",    "school_football",   "lesson_teacher",
          "exam",         "catch_up",      "school_corridor", "choose_your_love",  "daemons",
          "date_cafe",    "cafe_food",     "secret_kiss",     "just_married",      "boss_interview",
          "job_food",     "umbrella",      "choose_car",      "choose_house",      "choose_pet",
          "weighing",     "mobile_watch",  "run_with_pet",    "job_sleep",         "premium_mobile",
          "soccer",       "birth_2",       "_Family"};
}

class FlowContent {
 public:
  FlowContent() {
    const fs::path shipped = SourceDir() / "content";
    fs::create_symlink(shipped / "prefabs", folder_.path() / "prefabs");
    fs::create_symlink(shipped / "assets", folder_.path() / "assets");
    fs::create_directories(folder_.path() / "scenes");
    for (const auto& entry : fs::directory_iterator(shipped / "scenes"))
      fs::create_symlink(entry.path(), folder_.path() / "scenes" / entry.path().filename());
    fs::copy_file(SourceDir() / "tests/flow/fixtures/level_example.json", folder_.path() / "scenes/level_example.json");
  }

  std::string root() const { return folder_.dir(); }

  // Boot is an empty scene (the level frame brings the level hook); the age screen is `ageScene` (a
  // content path, or empty for an empty scene); every other index is the example level.
  void Install(const std::string& ageScene = "") const {
    engine::content::AssetDatabase::Current().SetRoot(root());
    std::vector<engine::BuildEntry> list;
    const std::vector<std::string> names = BuildNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
      std::string scene = i == 0 ? "" : i == 1 ? ageScene : "scenes/level_example";
      list.push_back({names[i], [root = root(), scene](engine::Scene) {
                        if (scene.empty()) return;
                        auto& db = engine::content::AssetDatabase::Current();
                        db.SetRoot(root);
                        db.BuildScene(scene);
                      }});
    }
    engine::SceneManager::SetBuildList(std::move(list));
  }

 private:
  testsupport::TempFolder folder_;
};

}  // namespace flowtest
