#pragma once
// IProgressionAnalytics: the progression-analytics SDK: build version and start-up, progression
// events, design events, ad events, impression-level revenue from the mediation SDK, and remote
// configuration values.
#include <string>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };
inline const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  return "start";
}

// The game reports only shown ads.
enum class AdAction { Show };
inline const char* AdActionName(AdAction) { return "show"; }

enum class AdType { Interstitial, RewardedVideo, Banner };
inline const char* AdTypeName(AdType type) {
  switch (type) {
    case AdType::Interstitial: return "interstitial";
    case AdType::RewardedVideo: return "rewarded_video";
    case AdType::Banner: return "banner";
  }
  return "interstitial";
}

class IProgressionAnalytics {
 public:
  virtual ~IProgressionAnalytics() = default;

  virtual void ConfigureBuild(const std::string& version) = 0;
  virtual void Initialize() = 0;
  // From now on every paid impression of the mediation SDK is reported by the SDK itself.
  virtual void SubscribeMediationImpressions() = 0;

  // Up to three progression names; empty ones are left out.
  virtual void NewProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                   const std::string& progression2 = "", const std::string& progression3 = "") = 0;
  virtual void NewDesignEvent(const std::string& eventId) = 0;
  virtual void NewDesignEvent(const std::string& eventId, double value) = 0;
  virtual void NewAdEvent(AdAction action, AdType type, const std::string& sdkName, const std::string& placement) = 0;

  // The remote value of `key`, or `defaultValue` when none has arrived.
  virtual std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) = 0;
};

}  // namespace engine
