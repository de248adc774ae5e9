#include "StandInContent.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>

#include "ScenePlayTest.h"
#include "app/bot/PolicyRegistry.h"
#include "app/bot/policies/TapToMovePolicy.h"
#include "common/SceneNames.h"
#include "platform/content/BuildList.h"

namespace bot_test {
namespace fs = std::filesystem;

namespace {

constexpr int kLastIndex = SceneNames::FAMILY_INDEX;
constexpr const char* kStandInScene = "scenes/mobile_watch";

std::string StandInName(int index) { return "stand_in_" + std::to_string(index); }

// The stand-ins play as tap-to-move levels; registered once, when first needed.
void RegisterStandInPolicies(const std::vector<std::string>& names) {
  std::vector<std::string> fresh;
  for (const std::string& n : names)
    if (!bot::PolicyRegistry::ForScene(n)) fresh.push_back(n);
  if (fresh.empty()) return;
  bot::PolicyRegistry::AddScene({"StandInPolicy", fresh, [] { return std::make_unique<bot::TapToMovePolicy>(); }});
}

}  // namespace

std::string StandInContent(const testsupport::TempFolder& into) {
  const fs::path to = into.path() / "content";
  fs::copy(testsupport::ShippedContentFolder(), to, fs::copy_options::recursive);
  const auto shipped = engine::content::BuildList::Read(to.string());

  std::set<std::string> present;
  for (const auto& e : shipped)
    if (!e.isHole()) present.insert(e.name);
  nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
  std::vector<std::string> standIns;
  std::size_t bonus = 0;
  // Runs to the larger of the family index and the list's last index, so a short list is extended
  // and a long one is not cut. The size is cast before 1 is taken off, so an empty list gives -1
  // and does not wrap.
  for (int i = 0; i <= std::max<int>(kLastIndex, static_cast<int>(shipped.size()) - 1); ++i) {
    const bool held = i < static_cast<int>(shipped.size()) && !shipped[static_cast<std::size_t>(i)].isHole();
    if (held) {
      const auto& e = shipped[static_cast<std::size_t>(i)];
      scenes.push_back({{"index", i}, {"name", e.name}, {"scene", e.scene}});
      continue;
    }
    std::string name = StandInName(i);
    // Build indices 26 to 30 hold the bonus scenes, which the age screen loads by name.
    if (i >= 26 && i <= 30) {
      while (bonus < SceneNames::BONUS_SCENES.size() && present.count(std::string(SceneNames::BONUS_SCENES[bonus])))
        ++bonus;
      if (bonus < SceneNames::BONUS_SCENES.size()) {
        const std::string bonusName(SceneNames::BONUS_SCENES[bonus++]);
        // A bonus name that already has a policy is used up but not taken: this index keeps its
        // stand_in name.
        if (!bot::PolicyRegistry::ForScene(bonusName)) name = bonusName;
      }
    }
    scenes.push_back({{"index", i}, {"name", name}, {"scene", kStandInScene}});
    standIns.push_back(name);
  }
  RegisterStandInPolicies(standIns);
  std::ofstream(to / "build_list.json", std::ios::trunc) << nlohmann::ordered_json{{"scenes", scenes}}.dump(1) << "\n";
  return to.string();
}

}  // namespace bot_test
