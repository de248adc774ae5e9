#pragma once
// ImpressionAchivements: turns every paid rewarded or interstitial impression of the mediation SDK
// into analytics, keeps lifetime counters of impressions, revenue and eCPM per format, and unlocks a
// fixed ladder of one-time milestones (total revenue, total eCPM, total impressions), each reported
// once per install to every analytics service and, by token, to the attribution SDK.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/services/IMediation.h"

namespace Korvel::Internal::Scripts {

enum class ImpressionAchivementType { TotalRevenue = 0, TotalEcpm = 1, TotalImpressions = 2 };

struct ImpressionAchivement {
  ImpressionAchivementType Type = ImpressionAchivementType::TotalRevenue;
  float Value = 0.f;
  bool Achived = false;
  int NumberOfAchivement = 0;  // the suffix of its preference key

  // Value in the device's number format: 0.5 (or 0,5), 15.
  std::string ValueString() const;
  // ValueString without "," and ".": 05 for 0.5.
  std::string ValueWithoutComma() const;
  // The analytics event and attribution token name of the milestone: ad_revenue_05_usd,
  // ecpm_15_usd, ad_impressions_20.
  std::string EventName() const;
  std::string PreferenceKey() const;
};

class ImpressionAchivements : public engine::Component {
 public:
  static inline engine::Ref<ImpressionAchivements> instance;
  static constexpr const char* kAchivementKeyPrefix = "impressionAchivement_";
  static constexpr const char* kRewardedFormat = "rewarded video";
  static constexpr const char* kInterFormat = "fullscreen";

  // The ladder in the order it is checked and reported.
  static std::vector<ImpressionAchivement> BuildLadder();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void RewardHandle(const std::string& adUnitIdentifier, const engine::AdInfo& adInfo);
  void InterHandle(const std::string& adUnitIdentifier, const engine::AdInfo& adInfo);

  int RewardedImpressions() const { return userRewardedImpressions; }
  int InterImpressions() const { return userInterImpressions; }

  int userRewardedImpressions = 0;
  int userInterImpressions = 0;
  float userRewardedAdRevenue = 0.f;
  float userRewardedECPM = 0.f;
  float userInterAdRevenue = 0.f;
  float userInterECPM = 0.f;
  std::map<std::string, std::string> p;
  std::vector<ImpressionAchivement> Achivements = BuildLadder();

 private:
  void ProcessImpression(const std::string& format, const engine::AdInfo& adInfo);
  void CheckAchivement(ImpressionAchivement& a, float revenue, float ecpm, int impressions);
  bool subscribed_ = false;
};

// Register a static instance and keep their object for the run; no other behaviour.
class MaxImpressionHandler : public engine::Component {
 public:
  static inline engine::Ref<MaxImpressionHandler> instance;
  void Awake() override;
};

class MopubImpressionHandler : public engine::Component {
 public:
  static inline engine::Ref<MopubImpressionHandler> instance;
  void Awake() override;
};

}  // namespace Korvel::Internal::Scripts
