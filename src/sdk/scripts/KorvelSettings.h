#pragma once
// KorvelSettings: the SDK's settings asset, content/assets/Korvel/Settings.json.
#include <string>

#include "platform/core/Asset.h"

namespace Korvel::Internal::Scripts {

enum class GameGenre { Hypercasual = 0, Idle = 1 };

class KorvelSettings : public engine::ScriptableObject {
 public:
  static constexpr const char* SETTING_RESOURCES_PATH = "Korvel/Settings";

  // The daily notification time, "HH:MM" in 24-hour local time, or "skip" (any case) for none.
  std::string pushNotificationTime = "20:00";
  GameGenre gameGenre = GameGenre::Hypercasual;
  // Carried for the store build's analytics dashboards; the SDK code never reads them.
  std::string androidAnalyticsKey;
  std::string iosAnalyticsKey;
  std::string socialAppId;

  // The asset from the running content folder; null when there is no such file. A file that is
  // there but broken throws engine::content::ContentError naming the file and the entry.
  static KorvelSettings* Load();
};

}  // namespace Korvel::Internal::Scripts
