#pragma once
// MaxAdsManager: the one way the game shows advertising. It lives in the boot scene for the whole run:
// it starts the mediation SDK, keeps one interstitial and one rewarded ad loaded (retrying failed
// loads with a growing delay), shows the bottom banner, paces interstitials by a cool-down, hands a
// rewarded ad's reward back through the caller's callback, and reports every shown ad. When it starts
// it also routes the boot scene to the player's level.
//
// The SDK key and the ad-unit identifiers come from the build settings; they never reach the log.
#include <functional>
#include <string>

#include "ads/IMediationAdManager.h"
#include "common/IInterstitialAds.h"
#include "common/IRewardedAds.h"
#include "platform/core/Core.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/IMediation.h"

class MaxAdsManager : public engine::Component,
                      public IMediationAdManager,
                      public IRewardedAds,
                      public IInterstitialAds {
 public:
  static inline engine::Ref<MaxAdsManager> instance;

  static inline const std::string NETWORK_NAME = "MAX";
  static inline const std::string MAIN_SCREEN_PLACEMENT = "MainScreen";
  static inline const std::string REWARD_CLICK_EVENT_PREFIX = "ad_reward_click_";
  static constexpr int kRewardClickEventEvery = 5;
  static constexpr int kMaxRetryExponent = 6;  // retries wait 2, 4, ... 64 s, then 64 s for ever

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Shows the interstitial if the cool-down has passed, the SDK is ready and an ad is loaded. Every
  // attempt past the gate restarts the cool-down, shown or not.
  void ShowInter(const std::string& placement) override;
  // Keeps `func` as the reward callback (replacing any earlier one) and shows the rewarded ad if one
  // is loaded. `func` runs later, once, only when the ad grants its reward.
  void ShowRewardVideo(const std::string& placement, std::function<void()> func) override;
  // (Re)creates the bottom banner on white and shows it at "MainScreen".
  void InitializeBannerAds() override;
  void ShowBaner(const std::string& placement);
  // IMediationAdManager
  void RequestAllAds() override;

  bool AdsInit() const { return adsInit_; }
  bool isAdCanShow() const { return _isAdCanShow; }
  float timeSinceReward() const { return _timeSinceReward; }
  bool hasRewardDelegate() const { return static_cast<bool>(rewardDelegate); }
  int interRetryAttempt() const { return interRetryAttempt_; }
  int rewardRetryAttempt() const { return rewardRetryAttempt_; }
  // Seconds until the scheduled retry of a failed load runs; negative when none is scheduled.
  float interRetryIn() const { return interRetry_.remaining; }
  float rewardRetryIn() const { return rewardRetry_.remaining; }
  // The delay before the retry that follows `failures` consecutive load failures.
  static float RetryDelay(int failures);

  void LoadInterstitial();
  void LoadRewardedAd();

 private:
  // A load scheduled after a failure, counted down in game time as the engine's timers are.
  struct Retry {
    float remaining = -1.f;
    void Schedule(float seconds) { remaining = seconds; }
    // True once, when the countdown ends.
    bool Tick(float dt);
  };

  // Reads the build settings of this run's content folder. False (with the error logged and the
  // program asked to stop) when the file is missing or faulty.
  bool ReadSettings();
  void OnSdkInitialized(const engine::SdkConfiguration& config);
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void Unsubscribe();

  void OnInterstitialLoaded(const std::string& adUnit, const engine::AdInfo& info);
  void OnInterstitialLoadFailed(const std::string& adUnit, const engine::AdError& error);
  void OnInterstitialFailedToDisplay(const std::string& adUnit, const engine::AdError& error,
                                     const engine::AdInfo& info);
  void OnInterstitialHidden(const std::string& adUnit, const engine::AdInfo& info);
  void OnRewardedLoaded(const std::string& adUnit, const engine::AdInfo& info);
  void OnRewardedLoadFailed(const std::string& adUnit, const engine::AdError& error);
  void OnRewardedFailedToDisplay(const std::string& adUnit, const engine::AdError& error, const engine::AdInfo& info);
  void OnRewardedClicked(const std::string& adUnit, const engine::AdInfo& info);
  void OnRewardedHidden(const std::string& adUnit, const engine::AdInfo& info);
  void OnRewardedReceivedReward(const std::string& adUnit, const engine::AdReward& reward, const engine::AdInfo& info);

  bool _isAdCanShow = true;
  float _timeSinceReward = 0.f;
  float _delayToNextAds = 30.f;
  bool adsInit_ = false;
  std::function<void()> rewardDelegate;
  int interRetryAttempt_ = 0;
  int rewardRetryAttempt_ = 0;
  Retry interRetry_;
  Retry rewardRetry_;

  std::string sdkKey_;
  engine::AdUnitIdentifiers adUnits_;
  bool settingsRead_ = false;
  bool subscribedInit_ = false;
  bool subscribedInter_ = false;
  bool subscribedRewarded_ = false;
};
