#pragma once
// CustomToggle: one switch of the settings window ("sound" or "vibro"). The stored key is the truth;
// the toggle control next to it only reports taps, and the switch announces every state it shows.
#include <string>

#include "platform/core/Core.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

class CustomToggle : public engine::Component {
 public:
  // Configuration (scene data).
  engine::Ref<engine::RectTransform> _customToggle;  // the knob
  engine::Ref<engine::Image> _toggleOnBackGround;
  engine::Ref<engine::Image> _toggleOffBackGround;
  float _animationTime = 0.3f;
  std::string _settingsValue;           // the preference key: "sound" or "vibro"
  engine::Ref<engine::Toggle> _toggle;  // found when created

  static constexpr float kKnobOnX = 70.f;
  static constexpr float kKnobOffX = -70.f;

  // Shows the state at once, without animation.
  void InitValues(bool on);
  // The toggle control's value-changed handler: announce, store, animate.
  void OnSwitch(bool on);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Announce(bool on) const;
  void Show(bool on, float duration);
};
