#pragma once
// NextPlayRoundPopup: the end of a round of 24 levels on the age screen: play the next round now
// (with a rewarded-ad offer that is not waited for), or not now, which brings back the next button.
#include "platform/core/Core.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

class NextPlayRoundPopup : public engine::Component {
 public:
  static constexpr float kNotNowDelay = 2.f;

  // Configuration (scene data).
  engine::Ref<engine::Button> _playNowRewardBtn;
  engine::Ref<engine::Button> _notNowBtn;
  engine::Ref<engine::RectTransform> _popupRoot;
  float _animationTime = 0.5f;
  engine::Ref<engine::GameObject> _nextBtn;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnPlayNow();
  void OnNotNow();
};
