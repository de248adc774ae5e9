#pragma once
// BaseUI: the HUD's progress slider: a root that slides in and out and a filled bar. The two kinds
// differ only in where the bar starts: OneSideUI runs from empty to full, DoubleSideUI is a tug of war
// that starts in the middle.
#include "flow/IBaseLevelUI.h"
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

class BaseUI : public engine::Component, public IBaseLevelUI {
 public:
  // Configuration (scene data).
  engine::Ref<engine::RectTransform> _sliderRoot;
  engine::Ref<engine::Image> _progressValue;

  static constexpr float kShownY = -230.f;
  static constexpr float kHiddenY = 500.f;
  static constexpr float kSlideSeconds = 1.f;
  static constexpr float kFillSeconds = 0.2f;

  void HideSlider() override;
  void ShowSlider() override;
  // Moves the bar by `valueToUpdate` over 0.2 s. A pick while the bar is still moving adds to where
  // the bar is heading, so quick picks lose nothing.
  void UpdateSlider(float valueToUpdate) override;

  // Where the bar is heading (its fill once the running move ends).
  float targetFill() const { return _targetFill; }

  void OnEnable() override;

 protected:
  virtual float StartFill() const = 0;

 private:
  float _targetFill = 0.f;
  engine::tween::Tween _fillTween;
};

class OneSideUI : public BaseUI {
 protected:
  float StartFill() const override { return 0.f; }
};

class DoubleSideUI : public BaseUI {
 protected:
  float StartFill() const override { return 0.5f; }
};
