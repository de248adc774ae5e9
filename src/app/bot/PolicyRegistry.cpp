/*
 * Holds the registered policies in two lists that the Add functions fill during static
 * initialisation and the lookups read. Lookups hand out pointers into those lists, so they stay
 * valid only until the next registration, which may move the entries.
 */
#include "app/bot/PolicyRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace bot {
namespace {

// Function-local statics: registrations run during static initialisation of other files.
std::vector<ScenePolicyEntry>& ScenePolicies() {
  static std::vector<ScenePolicyEntry> list;
  return list;
}
std::vector<WindowPolicyEntry>& WindowPolicies() {
  static std::vector<WindowPolicyEntry> list;
  return list;
}

}  // namespace

const char* AimName(Aim aim) { return aim == Aim::Win ? "win" : "lose"; }

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Won: return "won";
    case Outcome::Lost: return "lost";
    case Outcome::None: break;
  }
  return "none";
}

bool PolicyRegistry::AddScene(ScenePolicyEntry entry) {
  // Checked before the entry is moved into the list, so a clash throws with the list unchanged and
  // entry.name still readable.
  for (const std::string& scene : entry.scenes)
    if (const ScenePolicyEntry* other = ForScene(scene))
      throw std::logic_error("bot policies " + other->name + " and " + entry.name + " both play scene '" + scene + "'");
  ScenePolicies().push_back(std::move(entry));
  // The value lets the registration macros run this as the initialiser of a static bool.
  return true;
}

bool PolicyRegistry::AddWindow(WindowPolicyEntry entry) {
  WindowPolicies().push_back(std::move(entry));
  return true;
}

const ScenePolicyEntry* PolicyRegistry::ForScene(std::string_view scene) {
  for (const ScenePolicyEntry& e : ScenePolicies())
    if (std::find(e.scenes.begin(), e.scenes.end(), scene) != e.scenes.end()) return &e;
  return nullptr;
}

std::vector<const WindowPolicyEntry*> PolicyRegistry::Windows() {
  std::vector<const WindowPolicyEntry*> out;
  for (const WindowPolicyEntry& e : WindowPolicies()) out.push_back(&e);
  // Registration order across source files is unspecified; sorting by order, then name, makes the
  // sequence repeatable.
  std::sort(out.begin(), out.end(),
            [](auto* a, auto* b) { return a->order != b->order ? a->order < b->order : a->name < b->name; });
  return out;
}

std::vector<const ScenePolicyEntry*> PolicyRegistry::Scenes() {
  std::vector<const ScenePolicyEntry*> out;
  // Unsorted: entries come in registration order.
  for (const ScenePolicyEntry& e : ScenePolicies()) out.push_back(&e);
  return out;
}

}  // namespace bot
