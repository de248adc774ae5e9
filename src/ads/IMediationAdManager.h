#pragma once
// IMediationAdManager: what the connectivity watch needs of the ad manager, without knowing which one.
class IMediationAdManager {
 public:
  virtual ~IMediationAdManager() = default;
  // Loads an interstitial and a rewarded ad and shows the banner.
  virtual void RequestAllAds() = 0;
};
