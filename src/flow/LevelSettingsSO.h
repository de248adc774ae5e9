#pragma once
// The per-slot level settings: whether the HUD shows its progress slider, with which pictures, and the
// announcer's progress fill. One record per level slot (24).
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

struct UISettings {
  engine::Ref<engine::Sprite> LeftUISprite;
  engine::Ref<engine::Sprite> RightUISprite;
  engine::Ref<engine::Sprite> SliderImage;  // not read by code
};

struct LevelInitSettings {
  std::string LevelName;      // not read by code
  int CoinsCount = 0;         // not read by code
  std::string LevelTypeText;  // not read by code
  float InitSliderValue = 0.f;
  bool HasUI = false;
  bool OneSideUI = false;
  ::UISettings UISettings;
};

class LevelSettingsSO : public engine::ScriptableObject {
 public:
  std::vector<::LevelInitSettings> LevelInitSettings;

  // The record of a level slot; null when the asset has none for it.
  const ::LevelInitSettings* ForSlot(int slot) const;
};

// Declared movement speeds; the controllers keep their own.
class GameSettings : public engine::ScriptableObject {
 public:
  float PlayerRunnerSpeed = 5.f;
  float PlayerJoystickSpeed = 5.f;
};
