#pragma once
// SettingsSaver: the on/off settings ("sound", "vibro"); absent means on.
#include <string>

class SettingsSaver {
 public:
  static inline const std::string SOUND = "sound";
  static inline const std::string VIBRO = "vibro";

  // True exactly when the stored integer (1 when absent) is 1.
  static bool SettingEnabled(const std::string& value);
  static void SetSetting(bool enabled, const std::string& value);
};
