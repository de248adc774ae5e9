#include "CheckCommand.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <vector>

#include "flow/NextLevelButtons.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/JsonFile.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/RevenueTable.h"
#include "sdk/attribution/ConfRevenues.h"

namespace app {
namespace {

// Every table must have every term some table has: a term one language lacks shows as its raw name.
std::vector<engine::content::ContentError> MissingTerms(const std::string& folder) {
  namespace fs = std::filesystem;
  using engine::content::Json;
  std::vector<std::pair<std::string, std::set<std::string>>> tables;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") tables.push_back({it->path().string(), {}});
  std::sort(tables.begin(), tables.end());
  std::map<std::string, std::string> firstHolder;  // each term and a table that has it
  for (auto& [file, terms] : tables) {
    // The tables loaded already: a fault here is a file that changed since, reported as it is.
    const Json doc = engine::content::ReadJsonFile(file);
    if (!doc.is_object() || !doc.contains("terms") || !doc["terms"].is_object()) continue;
    for (const auto& [term, text] : doc["terms"].items()) {
      terms.insert(term);
      firstHolder.emplace(term, fs::path(file).filename().string());
    }
  }
  std::vector<engine::content::ContentError> faults;
  for (const auto& [file, terms] : tables) {
    std::vector<std::string> missing;
    for (const auto& [term, holder] : firstHolder)
      if (!terms.count(term)) missing.push_back(term + " (in " + holder + ")");
    if (missing.empty()) continue;
    constexpr std::size_t kListed = 5;
    std::string list;
    for (std::size_t i = 0; i < std::min(kListed, missing.size()); ++i) list += (i ? ", " : "") + missing[i];
    if (missing.size() > kListed) list += ", and " + std::to_string(missing.size() - kListed) + " more";
    faults.emplace_back(file, "/terms",
                        std::to_string(missing.size()) + (missing.size() == 1 ? " term" : " terms") +
                            " of the other tables missing, which the game would show by its name: " + list);
  }
  return faults;
}

bool IsWholeNumber(const std::string& text) {
  return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
}

// The remote values the game reads, each handed over as text by the progression SDK (the headless
// host reads them from settings/remote_config.json). Any other key changes nothing in the game: a
// misspelt key would quietly leave a tuning untried.
struct RemoteValue {
  const std::string& key;
  bool (*valid)(const std::string&);
  const char* form;
};
const RemoteValue kRemoteValues[] = {
    {NextLevelButtons::LEVEL_ADS_KEY, IsWholeNumber,
     "a whole number as text, such as \"3\" (the player level of the first interstitial)"}};

std::vector<engine::content::ContentError> RemoteConfigFaults(const std::string& file) {
  using engine::content::ContentError;
  const engine::content::Json doc = engine::content::ReadJsonFile(file, engine::content::JsonEcho::Quote,
                                                                  "an object of remote values, {\"level_ads\": \"5\"}");
  if (!doc.is_object()) throw ContentError(file, "", "expected an object of remote values, {\"level_ads\": \"5\"}");
  std::vector<ContentError> faults;
  for (const auto& [key, value] : doc.items()) {
    const std::string at = engine::content::PointerJoin("", key);
    const RemoteValue* known = nullptr;
    for (const RemoteValue& r : kRemoteValues)
      if (r.key == key) known = &r;
    if (!known) {
      std::string keys;
      for (const RemoteValue& r : kRemoteValues) keys += (keys.empty() ? "" : ", ") + r.key;
      faults.emplace_back(file, at, "not a remote value the game reads (it reads " + keys + ")");
    } else if (!value.is_string()) {
      faults.emplace_back(file, at, "a remote value is text, got " + value.dump());
    } else if (!known->valid(value.get<std::string>())) {
      faults.emplace_back(file, at, std::string("expected ") + known->form + ", got " + value.dump());
    }
  }
  return faults;
}

}  // namespace

int RunCheck(const std::string& dir, bool json) { return RunCheck(dir, std::cout, json); }

int RunCheck(const std::string& dir, std::ostream& out, bool json) {
  namespace fs = std::filesystem;
  const fs::path root(dir);
  // Whatever lies at these paths is checked, a broken link too; only an absent one is skipped.
  const auto present = [](const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
  };

  // The tables and settings have formats of their own; each gets one verdict line too.
  std::vector<engine::content::ExtraCheck> extra;
  const std::string localization = (root / "localization").string();
  if (present(localization)) {
    extra.push_back({localization,
                     [localization] {
                       engine::LocalizationManager::LoadFolder(localization);
                       return " (" + std::to_string(engine::LocalizationManager::languages().size()) + " languages)";
                     },
                     [localization] { return MissingTerms(localization); }});
  }
  const std::string settings = (root / "settings" / "build.json").string();
  if (present(settings)) {
    extra.push_back({settings,
                     [settings] {
                       engine::BuildSettings::Load(settings);
                       return std::string();
                     },
                     {}});
  }
  const std::string revenues = (root / Korvel::Internal::Attribution::ConfRevenues::kFile).string();
  if (present(revenues)) {
    extra.push_back({revenues,
                     [revenues] {
                       const auto tables = Korvel::Internal::Attribution::ConfRevenues::Load(revenues);
                       return " (" + std::to_string(tables.hc.size()) + " hypercasual and " +
                              std::to_string(tables.idle.size()) + " idle rows)";
                     },
                     {}});
  }
  const std::string payouts = (root / "settings" / "ad_revenue.json").string();
  if (present(payouts)) {
    extra.push_back({payouts,
                     [payouts] {
                       engine::RevenueTable::Load(payouts);
                       return std::string();
                     },
                     {}});
  }
  const std::string remote = (root / "settings" / "remote_config.json").string();
  if (present(remote)) {
    // Read once: the faults are found while loading and listed after it.
    auto found = std::make_shared<std::vector<engine::content::ContentError>>();
    extra.push_back({remote,
                     [remote, found] {
                       *found = RemoteConfigFaults(remote);
                       return std::string();
                     },
                     [found] { return *found; }});
  }
  engine::content::CheckOptions options;
  options.json = json;
  return engine::content::RunCheck(dir, out, extra, options);
}

}  // namespace app
