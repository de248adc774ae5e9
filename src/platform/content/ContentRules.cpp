/*
 * Keeps one program-wide list of rule functions and joins the texts they return for a set of
 * objects.
 */
#include "platform/content/ContentRules.h"

namespace engine::content {
namespace {
std::vector<ContentRule>& Rules() {
  // Built on first use, because static initializers in other files register rules in no fixed
  // order.
  static std::vector<ContentRule> rules;
  return rules;
}
}  // namespace

void RegisterContentRule(ContentRule rule) { Rules().push_back(std::move(rule)); }

std::vector<std::string> CheckContentRules(const std::vector<GameObject*>& roots) {
  std::vector<std::string> faults;
  for (const ContentRule& rule : Rules()) {
    std::vector<std::string> found = rule(roots);
    faults.insert(faults.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  }
  return faults;
}

}  // namespace engine::content
