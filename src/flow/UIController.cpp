/*
 * Turns the game's events into changes of the level HUD. The slider handlers fetch the record of
 * the current level slot through CurrentRecord() on each event, so none is kept between levels.
 * Two flags carry state from one event to the next: _isRightImage tells which kind of pick counts
 * on a one-sided slider, and _levelFailed, cleared when a level starts, holds back the finished
 * screen. Awake() has to settle which controller is registered before OnEnable() subscribes it.
 */
#include "flow/UIController.h"

#include "common/ActivityManager.h"
#include "common/GameEventHandler.h"
#include "common/PickEventHandler.h"
#include "common/SceneNames.h"
#include "flow/SettingInstaller.h"
#include "platform/content/ContentRules.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"

using namespace engine;

void UIController::Awake() {
  if (!I)
    I = this;
  else if (I.get() != this)
    Destroy(this);
}

void UIController::OnEnable() {
  // A duplicate lives until the end of the frame; it must not answer the events meanwhile.
  if (I.get() != this) return;
  GameEventHandler::onLevelStarted.Subscribe(this, &UIController::OnLevelStarted);
  GameEventHandler::onLevelFinished.Subscribe(this, &UIController::OnLevelFinished);
  GameEventHandler::onLevelFailed.Subscribe(this, &UIController::OnLevelFailed);
  GameEventHandler::onLevelSkiped.Subscribe(this, &UIController::OnLevelSkipped);
  GameEventHandler::onShowSlider.Subscribe(this, &UIController::OnShowSlider);
  PickEventHandler::onPickObject.Subscribe(this, &UIController::OnPickObject);
}

void UIController::OnDisable() {
  GameEventHandler::onLevelStarted.Unsubscribe(this, &UIController::OnLevelStarted);
  GameEventHandler::onLevelFinished.Unsubscribe(this, &UIController::OnLevelFinished);
  GameEventHandler::onLevelFailed.Unsubscribe(this, &UIController::OnLevelFailed);
  GameEventHandler::onLevelSkiped.Unsubscribe(this, &UIController::OnLevelSkipped);
  GameEventHandler::onShowSlider.Unsubscribe(this, &UIController::OnShowSlider);
  PickEventHandler::onPickObject.Unsubscribe(this, &UIController::OnPickObject);
}

// The slot repeats with every round: with 24 slots, level 30 reads the record of slot 6. Callers
// have to handle null, which leaves the slider as it is.
const LevelInitSettings* UIController::CurrentRecord() const {
  if (!SettingInstaller::I) return nullptr;
  const LevelSettingsSO* settings = SettingInstaller::I->GetLevelSettings();
  if (!settings) return nullptr;
  return settings->ForSlot(ActivityManager::GetPlayerLevel() % SceneNames::SLOTS_PER_ROUND);
}

void UIController::SetActive(const Ref<GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

void UIController::OnLevelStarted() {
  _levelFailed = false;
  SetActive(_failedScreen, false);
  SetActive(_finishedScreen, false);
  // Both end screens are already reset at this point. The record describes the level slot and not
  // the scene, so a bonus scene must not take its slider from it.
  if (SceneNames::IsOneOf(SceneManager::GetActiveScene().name(), SceneNames::BONUS_SCENES)) return;
  const LevelInitSettings* record = CurrentRecord();
  if (!record || !_oneSideUI) return;
  if (!record->HasUI) {
    _oneSideUI->gameObject().SetActive(false);
    return;
  }
  _oneSideUI->gameObject().SetActive(true);
  if (_leftImage) {
    _leftImage->gameObject().SetActive(true);
    // A record without a left sprite hides the left image, so no picture from an earlier level
    // stays there.
    if (record->UISettings.LeftUISprite)
      _leftImage->SetSprite(record->UISettings.LeftUISprite);
    else
      _leftImage->gameObject().SetActive(false);
  }
  if (_rightImage) _rightImage->SetSprite(record->UISettings.RightUISprite);
  _oneSideUI->ShowSlider();
}

// Chooses the side of a one-sided slider. The right image serves both sides: with `right` false it
// shows the left sprite, the left image is hidden, and wrong picks are the ones that count from
// then on.
void UIController::OnShowSlider(bool right) {
  _isRightImage = right;
  const LevelInitSettings* record = CurrentRecord();
  if (_leftImage) {
    _leftImage->gameObject().SetActive(false);
    if (record && record->UISettings.LeftUISprite) _leftImage->SetSprite(record->UISettings.LeftUISprite);
  }
  if (_rightImage && record)
    _rightImage->SetSprite(right ? record->UISettings.RightUISprite : record->UISettings.LeftUISprite);
  if (_oneSideUI) _oneSideUI->ShowSlider();
}

void UIController::OnLevelFailed() {
  _levelFailed = true;
  SetActive(_failedScreen, true);
}

void UIController::OnLevelFinished() {
  if (_levelFailed) return;
  if (_oneSideUI) _oneSideUI->HideSlider();
  SetActive(_failedScreen, false);
  Ref<UIController> self = this;
  // A second finish schedules a second activation, which changes nothing.
  tween::DelayedCall(kFinishedScreenDelay, [self] {
    if (self && !self->_levelFailed) SetActive(self->_finishedScreen, true);
  }).SetTarget(this);
}

// The running pulse is stopped and the scale reset first. A pick that came at scale 1.2 would
// otherwise make the new pulse start from 1.2 and return to it, leaving the image enlarged. The
// two yoyo loops take 0.1 seconds up and 0.1 seconds down, ending at 1.
void UIController::Pulse(Image& image) {
  Transform& t = image.transform();
  tween::KillTweensOf(t);
  t.SetLocalScale({1, 1, 1});
  tween::DOScale(t, kPulseScale, kPulseSeconds).SetLoops(2, tween::LoopType::Yoyo);
}

void UIController::OnPickObject(ObjectType objectType, float valueToUpdate) {
  const LevelInitSettings* record = CurrentRecord();
  if (!record || !_oneSideUI) return;
  // On a one-sided slider only picks of the chosen side count, and they pass their value on
  // unchanged, even when that side is Wrong. On a two-sided one Right passes the value and Wrong
  // its negative: a Wrong pick worth 0.1 sends 0.1 in the first case, if it counts, and -0.1 in
  // the second.
  if (record->OneSideUI) {
    const bool counts = (objectType == ObjectType::Right && _isRightImage) ||
                        (objectType == ObjectType::Wrong && !_isRightImage);
    if (!counts) return;
    // OnShowSlider() puts the chosen side's sprite on the right image, so that is the one to pulse
    // for either side.
    if (_rightImage) Pulse(*_rightImage);
    _oneSideUI->UpdateSlider(valueToUpdate);
    return;
  }
  if (objectType == ObjectType::Right) {
    if (_rightImage) Pulse(*_rightImage);
    _oneSideUI->UpdateSlider(valueToUpdate);
  } else if (objectType == ObjectType::Wrong) {
    if (_leftImage) Pulse(*_leftImage);
    _oneSideUI->UpdateSlider(-valueToUpdate);
  }
}

// The HUD looks up the record of every slot: a shorter settings list would silently hide sliders.
ENGINE_CONTENT_RULE(LevelSettingsPerSlot) {
  return engine::content::ForEachComponent<SettingInstaller>(roots, [](const SettingInstaller& installer) {
    const LevelSettingsSO* settings = installer.GetLevelSettings();
    const int have = settings ? static_cast<int>(settings->LevelInitSettings.size()) : 0;
    // An empty string means no complaint. An installer without any settings passes, since
    // CurrentRecord() answers null for it. With 20 records for 24 slots, slots 20 to 23 would have
    // none, and the message is returned.
    if (!settings || have >= SceneNames::SLOTS_PER_ROUND) return std::string();
    return Str("SettingInstaller '", installer.name(), "': its level settings ", "assets/", settings->path(),
               ".json hold ", have, " LevelInitSettings records; the ", SceneNames::SLOTS_PER_ROUND,
               " level slots need one each");
  });
}

ENGINE_COMPONENT(UIController) {
  Field("_oneSideUI", &UIController::_oneSideUI);
  Field("_leftImage", &UIController::_leftImage);
  Field("_rightImage", &UIController::_rightImage);
  Field("_failedScreen", &UIController::_failedScreen);
  Field("_finishedScreen", &UIController::_finishedScreen);
  // Scene data gives the starting side; OnShowSlider() overwrites it.
  Field("_isRightImage", &UIController::_isRightImage);
  Field("_nextBtn", &UIController::_nextBtn);
}
