#pragma once
// GiftFillImage: the gift progress bar of the finish menu. Each finished level moves it a quarter
// further; at full the finish menu opens the gift.
#include "flow/IWindow.h"
#include "platform/core/Core.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class GiftFillImage : public engine::Component, public IWindow {
 public:
  static constexpr float kStep = 0.25f;

  // Configuration (scene data).
  engine::Ref<engine::Image> _giftFillProgress;
  engine::Ref<engine::Text> _giftFillText;
  engine::Ref<engine::RectTransform> _giftRoot;
  float _animationTime = 0.5f;

  engine::RectTransform* GiftRoot() const { return _giftRoot.get(); }
  // Where the bar is heading: its fill now plus a quarter. Writing it sets the fill.
  float GiftFillAmount() const;
  void SetGiftFillAmount(float value);

  // The label's number for a progress: the whole part of progress x 100.
  static int Percent(float progress);

  void Show() override;
  void Hide() override;

  void OnEnable() override;
};
