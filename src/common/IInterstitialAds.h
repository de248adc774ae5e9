#pragma once
// IInterstitialAds: how the level flow asks for an interstitial and for the banner. The ad side
// implements it and registers itself; the pacing of interstitials is the ad manager's business.
#include <string>

class IInterstitialAds {
 public:
  virtual ~IInterstitialAds() = default;
  // Shows an interstitial for `placement` if the ad manager allows one now; nothing otherwise.
  virtual void ShowInter(const std::string& placement) = 0;
  // (Re)creates the bottom banner and shows it.
  virtual void InitializeBannerAds() = 0;

  // The registered provider, or null (then every request does nothing).
  static IInterstitialAds* Current() { return current_; }
  static void Register(IInterstitialAds* provider) { current_ = provider; }
  static void Unregister(IInterstitialAds* provider) {
    if (current_ == provider) current_ = nullptr;
  }

 private:
  static inline IInterstitialAds* current_ = nullptr;
};
