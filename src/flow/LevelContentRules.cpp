// Rules across the content folder that only the level sequence knows: every level scene of the
// build list is on the level frame, and the level settings name scenes the build list holds.
#include <set>
#include <string>

#include "common/SceneNames.h"
#include "flow/LevelSettingsSO.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentRules.h"
#include "platform/core/Debug.h"

namespace {
// The frame carries the level hook: a level scene without it never starts (autoplay waits for a
// level that never comes).
constexpr const char* kFrameComponent = "LevelController";
}  // namespace

ENGINE_CONTENT_FOLDER_RULE(LevelScenesOnTheFrame) {
  std::vector<engine::content::ContentFault> faults;
  if (!folder.buildList) return faults;
  const auto& list = *folder.buildList;
  for (std::size_t index = SceneNames::FIRST_SLOT_INDEX; index < list.size(); ++index) {
    const engine::content::BuildListEntry& entry = list[index];
    // The family screen is reached from the age screen and goes back to it: not a level.
    if (entry.isHole() || index == static_cast<std::size_t>(SceneNames::FAMILY_INDEX)) continue;
    const engine::content::CheckedScene* scene = folder.Scene(entry.scene);
    if (!scene || !scene->built || scene->types.count(kFrameComponent)) continue;
    faults.push_back({scene->file, "/objects",
                      engine::Str("build index ", index, " (\"", entry.name,
                                  "\") is a level, and a level scene starts "
                                  "with an instance of prefabs/level_frame: this one has no ",
                                  kFrameComponent)});
  }
  return faults;
}

ENGINE_CONTENT_FOLDER_RULE(LevelSettingsNameBuiltScenes) {
  std::vector<engine::content::ContentFault> faults;
  if (!folder.buildList) return faults;
  std::set<std::string> names;
  for (const engine::content::BuildListEntry& e : *folder.buildList)
    if (!e.isHole()) names.insert(e.name);
  for (engine::Asset* asset : folder.db->LoadedAssets()) {
    const auto* settings = dynamic_cast<const LevelSettingsSO*>(asset);
    if (!settings) continue;
    for (std::size_t i = 0; i < settings->LevelInitSettings.size(); ++i) {
      const std::string& name = settings->LevelInitSettings[i].LevelName;
      if (name.empty() || names.count(name)) continue;
      faults.push_back({folder.db->AssetFile(settings->path()), engine::Str("/LevelInitSettings/", i, "/LevelName"),
                        engine::Str("slot ", i, " names the scene '", name, "', which the build list does not hold")});
    }
  }
  return faults;
}
