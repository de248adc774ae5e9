#pragma once
// ContentRules: checks of what a scene or prefab holds beyond its format, which only the game knows
// (an asset list shorter than a component reads, say). `lifegame check` runs every rule over the
// objects each scene and prefab file built; a rule returns one text per fault, empty when all is well.
// Folder rules (ENGINE_CONTENT_FOLDER_RULE) run once after every file, over what the check saw.
//
//   ENGINE_CONTENT_RULE(AgeStrip) {
//     return ForEachComponent<AgeLevelController>(roots, [](const AgeLevelController& c) { ... });
//   }
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/BuildList.h"
#include "platform/core/GameObject.h"

namespace engine::content {

class AssetDatabase;

using ContentRule = std::function<std::vector<std::string>(const std::vector<GameObject*>& roots)>;

void RegisterContentRule(ContentRule rule);
// Every fault of every rule, in registration order.
std::vector<std::string> CheckContentRules(const std::vector<GameObject*>& roots);

// Runs `check` on every T below the roots (inactive objects too) and gathers the non-empty results.
template <class T, class F>
std::vector<std::string> ForEachComponent(const std::vector<GameObject*>& roots, F&& check) {
  std::vector<std::string> faults;
  for (GameObject* root : roots)
    for (T* c : root->GetComponentsInChildren<T>(true))
      if (std::string fault = check(*c); !fault.empty()) faults.push_back(std::move(fault));
  return faults;
}

// What `lifegame check` saw of a whole folder, for rules across files (a scene the level settings
// name must be in the build list, say). Every data asset of the folder is loaded in `db`.
struct CheckedScene {
  std::string path;             // "scenes/umbrella"
  std::string file;             // its file name, for messages
  bool built = false;           // false: the file has a fault of its own, reported already
  std::set<std::string> types;  // the registered types of the components it placed
};
struct CheckedFolder {
  AssetDatabase* db = nullptr;
  const std::vector<BuildListEntry>* buildList = nullptr;  // null: no build list, or a faulty one
  std::vector<CheckedScene> scenes;
  // The scene of a content path ("scenes/umbrella"), or null when the folder has no such file.
  const CheckedScene* Scene(std::string_view path) const;
};
// A fault a folder rule found: the file, the JSON pointer in it and the reason.
struct ContentFault {
  std::string file;
  std::string pointer;
  std::string reason;
};
using ContentFolderRule = std::function<std::vector<ContentFault>(const CheckedFolder& folder)>;

void RegisterContentFolderRule(ContentFolderRule rule);
std::vector<ContentFault> CheckContentFolderRules(const CheckedFolder& folder);

}  // namespace engine::content

#define ENGINE_CONTENT_RULE_CAT2(a, b) a##b
#define ENGINE_CONTENT_RULE_CAT(a, b) ENGINE_CONTENT_RULE_CAT2(a, b)
// Registers a rule at start-up; the body sees `roots` and returns the faults.
#define ENGINE_CONTENT_RULE(Name)                                                                                 \
  static std::vector<std::string> ENGINE_CONTENT_RULE_CAT(ContentRule_,                                           \
                                                          Name)(const std::vector<::engine::GameObject*>& roots); \
  [[maybe_unused]] static const bool ENGINE_CONTENT_RULE_CAT(ContentRuleDone_, Name) =                            \
      (::engine::content::RegisterContentRule(&ENGINE_CONTENT_RULE_CAT(ContentRule_, Name)), true);               \
  static std::vector<std::string> ENGINE_CONTENT_RULE_CAT(ContentRule_, Name)(                                    \
      [[maybe_unused]] const std::vector<::engine::GameObject*>& roots)

// Registers a rule over a whole folder at start-up; the body sees `folder` and returns the faults.
#define ENGINE_CONTENT_FOLDER_RULE(Name)                                                                        \
  static std::vector<::engine::content::ContentFault> ENGINE_CONTENT_RULE_CAT(ContentFolderRule_, Name)(        \
      const ::engine::content::CheckedFolder& folder);                                                          \
  [[maybe_unused]] static const bool ENGINE_CONTENT_RULE_CAT(ContentFolderRuleDone_, Name) =                    \
      (::engine::content::RegisterContentFolderRule(&ENGINE_CONTENT_RULE_CAT(ContentFolderRule_, Name)), true); \
  static std::vector<::engine::content::ContentFault> ENGINE_CONTENT_RULE_CAT(ContentFolderRule_, Name)(        \
      [[maybe_unused]] const ::engine::content::CheckedFolder& folder)
