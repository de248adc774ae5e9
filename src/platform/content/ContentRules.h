#pragma once
// ContentRules: checks of what a scene or prefab holds beyond its format, which only the game knows
// (an asset list shorter than a component reads, say). `lifegame check` runs every rule over the
// objects each scene and prefab file built; a rule returns one text per fault, empty when all is well.
//
//   ENGINE_CONTENT_RULE(AgeStrip) {
//     return ForEachComponent<AgeLevelController>(roots, [](const AgeLevelController& c) { ... });
//   }
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace engine::content {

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

}  // namespace engine::content

#define ENGINE_CONTENT_RULE_CAT2(a, b) a##b
#define ENGINE_CONTENT_RULE_CAT(a, b) ENGINE_CONTENT_RULE_CAT2(a, b)
// Registers a rule at start-up; the body sees `roots` and returns the faults.
#define ENGINE_CONTENT_RULE(Name)                                                                        \
  static std::vector<std::string> ENGINE_CONTENT_RULE_CAT(ContentRule_, Name)(                          \
      const std::vector<::engine::GameObject*>& roots);                                                  \
  [[maybe_unused]] static const bool ENGINE_CONTENT_RULE_CAT(ContentRuleDone_, Name) =                  \
      (::engine::content::RegisterContentRule(&ENGINE_CONTENT_RULE_CAT(ContentRule_, Name)), true);    \
  static std::vector<std::string> ENGINE_CONTENT_RULE_CAT(ContentRule_, Name)(                          \
      [[maybe_unused]] const std::vector<::engine::GameObject*>& roots)
