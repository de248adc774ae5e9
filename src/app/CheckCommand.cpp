#include "CheckCommand.h"

#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "platform/content/ContentCheck.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/BuildSettings.h"

namespace app {

int RunCheck(const std::string& dir) {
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
  return engine::content::RunCheck(dir, std::cout, extra);
}

}  // namespace app
