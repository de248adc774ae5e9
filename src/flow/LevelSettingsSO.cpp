/*
 * Looks up level settings by slot and registers the records and assets with reflection, which ties
 * each data key to its member. UISettings is registered as a record of its own because
 * LevelInitSettings nests it.
 */
#include "flow/LevelSettingsSO.h"

#include "platform/core/Reflection.h"

// Slots count from 0: with 24 records, 23 gives the last one, while 24 and -1 give null. The
// pointer leads into the vector, so it goes stale if the vector is resized.
const ::LevelInitSettings* LevelSettingsSO::ForSlot(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(LevelInitSettings.size())) return nullptr;
  return &LevelInitSettings[static_cast<std::size_t>(slot)];
}

ENGINE_RECORD(UISettings) {
  Field("LeftUISprite", &UISettings::LeftUISprite);
  Field("RightUISprite", &UISettings::RightUISprite);
  Field("SliderImage", &UISettings::SliderImage);
}

ENGINE_RECORD(LevelInitSettings) {
  Field("LevelName", &LevelInitSettings::LevelName);
  Field("CoinsCount", &LevelInitSettings::CoinsCount).Min(0);
  Field("LevelTypeText", &LevelInitSettings::LevelTypeText);
  Field("InitSliderValue", &LevelInitSettings::InitSliderValue).Range(0, 1);  // the announcer's fill
  Field("HasUI", &LevelInitSettings::HasUI);
  Field("OneSideUI", &LevelInitSettings::OneSideUI);
  Field("UISettings", &LevelInitSettings::UISettings);
}

ENGINE_ASSET(LevelSettingsSO) { Field("LevelInitSettings", &LevelSettingsSO::LevelInitSettings); }

ENGINE_ASSET(GameSettings) {
  Field("PlayerRunnerSpeed", &GameSettings::PlayerRunnerSpeed);
  Field("PlayerJoystickSpeed", &GameSettings::PlayerJoystickSpeed);
}
