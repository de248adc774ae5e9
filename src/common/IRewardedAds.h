#pragma once
// IRewardedAds: how the game asks for a rewarded video (the level flow, the runner's reward gates, the
// shop). The ad manager implements it and registers itself; a rewarded ad's success is learnt only
// through the callback.
#include <functional>
#include <string>

class IRewardedAds {
 public:
  virtual ~IRewardedAds() = default;
  // Shows a rewarded ad for `placement` if one is loaded; `reward` runs later, only if the ad grants
  // its reward. Nothing happens when no ad is ready.
  virtual void ShowRewardVideo(const std::string& placement, std::function<void()> reward) = 0;

  // The registered provider, or null (then every request does nothing).
  static IRewardedAds* Current() { return current_; }
  static void Register(IRewardedAds* provider) { current_ = provider; }
  static void Unregister(IRewardedAds* provider) {
    if (current_ == provider) current_ = nullptr;
  }

 private:
  static inline IRewardedAds* current_ = nullptr;
};
