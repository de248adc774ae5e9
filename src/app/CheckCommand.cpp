#include "CheckCommand.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "platform/content/ContentCheck.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/BuildSettings.h"

namespace app {

int RunCheck(const std::string& dir) {
  int code = engine::content::RunCheck(dir, std::cout);
  const std::filesystem::path root(dir);

  // The tables and settings have formats of their own; each gets one verdict line too.
  const auto localization = root / "localization";
  if (std::filesystem::is_directory(localization)) {
    try {
      engine::LocalizationManager::LoadFolder(localization.string());
      std::cout << localization.string() << ": ok (" << engine::LocalizationManager::languages().size()
                << " languages)\n";
    } catch (const std::exception& e) {
      std::cout << e.what() << "\n";
      code = 1;
    }
  }
  const auto settings = root / "settings" / "build.json";
  if (std::filesystem::exists(settings)) {
    try {
      engine::BuildSettings::Parse(
          [&] {
            std::ifstream in(settings);
            return std::string(std::istreambuf_iterator<char>(in), {});
          }(),
          settings.string());
      std::cout << settings.string() << ": ok\n";
    } catch (const std::exception& e) {
      std::cout << e.what() << "\n";
      code = 1;
    }
  }
  return code;
}

}  // namespace app
