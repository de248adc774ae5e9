/*
 * Ties a UI toggle to one saved setting, named by _settingsValue. Awake reads the stored state,
 * pushes it into the control and tells the rest of the game. Each later flip goes through
 * OnSwitch, which announces, stores and animates it. Both paths draw through Show, at once or over
 * _animationTime.
 */
#include "settings/CustomToggle.h"

#include "common/SettingsEventHandler.h"
#include "common/SettingsSaver.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

void CustomToggle::Awake() {
  _toggle = GetComponent<Toggle>();
  const bool stored = SettingsSaver::SettingEnabled(_settingsValue);
  if (_toggle) {
    _toggle->onValueChanged.AddListener(this, &CustomToggle::OnSwitch);
    _toggle->SetIsOn(stored);  // reaches OnSwitch when the control showed the other state
  }
  // If SetIsOn has just triggered OnSwitch, an animation is already running; this cancels it and
  // jumps to the stored state.
  InitValues(stored);
  // Needed when the control already showed the stored state, since OnSwitch then never ran.
  // Otherwise listeners hear the same state twice.
  Announce(stored);
}

// The control may outlive this component, so it must not keep a listener pointing here.
void CustomToggle::OnDestroy() {
  if (_toggle) _toggle->onValueChanged.RemoveListener(this, &CustomToggle::OnSwitch);
}

void CustomToggle::InitValues(bool on) { Show(on, 0.f); }

// Listeners are told before the setting is stored, so they should use the state passed to them
// rather than read the saved one.
void CustomToggle::OnSwitch(bool on) {
  Announce(on);
  SettingsSaver::SetSetting(on, _settingsValue);
  Show(on, _animationTime);
}

// A key other than these two raises no event, though OnSwitch still saves and animates it.
void CustomToggle::Announce(bool on) const {
  if (_settingsValue == SettingsSaver::VIBRO)
    SettingsEventHandler::RaiseOnSwitchVibro(on);
  else if (_settingsValue == SettingsSaver::SOUND)
    SettingsEventHandler::RaiseOnSwitchSound(on);
}

void CustomToggle::Show(bool on, float duration) {
  const float offAlpha = on ? 0.f : 1.f;
  const float onAlpha = on ? 1.f : 0.f;
  const float knobX = on ? kKnobOnX : kKnobOffX;
  // A switch flipped again mid-animation starts over from where it is; the old animation must not
  // keep pulling towards the old state.
  if (_toggleOffBackGround) tween::KillTweensOf(*_toggleOffBackGround);
  if (_toggleOnBackGround) tween::KillTweensOf(*_toggleOnBackGround);
  if (_customToggle) tween::KillTweensOf(_customToggle->transform());
  // An _animationTime of zero or less also lands here, so the switch jumps instead of animating.
  if (duration <= 0.f) {
    if (_toggleOffBackGround) _toggleOffBackGround->SetAlpha(offAlpha);
    if (_toggleOnBackGround) _toggleOnBackGround->SetAlpha(onAlpha);
    if (_customToggle) {
      // Only x changes; the knob keeps the height it was laid out with.
      Vector2 p = _customToggle->anchoredPosition();
      p.x = knobX;
      _customToggle->SetAnchoredPosition(p);
    }
    return;
  }
  // Real time: the switches are used while the settings window holds game time at 0.
  if (_toggleOffBackGround) tween::DOFade(*_toggleOffBackGround, offAlpha, duration).SetUpdate(true);
  if (_toggleOnBackGround) tween::DOFade(*_toggleOnBackGround, onAlpha, duration).SetUpdate(true);
  if (_customToggle) tween::DOAnchorPosX(*_customToggle, knobX, duration).SetUpdate(true);
}

ENGINE_COMPONENT(CustomToggle) {
  Field("_customToggle", &CustomToggle::_customToggle);
  Field("_toggleOnBackGround", &CustomToggle::_toggleOnBackGround);
  Field("_toggleOffBackGround", &CustomToggle::_toggleOffBackGround);
  Field("_animationTime", &CustomToggle::_animationTime);
  Field("_settingsValue", &CustomToggle::_settingsValue);
  Field("_toggle", &CustomToggle::_toggle);
  Method("InitValues", &CustomToggle::InitValues);
  Method("OnSwitch", &CustomToggle::OnSwitch);
}
