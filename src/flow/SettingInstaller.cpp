#include "flow/SettingInstaller.h"

#include "common/ActivityManager.h"
#include "common/SceneNames.h"
#include "platform/core/Reflection.h"
#include "platform/input/Input.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/render/Camera.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenPath.h"
#include "sdk/GadsmeInit.h"

using namespace engine;

void SettingInstaller::Awake() {
  if (!I) {
    I = this;
  } else if (I.get() != this) {
    Destroy(this);  // the first installer of the scene serves; the object stays
  }
  Screen::SetSleepTimeout(Screen::NeverSleep);
}

// Slot 0 is settled first, then the bonus scenes, then the plain slot number plus one. With 24
// slots in a round, level 30 falls on slot 6 and gives "level_preview_7", while level 24 gives
// "level_preview_25" unless it is the first play. Plain slots end at 24, which keeps 25 to 30 free
// for the later rounds and the bonus scenes.
std::string SettingInstaller::AnnouncerTerm(const std::string& sceneName, int playerLevel, bool firstTimePlay) {
  const int slot = playerLevel % SceneNames::SLOTS_PER_ROUND;
  if (slot == 0) return std::string("level_preview_") + (firstTimePlay ? "1" : "25");
  struct Bonus {
    std::string_view scene;
    const char* term;
  };
  static constexpr Bonus kBonus[] = {{SceneNames::MOBILE_WATCH, "level_preview_27"},
                                     {SceneNames::RUN_WITH_PET, "level_preview_26"},
                                     {SceneNames::JOB_SLEEP, "level_preview_28"},
                                     {SceneNames::PREMIUM_MOBILE, "level_preview_29"},
                                     {SceneNames::SOCCER, "level_preview_30"}};
  for (const Bonus& b : kBonus)
    if (sceneName == b.scene) return b.term;
  return "level_preview_" + std::to_string(slot + 1);
}

void SettingInstaller::InstallLevelInitSettings() {
  gameObject().SetActive(true);
  // Keep the announcer's path animation moving while the game is frozen.
  if (auto* path = GetComponentInChildren<tween::TweenPath>(true)) path->SetUpdate(true);
  // Closing the announcer shrinks it to 0, so another showing has to start from full size.
  if (_announcerBg) _announcerBg->transform().SetLocalScale({1, 1, 1});

  Ref<SettingInstaller> self = this;
  // The last argument makes the delay ignore the time scale. With scaled time it would not end,
  // since the scale drops to 0 below.
  tween::DelayedCall(
      kAnnouncerMinShowSeconds,
      [self] {
        if (self) self->_isAnnouncerShown = true;
      },
      true);

  const int level = ActivityManager::GetPlayerLevel();
  const std::string term = AnnouncerTerm(SceneManager::GetActiveScene().name(), level,
                                         ActivityManager::FirstTimePlay() == 1);
  if (_announcerTxt) _announcerTxt->SetText(LocalizationManager::GetTranslation(term));
  if (_progressSlider && _levelSettingsSO)
    if (const auto* record = _levelSettingsSO->ForSlot(level % SceneNames::SLOTS_PER_ROUND))
      _progressSlider->SetFillAmount(record->InitSliderValue);
  Time::SetTimeScale(0.f);
}

void SettingInstaller::Update() {
  // Taps during the first two seconds are dropped, not remembered.
  if (!_isAnnouncerShown || !Input::GetMouseButtonDown(0)) return;
  // Time has to run again before the closing tween starts, as that tween follows the time scale.
  Time::SetTimeScale(1.f);
  if (GadsmeInit::instance) GadsmeInit::instance->OnGamePhaseChange(Camera::main());
  Ref<GameObject> root = &gameObject();
  auto hide = [root] {
    // Switching off the installer's own object also stops its Update(), so later taps in the level
    // do not come here.
    if (root) root->SetActive(false);
  };
  if (_announcerBg)
    tween::DOScale(_announcerBg->transform(), 0.f, kAnnouncerCloseSeconds).OnComplete(hide);
  else
    hide();
}

void SettingInstaller::OnDestroy() {
  // Leaving a scene while frozen must not freeze the next one. Only the registered installer
  // restores it: a second one removing itself must not unfreeze the first one's announcer.
  if (I.get() == this) Time::SetTimeScale(1.f);
}

ENGINE_COMPONENT(SettingInstaller) {
  Field("_levelSettingsSO", &SettingInstaller::_levelSettingsSO);
  Field("_announcerTxt", &SettingInstaller::_announcerTxt);
  Field("_announcerBg", &SettingInstaller::_announcerBg);
  Field("_progressSlider", &SettingInstaller::_progressSlider);
  Field("_levelToLoad", &SettingInstaller::_levelToLoad);
  Field("_announcerRoot", &SettingInstaller::_announcerRoot);
  Method("InstallLevelInitSettings", &SettingInstaller::InstallLevelInitSettings);
}
