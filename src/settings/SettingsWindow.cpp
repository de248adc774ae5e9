/*
 * Shows and hides a pop-up by tweening its panel's scale and sliding its close button, and holds
 * the game's time scale at 0 in between. OpenWindow and CloseWindow both begin with
 * StopAnimations, so one can interrupt the other midway. FinishClosing is the single way out: it
 * runs when the shrink tween completes, or directly when there is no panel.
 */
#include "settings/SettingsWindow.h"

#include "platform/core/Reflection.h"
#include "platform/services/BuildSettings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

// Paired with OnDisable, so that showing the window repeatedly does not stack a second listener on
// a button.
void SettingsWindow::OnEnable() {
  if (_closeBtn) _closeBtn->onClick.AddListener(this, &SettingsWindow::CloseWindow);
  if (_privacyPolicy) _privacyPolicy->onClick.AddListener(this, &SettingsWindow::OpenPrivacyPolicy);
}

void SettingsWindow::OnDisable() {
  // Only what code added goes; the listeners wired in the scene stay.
  if (_closeBtn) _closeBtn->onClick.RemoveAllListeners();
  if (_privacyPolicy) _privacyPolicy->onClick.RemoveAllListeners();
}

void SettingsWindow::OpenWindow() {
  StopAnimations();
  gameObject().SetActive(true);
  if (_settingsWindow) {
    Transform& panel = _settingsWindow->transform();
    // The growth starts from zero even when an interrupted close left the panel at, say, 0.4.
    panel.SetLocalScale({0, 0, 0});
    tween::DOScale(panel, 1.f, _animationTime).SetEase(tween::Ease::OutBounce).SetUpdate(true);
  }
  MoveCloseButton(kCloseButtonShownX);
  Time::SetTimeScale(0.f);
}

void SettingsWindow::CloseWindow() {
  StopAnimations();
  MoveCloseButton(kCloseButtonHiddenX);
  if (!_settingsWindow) {
    FinishClosing();  // nothing to shrink: close at once rather than leave the game paused
    return;
  }
  // The tween can outlast this component, so the callback holds a Ref and tests it before use.
  Ref<SettingsWindow> self(this);
  tween::DOScale(_settingsWindow->transform(), 0.f, _animationTime).SetUpdate(true).OnComplete([self] {
    if (self) self->FinishClosing();
  });
}

void SettingsWindow::FinishClosing() {
  gameObject().SetActive(false);
  // Sets normal speed outright; a different scale in force before opening is not brought back.
  Time::SetTimeScale(1.f);
}

void SettingsWindow::StopAnimations() {
  if (_settingsWindow) tween::KillTweensOf(_settingsWindow->transform());
  if (_closeBtn) tween::KillTweensOf(_closeBtn->transform());
}

void SettingsWindow::MoveCloseButton(float x) {
  if (!_closeBtn) return;
  if (RectTransform* rect = _closeBtn->GetComponent<RectTransform>())
    tween::DOAnchorPosX(*rect, x, _animationTime).SetUpdate(true);
}

void SettingsWindow::OpenPrivacyPolicy() {
  // Without loaded build settings, or with an empty address, the button does nothing.
  if (!BuildSettings::loaded()) return;
  const std::string& address = BuildSettings::Get().privacyPolicyAddress;
  if (!address.empty()) Application::OpenURL(address);
}

ENGINE_COMPONENT(SettingsWindow) {
  Field("_animationTime", &SettingsWindow::_animationTime);
  Field("_closeBtn", &SettingsWindow::_closeBtn);
  Field("_settingsWindow", &SettingsWindow::_settingsWindow);
  Field("_privacyPolicy", &SettingsWindow::_privacyPolicy);
  Method("OpenWindow", &SettingsWindow::OpenWindow);
  Method("CloseWindow", &SettingsWindow::CloseWindow);
}
