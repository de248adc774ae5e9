/*
 * Keeps running totals of paid rewarded and interstitial impressions across launches, reports each
 * impression to the analytics services, and announces revenue, eCPM and impression-count
 * milestones once each. Awake subscribes one registered tracker to the mediation SDK's revenue
 * events, and Start loads its counters and flags from PlayerPrefs. Each event then runs through
 * ProcessImpression, which updates the totals, tests the open milestones with CheckAchivement and
 * saves. The map p carries a milestone's description from that loop to the check. Two small
 * handlers at the end just keep one object of their kind alive.
 */
#include "sdk/scripts/ImpressionAchivements.h"

#include "platform/core/Reflection.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Services.h"
#include "sdk/Korvel.h"
#include "sdk/attribution/AdjustConstants.h"
#include "sdk/attribution/AdjustWrapper.h"
#include "sdk/scripts/DeviceFormat.h"

namespace Korvel::Internal::Scripts {
namespace {

using engine::PlayerPrefs;
using engine::ServiceFields;

// These texts are the stored names: renaming one would abandon the total a player already has
// under it.
constexpr const char* kRewardedImpressionsKey = "userRewardedImpressions";
constexpr const char* kInterImpressionsKey = "userInterImpressions";
constexpr const char* kRewardedRevenueKey = "userRewardedAdRevenue";
constexpr const char* kRewardedEcpmKey = "userRewardedECPM";
constexpr const char* kInterRevenueKey = "userInterAdRevenue";
constexpr const char* kInterEcpmKey = "userInterECPM";

ServiceFields Fields(const std::map<std::string, std::string>& pairs) {
  ServiceFields out;
  for (const auto& [name, value] : pairs) out.push_back({name, value});
  return out;
}

}  // namespace

std::string ImpressionAchivement::ValueString() const { return DeviceFormat::Number(Value); }

std::string ImpressionAchivement::ValueWithoutComma() const {
  std::string out;
  for (char c : ValueString())
    if (c != ',' && c != '.') out += c;
  return out;
}

// The name is also the key looked up in the attribution token table, so it must match an entry
// there: ad_revenue_05_usd, ecpm_15_usd or ad_impressions_20.
std::string ImpressionAchivement::EventName() const {
  switch (Type) {
    case ImpressionAchivementType::TotalRevenue: return "ad_revenue_" + ValueWithoutComma() + "_usd";
    case ImpressionAchivementType::TotalEcpm: return "ecpm_" + ValueString() + "_usd";
    case ImpressionAchivementType::TotalImpressions: return "ad_impressions_" + ValueString();
  }
  return {};
}

// Built from the milestone's number and not its place in the list, so reordering the ladder keeps
// the flags, while changing or reusing a number would mix up stored ones.
std::string ImpressionAchivement::PreferenceKey() const {
  return ImpressionAchivements::kAchivementKeyPrefix + std::to_string(NumberOfAchivement);
}

std::vector<ImpressionAchivement> ImpressionAchivements::BuildLadder() {
  using T = ImpressionAchivementType;
  std::vector<ImpressionAchivement> ladder;
  auto add = [&](T type, float value, int number) { ladder.push_back({type, value, false, number}); };
  // The numbers are the stored keys' suffixes: 20 impressions is number 24.
  add(T::TotalRevenue, 0.5f, 8);
  add(T::TotalRevenue, 1.f, 9);
  add(T::TotalRevenue, 2.f, 10);
  add(T::TotalRevenue, 4.f, 11);
  add(T::TotalRevenue, 6.f, 12);
  add(T::TotalRevenue, 7.f, 13);
  add(T::TotalRevenue, 10.f, 14);
  add(T::TotalRevenue, 15.f, 15);
  // These are compared with dollars per thousand impressions. They are whole numbers, so their
  // event names hold no regional separator.
  add(T::TotalEcpm, 5.f, 0);
  add(T::TotalEcpm, 15.f, 1);
  add(T::TotalEcpm, 25.f, 2);
  add(T::TotalEcpm, 35.f, 3);
  add(T::TotalEcpm, 45.f, 4);
  add(T::TotalEcpm, 65.f, 5);
  add(T::TotalEcpm, 85.f, 6);
  add(T::TotalEcpm, 100.f, 7);
  add(T::TotalImpressions, 1.f, 16);
  add(T::TotalImpressions, 5.f, 17);
  add(T::TotalImpressions, 10.f, 18);
  add(T::TotalImpressions, 20.f, 24);
  add(T::TotalImpressions, 25.f, 19);
  add(T::TotalImpressions, 45.f, 20);
  add(T::TotalImpressions, 100.f, 21);
  add(T::TotalImpressions, 200.f, 22);
  add(T::TotalImpressions, 500.f, 23);
  return ladder;
}

void ImpressionAchivements::Awake() {
  // Only the registered tracker listens: a second copy (its scene loaded again) would count every
  // impression twice, from counters it never loaded.
  if (instance) return;
  instance = this;
  auto& max = engine::Services::Mediation();
  max.OnRewardedAdRevenuePaidEvent.Subscribe(this, &ImpressionAchivements::RewardHandle);
  max.OnInterstitialAdRevenuePaidEvent.Subscribe(this, &ImpressionAchivements::InterHandle);
  subscribed_ = true;
}

void ImpressionAchivements::OnDestroy() {
  if (!subscribed_) return;
  auto& max = engine::Services::Mediation();
  max.OnRewardedAdRevenuePaidEvent.Unsubscribe(this, &ImpressionAchivements::RewardHandle);
  max.OnInterstitialAdRevenuePaidEvent.Unsubscribe(this, &ImpressionAchivements::InterHandle);
  subscribed_ = false;
}

void ImpressionAchivements::Start() {
  if (instance.get() != this) return;
  // One key stands for the whole set, because the first launch writes all of them together below.
  if (PlayerPrefs::HasKey(kRewardedImpressionsKey)) {
    userRewardedImpressions = PlayerPrefs::GetInt(kRewardedImpressionsKey);
    userInterImpressions = PlayerPrefs::GetInt(kInterImpressionsKey);
    userRewardedAdRevenue = PlayerPrefs::GetFloat(kRewardedRevenueKey);
    userRewardedECPM = PlayerPrefs::GetFloat(kRewardedEcpmKey);
    userInterAdRevenue = PlayerPrefs::GetFloat(kInterRevenueKey);
    userInterECPM = PlayerPrefs::GetFloat(kInterEcpmKey);
    // The default of 0 covers a milestone added to the ladder after the first launch: it has no
    // stored flag and loads as not reached.
    for (ImpressionAchivement& a : Achivements) a.Achived = PlayerPrefs::GetInt(a.PreferenceKey(), 0) != 0;
  } else {
    PlayerPrefs::SetInt(kRewardedImpressionsKey, 0);
    PlayerPrefs::SetInt(kInterImpressionsKey, 0);
    PlayerPrefs::SetFloat(kRewardedRevenueKey, 0.f);
    PlayerPrefs::SetFloat(kRewardedEcpmKey, 0.f);
    PlayerPrefs::SetFloat(kInterRevenueKey, 0.f);
    PlayerPrefs::SetFloat(kInterEcpmKey, 0.f);
    for (const ImpressionAchivement& a : Achivements) PlayerPrefs::SetInt(a.PreferenceKey(), 0);
  }
  PlayerPrefs::Save();
}

// The ad unit is a setting of the build and stays out of the log.
void ImpressionAchivements::RewardHandle(const std::string& /*adUnitIdentifier*/, const engine::AdInfo& adInfo) {
  engine::Debug::Log("OnRewardedAdDisplayedEvent");
  ProcessImpression(kRewardedFormat, adInfo);
}

void ImpressionAchivements::InterHandle(const std::string& /*adUnitIdentifier*/, const engine::AdInfo& adInfo) {
  engine::Debug::Log("OnInterstitialDisplayedEvent");
  ProcessImpression(kInterFormat, adInfo);
}

// Takes one paid impression through three steps: report it, add it to its format's counters, then
// compare the combined totals with the milestones. Counting must come before the comparison, since
// this impression may be the one that reaches a milestone.
void ImpressionAchivements::ProcessImpression(const std::string& format, const engine::AdInfo& adInfo) {
  using engine::Services;
  const double revenue = adInfo.revenue;
  Log("ImpressionSuccessEvent: " + format);

  Services::SocialAnalytics().LogAppEvent("Ad Revenue", 0.f, {{"AdRevenue", DeviceFormat::Number(revenue)}});
  const ServiceFields impression{{"ad_platform", "max"},
                                 {"ad_source", adInfo.networkName},
                                 {"ad_unit_name", adInfo.adUnitIdentifier},
                                 {"ad_format", format},
                                 {"currency", "USD"},
                                 {"value", revenue}};
  auto& events = Services::EventAnalytics();
  for (const char* name :
       {"ad_impression_mediation", "ad_impression_mediation_v2", "ad_impression_mediation_v3", "ad_impression"})
    events.LogEvent(name, impression);
  events.LogEvent("total_revenue", {{"value", revenue}, {"currency", "USD"}});
  Services::ProfileAnalytics().ReportEvent("ad_impression_mediation", impression);

  // Another format would still be reported above but would change no counter.
  if (format == kRewardedFormat) {
    ++userRewardedImpressions;
    userRewardedAdRevenue += static_cast<float>(revenue);
    // The count was raised just above, so the first impression divides by 1 and not 0. Three
    // impressions worth 0.045 dollars in all give 0.045 / 3 * 1000 = 15.
    userRewardedECPM = userRewardedAdRevenue / static_cast<float>(userRewardedImpressions) * 1000.f;
    events.LogEvent("ad_reward");
    PlayerPrefs::SetInt(kRewardedImpressionsKey, userRewardedImpressions);
    PlayerPrefs::SetFloat(kRewardedRevenueKey, userRewardedAdRevenue);
    PlayerPrefs::SetFloat(kRewardedEcpmKey, userRewardedECPM);
  } else if (format == kInterFormat) {
    ++userInterImpressions;
    userInterAdRevenue += static_cast<float>(revenue);
    userInterECPM = userInterAdRevenue / static_cast<float>(userInterImpressions) * 1000.f;
    PlayerPrefs::SetInt(kInterImpressionsKey, userInterImpressions);
    PlayerPrefs::SetFloat(kInterRevenueKey, userInterAdRevenue);
    PlayerPrefs::SetFloat(kInterEcpmKey, userInterECPM);
  }

  const int impressions = userRewardedImpressions + userInterImpressions;
  const float total = userRewardedAdRevenue + userInterAdRevenue;
  // Worked out from the sums, not by averaging the two stored eCPMs: one rewarded impression at
  // 0.03 and three interstitials worth 0.01 in all give 0.04 / 4 * 1000 = 10. The test covers the
  // case where nothing has been counted yet.
  const float ecpm = impressions > 0 ? total / static_cast<float>(impressions) * 1000.f : 0.f;
  engine::Debug::LogWarning("total rev: " + DeviceFormat::Number(total) + " ecpm: " + DeviceFormat::Number(ecpm) +
                            " impression: " + std::to_string(impressions));

  // One impression can unlock several milestones: a total going from 0.4 to 1.1 passes both 0.5
  // and 1.
  for (ImpressionAchivement& a : Achivements) {
    // A reached milestone stays reached, even if the eCPM later falls below it and rises again, so
    // it is not reported twice.
    if (a.Achived) continue;
    switch (a.Type) {
      case ImpressionAchivementType::TotalRevenue: p["Ad Revenue"] = "> " + a.ValueString() + "$"; break;
      case ImpressionAchivementType::TotalEcpm: p["eCPM"] = "> " + a.ValueString() + "$"; break;
      case ImpressionAchivementType::TotalImpressions: p["Ad Impressions"] = "> " + a.ValueString(); break;
    }
    // CheckAchivement reads p, so the pair has to be in place before the call. Clearing it
    // afterwards keeps a revenue pair from travelling with the next eCPM or impression milestone.
    CheckAchivement(a, total, ecpm, impressions);
    if (a.Achived) PlayerPrefs::SetInt(a.PreferenceKey(), 1);
    p.clear();
  }
  // Counters and milestone flags are committed together, so a crash can never leave a reported
  // milestone unmarked.
  PlayerPrefs::Save();
}

// Compares the milestone with the one total its type is about. Below the threshold it returns
// before sending anything and leaves the flag false for the next impression; otherwise it sends
// the event to the services and goes on to set the flag.
void ImpressionAchivements::CheckAchivement(ImpressionAchivement& a, float revenue, float ecpm, int impressions) {
  using Attribution::AdjustConstants;
  using Attribution::AdjustWrapper;
  using engine::Services;
  const std::string name = a.EventName();
  const ServiceFields pair = Fields(p);
  switch (a.Type) {
    case ImpressionAchivementType::TotalRevenue:
      // Reaching the threshold exactly is enough: a total of 1 unlocks the milestone of 1.
      if (revenue < a.Value) return;
      Services::EventAnalytics().LogEvent(name, {{"currency", "USD"}, {"value", a.ValueString()}});
      Services::ProfileAnalytics().ReportEvent("impressionAchivements", pair);
      Services::SocialAnalytics().LogAppEvent(engine::ISocialAnalytics::kUnlockedAchievement, revenue, pair);
      // A name without a token logs an error there and sends nothing to attribution, yet the
      // milestone still counts as reached and is not tried again.
      AdjustWrapper::TrackEvent(AdjustConstants::TokensForOther(), name);
      LogWarning("Achivement unlocked and send: ad_revenue_" + a.ValueString() + "$");
      break;
    case ImpressionAchivementType::TotalEcpm:
      if (ecpm < a.Value) return;
      Services::EventAnalytics().LogEvent(name);
      Services::ProfileAnalytics().ReportEvent("impressionAchivements", pair);
      Services::SocialAnalytics().LogAppEvent(engine::ISocialAnalytics::kUnlockedAchievement, ecpm, pair);
      AdjustWrapper::TrackEvent(AdjustConstants::TokensForOther(), name);
      LogWarning("Achivement unlocked and send: eCPM > " + a.ValueString() + "$");
      break;
    case ImpressionAchivementType::TotalImpressions:
      if (static_cast<float>(impressions) < a.Value) return;
      Services::EventAnalytics().LogEvent(name);
      Services::ProfileAnalytics().ReportEvent("impressionAchivements", pair);
      Services::SocialAnalytics().LogAppEvent(engine::ISocialAnalytics::kUnlockedAchievement,
                                              static_cast<float>(impressions), pair);
      // Of the three types, this one alone also goes to progression analytics.
      Services::ProgressionAnalytics().NewDesignEvent(name);
      AdjustWrapper::TrackEvent(AdjustConstants::TokensForOther(), name);
      LogWarning("Achivement unlocked and send: " + name);
      break;
  }
  a.Achived = true;
}

namespace {
// The first of its kind registers and keeps its object for the run; a later copy removes its object.
template <class T>
void RegisterForTheRun(engine::Ref<T>& instance, T& self) {
  if (instance && instance.get() != &self) {
    engine::Object::Destroy(&self.gameObject());
    return;
  }
  instance = &self;
  engine::DontDestroyOnLoad(&self.gameObject());
}
}  // namespace

// Each handler has an instance of its own type, so the two do not displace each other.
void MaxImpressionHandler::Awake() { RegisterForTheRun(instance, *this); }
void MopubImpressionHandler::Awake() { RegisterForTheRun(instance, *this); }

ENGINE_COMPONENT(ImpressionAchivements) {}
ENGINE_COMPONENT(MaxImpressionHandler) {}
ENGINE_COMPONENT(MopubImpressionHandler) {}

}  // namespace Korvel::Internal::Scripts
