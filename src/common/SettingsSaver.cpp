/*
 * Stores each setting as the integer 1 or 0 under the key the caller passes.
 */
#include "common/SettingsSaver.h"

#include "platform/prefs/PlayerPrefs.h"

bool SettingsSaver::SettingEnabled(const std::string& value) { return engine::PlayerPrefs::GetInt(value, 1) == 1; }
void SettingsSaver::SetSetting(bool enabled, const std::string& value) {
  engine::PlayerPrefs::SetInt(value, enabled ? 1 : 0);
}
