#pragma once
// AdsRewardPopup: the scene-wide entry through which the finish screen asks for its interstitial.
#include <string>

#include "platform/core/Core.h"

class AdsRewardPopup : public engine::Component {
 public:
  static inline engine::Ref<AdsRewardPopup> I;

  void Awake() override;
  // Hands the request to the ad manager, which applies its own pacing.
  void ShowInter(const std::string& place);
};
