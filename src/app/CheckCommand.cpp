#include "CheckCommand.h"

#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "platform/content/ContentCheck.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/RevenueTable.h"
#include "sdk/attribution/ConfRevenues.h"

namespace app {

int RunCheck(const std::string& dir) { return RunCheck(dir, std::cout); }

int RunCheck(const std::string& dir, std::ostream& out) {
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
    extra.push_back({localization, [localization] {
                       engine::LocalizationManager::LoadFolder(localization);
                       return " (" + std::to_string(engine::LocalizationManager::languages().size()) + " languages)";
                     }});
  }
  const std::string settings = (root / "settings" / "build.json").string();
  if (present(settings)) {
    extra.push_back({settings, [settings] {
                       engine::BuildSettings::Load(settings);
                       return std::string();
                     }});
  }
  const std::string revenues = (root / Korvel::Internal::Attribution::ConfRevenues::kFile).string();
  if (present(revenues)) {
    extra.push_back({revenues, [revenues] {
                       const auto tables = Korvel::Internal::Attribution::ConfRevenues::Load(revenues);
                       return " (" + std::to_string(tables.hc.size()) + " hypercasual and " +
                              std::to_string(tables.idle.size()) + " idle rows)";
                     }});
  }
  const std::string payouts = (root / "settings" / "ad_revenue.json").string();
  if (present(payouts)) {
    extra.push_back({payouts, [payouts] {
                       engine::RevenueTable::Load(payouts);
                       return std::string();
                     }});
  }
  return engine::content::RunCheck(dir, out, extra);
}

}  // namespace app
