/*
 * Keeps two lists of check functions, one for the objects of a file and one for a whole folder,
 * and runs each list in registration order, gathering the faults its rules return.
 */
#include "platform/content/ContentRules.h"

namespace engine::content {
namespace {
// Built on first use: the rule macros register while statics are initialised, when a vector at
// namespace scope might not exist yet.
std::vector<ContentRule>& Rules() {
  static std::vector<ContentRule> rules;
  return rules;
}
std::vector<ContentFolderRule>& FolderRules() {
  static std::vector<ContentFolderRule> rules;
  return rules;
}
}  // namespace

void RegisterContentRule(ContentRule rule) { Rules().push_back(std::move(rule)); }

std::vector<std::string> CheckContentRules(const std::vector<GameObject*>& roots) {
  std::vector<std::string> faults;
  for (const ContentRule& rule : Rules()) {
    std::vector<std::string> found = rule(roots);
    // found ends with this pass, so its texts are moved, not copied.
    faults.insert(faults.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  }
  return faults;
}

const CheckedScene* CheckedFolder::Scene(std::string_view path) const {
  for (const CheckedScene& s : scenes)
    if (s.path == path) return &s;
  return nullptr;
}

void RegisterContentFolderRule(ContentFolderRule rule) { FolderRules().push_back(std::move(rule)); }

std::vector<ContentFault> CheckContentFolderRules(const CheckedFolder& folder) {
  std::vector<ContentFault> faults;
  for (const ContentFolderRule& rule : FolderRules()) {
    std::vector<ContentFault> found = rule(folder);
    faults.insert(faults.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  }
  return faults;
}

}  // namespace engine::content
