#pragma once
// Stand-ins for the ad manager: the test decides whether an ad is ready and whether it pays.
#include <functional>
#include <string>
#include <vector>

#include "common/IInterstitialAds.h"
#include "common/IRewardedAds.h"

namespace flowtest {

struct FakeRewardedAds : IRewardedAds {
  bool ready = true;
  bool grant = false;  // run the reward at once when shown
  std::vector<std::string> placements;
  std::function<void()> pendingReward;  // the last reward offered, for the test to grant later
  void ShowRewardVideo(const std::string& placement, std::function<void()> reward) override {
    if (!ready) return;
    placements.push_back(placement);
    pendingReward = reward;
    if (grant && reward) reward();
  }
};

struct FakeInterstitialAds : IInterstitialAds {
  std::vector<std::string> placements;
  int banners = 0;
  void ShowInter(const std::string& placement) override { placements.push_back(placement); }
  void InitializeBannerAds() override { ++banners; }
};

// Registers both doubles for the life of the object.
struct AdDoubles {
  FakeRewardedAds rewarded;
  FakeInterstitialAds interstitial;
  AdDoubles() {
    IRewardedAds::Register(&rewarded);
    IInterstitialAds::Register(&interstitial);
  }
  ~AdDoubles() {
    IRewardedAds::Unregister(&rewarded);
    IInterstitialAds::Unregister(&interstitial);
  }
  AdDoubles(const AdDoubles&) = delete;
  AdDoubles& operator=(const AdDoubles&) = delete;
};

}  // namespace flowtest
