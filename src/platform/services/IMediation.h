#pragma once
// IMediation: the ad-mediation SDK as the game calls it: initialisation, interstitial and rewarded
// ads (load, readiness, show), one banner per ad unit, and the SDK's notices as events. Every event
// is raised on the main thread inside the frame loop, never inside the call that caused it.
#include <string>

#include "platform/core/Event.h"
#include "platform/math/Math.h"

namespace engine {

enum class AdFormat { Interstitial, Rewarded, Banner };
// "interstitial", "rewarded", "banner"
inline const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: return "banner";
  }
  return "interstitial";
}

// What the SDK says about one ad.
struct AdInfo {
  std::string adUnitIdentifier;
  AdFormat format = AdFormat::Interstitial;
  std::string networkName;  // the network that served the ad
  std::string placement;    // as passed to the show call; empty for loads
  double revenue = 0.0;     // US dollars for one impression; set in the revenue-paid notice
};

// Error codes of failed loads and shows.
namespace AdErrorCode {
inline constexpr int kNoFill = 204;
inline constexpr int kNoNetwork = -1009;
inline constexpr int kSdkNotInitialized = -5601;
inline constexpr int kAdAlreadyShowing = -23;
inline constexpr int kAdNotReady = -24;
inline constexpr int kDisplayFailed = -4205;
}  // namespace AdErrorCode

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

struct SdkConfiguration {
  bool isSuccessfullyInitialized = false;
  std::string countryCode;  // two letters, upper case
};

enum class BannerPosition { TopCenter, BottomCenter };

class IMediation {
 public:
  virtual ~IMediation() = default;

  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  // Completion arrives through OnSdkInitializedEvent.
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;

  virtual void LoadInterstitial(const std::string& adUnitIdentifier) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitIdentifier) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitIdentifier, const std::string& placement = "") = 0;

  virtual void LoadRewardedAd(const std::string& adUnitIdentifier) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitIdentifier) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitIdentifier, const std::string& placement = "") = 0;

  virtual void CreateBanner(const std::string& adUnitIdentifier, BannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitIdentifier, Color color) = 0;
  virtual void ShowBanner(const std::string& adUnitIdentifier) = 0;
  virtual void HideBanner(const std::string& adUnitIdentifier) = 0;

  Event<const SdkConfiguration&> OnSdkInitializedEvent;

  Event<const std::string&, const AdInfo&> OnInterstitialLoadedEvent;
  Event<const std::string&, const AdError&> OnInterstitialLoadFailedEvent;
  Event<const std::string&, const AdInfo&> OnInterstitialDisplayedEvent;
  Event<const std::string&, const AdError&, const AdInfo&> OnInterstitialAdFailedToDisplayEvent;
  Event<const std::string&, const AdInfo&> OnInterstitialClickedEvent;
  Event<const std::string&, const AdInfo&> OnInterstitialHiddenEvent;
  Event<const std::string&, const AdInfo&> OnInterstitialAdRevenuePaidEvent;

  Event<const std::string&, const AdInfo&> OnRewardedAdLoadedEvent;
  Event<const std::string&, const AdError&> OnRewardedAdLoadFailedEvent;
  Event<const std::string&, const AdInfo&> OnRewardedAdDisplayedEvent;
  Event<const std::string&, const AdError&, const AdInfo&> OnRewardedAdFailedToDisplayEvent;
  Event<const std::string&, const AdInfo&> OnRewardedAdClickedEvent;
  Event<const std::string&, const AdInfo&> OnRewardedAdHiddenEvent;
  Event<const std::string&, const AdReward&, const AdInfo&> OnRewardedAdReceivedRewardEvent;
  Event<const std::string&, const AdInfo&> OnRewardedAdRevenuePaidEvent;
};

}  // namespace engine
