#pragma once
// AdsRewardPopup: the scene-wide entry through which the finish screen asks for its interstitial (and
// the age screen for the banner). The level flow reaches it as its IInterstitialAds.
#include <string>

#include "flow/IInterstitialAds.h"
#include "platform/core/Core.h"

class AdsRewardPopup : public engine::Component, public IInterstitialAds {
 public:
  static inline engine::Ref<AdsRewardPopup> I;

  void Awake() override;
  void OnDestroy() override;
  // Hands the request to the ad manager, which applies its own pacing.
  void ShowInter(const std::string& place) override;
  void InitializeBannerAds() override;
};
