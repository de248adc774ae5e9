#pragma once
// SettingInstaller: one per level scene. When the level has loaded it freezes the game behind the level
// announcer (title and progress picture) and waits for the first tap after two seconds of real time.
// It also holds the per-slot level settings the HUD reads.
#include <string>

#include "flow/LevelSettingsSO.h"
#include "platform/core/Core.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class SettingInstaller : public engine::Component {
 public:
  static inline engine::Ref<SettingInstaller> I;
  static constexpr float kAnnouncerMinShowSeconds = 2.f;
  static constexpr float kAnnouncerCloseSeconds = 0.5f;

  engine::Ref<LevelSettingsSO> _levelSettingsSO;
  engine::Ref<engine::Text> _announcerTxt;
  engine::Ref<engine::RectTransform> _announcerBg;
  engine::Ref<engine::Image> _progressSlider;
  int _levelToLoad = 0;                            // not read
  engine::Ref<engine::GameObject> _announcerRoot;  // not read

  LevelSettingsSO* GetLevelSettings() const { return _levelSettingsSO.get(); }
  bool isAnnouncerShown() const { return _isAnnouncerShown; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Called by the level controller after each load of a level scene, before level started.
  void InstallLevelInitSettings();
  // The announcer's title term for the active scene and the player level.
  static std::string AnnouncerTerm(const std::string& sceneName, int playerLevel, bool firstTimePlay);

 private:
  bool _isAnnouncerShown = false;
};
