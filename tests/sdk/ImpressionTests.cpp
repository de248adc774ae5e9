// Paid impressions: what each one reports, the lifetime counters, and the milestone ladder.
#include <gtest/gtest.h>

#include "SdkTest.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Services.h"
#include "sdk/scripts/ImpressionAchivements.h"

using namespace engine;
using namespace sdktest;
using K::Scripts::ImpressionAchivements;

namespace {

class Impressions : public SdkTest {
 protected:
  // Brings a launch to the point where impressions can be reported: attribution is started first,
  // since milestones are also sent there, and one frame lets the tracker load its state. The calls
  // made on the way stay in the recorder until ClearRecord.
  ImpressionAchivements* MakeTracker() {
    StartAttribution();
    GameObject* go = Make("Korvel");
    auto* tracker = go->AddComponent<ImpressionAchivements>();
    Step();  // Start loads or writes the stored state
    return tracker;
  }
  // Plays the part of the mediation SDK: raises the revenue event that belongs to the format, and
  // only that one. The trackers under test are reached through their subscriptions, not called
  // directly.
  static void Paid(AdFormat format, double revenue) {
    AdInfo info;
    // The unit identifiers end in a space on purpose of the checks: the tests expect it to reach
    // the "ad_unit_name" field unchanged.
    info.adUnitIdentifier = format == AdFormat::Rewarded ? "00000000000000b2 " : "00000000000000a1 ";
    info.format = format;
    info.networkName = "AppLovin";
    info.revenue = revenue;
    auto& max = Services::Mediation();
    if (format == AdFormat::Rewarded)
      max.OnRewardedAdRevenuePaidEvent.Raise(info.adUnitIdentifier, info);
    else
      max.OnInterstitialAdRevenuePaidEvent.Raise(info.adUnitIdentifier, info);
  }
  // The milestones reported to the event-analytics SDK, in order.
  std::vector<std::string> Milestones() const {
    // Keeps names by prefix, since rfind with position 0 matches only at the start. The plural in
    // "ad_impressions_" matters: "ad_impression_mediation" and "ad_impression" are sent for each
    // impression and must not count as milestones.
    std::vector<std::string> out;
    for (const std::string& n : EventNames())
      if (n.rfind("ad_revenue_", 0) == 0 || n.rfind("ecpm_", 0) == 0 || n.rfind("ad_impressions_", 0) == 0)
        out.push_back(n);
    return out;
  }
  // Forgets the recorded service calls, so that EventNames, Calls and Milestones cover only what
  // follows. Stored counters and flags stay.
  void ClearRecord() { Host().recorder().Clear(); }
};

TEST_F(Impressions, TheFirstRewardedImpressionIsReportedEverywhereAndUnlocksTheFirstImpressionMilestone) {
  ImpressionAchivements* t = MakeTracker();
  // The list of events below is compared whole, so calls made during start-up have to go first.
  ClearRecord();
  Paid(AdFormat::Rewarded, 0.002);

  EXPECT_EQ(t->userRewardedImpressions, 1);
  EXPECT_FLOAT_EQ(t->userRewardedAdRevenue, 0.002f);
  // eCPM is revenue per thousand impressions: 0.002 / 1 * 1000 = 2. That is below the lowest eCPM
  // milestone of 5, so only the impression milestone unlocks.
  EXPECT_FLOAT_EQ(t->userRewardedECPM, 2.f);
  EXPECT_EQ(PlayerPrefs::GetInt("userRewardedImpressions"), 1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("userRewardedECPM"), 2.f);

  const std::vector<std::string> events{"ad_impression_mediation",
                                        "ad_impression_mediation_v2",
                                        "ad_impression_mediation_v3",
                                        "ad_impression",
                                        "total_revenue",
                                        "ad_reward",
                                        "ad_impressions_1"};
  EXPECT_EQ(EventNames(), events);
  const ServiceFields six{
      {"ad_platform", "max"},          {"ad_source", "AppLovin"}, {"ad_unit_name", "00000000000000b2 "},
      {"ad_format", "rewarded video"}, {"currency", "USD"},       {"value", 0.002}};
  const auto logged = Calls(ServiceName::kEvent, "event");
  // The first four events are the same report under different names. The fifth, "total_revenue",
  // carries just the amount and the currency.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(logged[i].Field("params")->AsFields(), six) << events[i];
  EXPECT_EQ(logged[4].Field("params")->AsFields(), (ServiceFields{{"value", 0.002}, {"currency", "USD"}}));

  const auto social = Calls(ServiceName::kSocial, "app_event");
  ASSERT_EQ(social.size(), 2u);
  EXPECT_EQ(social[0].Field("name")->AsText(), "Ad Revenue");
  // The revenue travels as text in the parameters, while the sum stays 0.
  EXPECT_EQ(social[0].Field("value_to_sum")->AsNumber(), 0.0);
  EXPECT_EQ(social[0].Field("params")->AsFields(), (ServiceFields{{"AdRevenue", "0.002"}}));
  EXPECT_EQ(social[1].Field("name")->AsText(), ISocialAnalytics::kUnlockedAchievement);
  EXPECT_EQ(social[1].Field("value_to_sum")->AsNumber(), 1.0);
  EXPECT_EQ(social[1].Field("params")->AsFields(), (ServiceFields{{"Ad Impressions", "> 1"}}));

  const auto profile = Calls(ServiceName::kProfile, "event");
  ASSERT_EQ(profile.size(), 2u);
  EXPECT_EQ(profile[0].Field("name")->AsText(), "ad_impression_mediation");
  EXPECT_EQ(profile[0].Field("params")->AsFields(), six);
  EXPECT_EQ(profile[1].Field("name")->AsText(), "impressionAchivements");
  EXPECT_EQ(profile[1].Field("params")->AsFields(), (ServiceFields{{"Ad Impressions", "> 1"}}));

  const auto design = Calls(ServiceName::kProgression, "design");
  // Only milestones go to the progression service; the impression itself is not reported there.
  ASSERT_EQ(design.size(), 1u);
  EXPECT_EQ(design[0].Field("event_id")->AsText(), "ad_impressions_1");
  EXPECT_EQ(TrackedNames(), std::vector<std::string>{"ad_impressions_1"});
  EXPECT_TRUE(log().Contains("[Korvel SDK] Achivement unlocked and send: ad_impressions_1"));
  EXPECT_TRUE(log().Contains("OnRewardedAdDisplayedEvent"));
  // Searched without the trailing space, so the identifier is found in whatever way it might be
  // printed.
  EXPECT_FALSE(log().Contains("00000000000000b2")) << "the ad unit stays out of the log";
  EXPECT_TRUE(log().Contains("[Korvel SDK] ImpressionSuccessEvent: rewarded video"));
  EXPECT_TRUE(log().Contains("total rev: 0.002 ecpm: 2 impression: 1"));
  // The flag's number is the milestone's own number, not its position in the ladder: 16 is the
  // first impression, 0 the lowest eCPM step and 8 the lowest revenue step.
  EXPECT_EQ(PlayerPrefs::GetInt("impressionAchivement_16"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("impressionAchivement_0"), 0) << "no eCPM milestone";
  EXPECT_EQ(PlayerPrefs::GetInt("impressionAchivement_8"), 0) << "no revenue milestone";
}

TEST_F(Impressions, AnECPMOf40UnlocksTheFirstFourInOrderAndALowerOneNeverLocksThemAgain) {
  ImpressionAchivements* t = MakeTracker();
  // 0.04 for one impression makes an eCPM of 40, which passes 5, 15, 25 and 35 at once. All four
  // are reported from this single event, lowest first, ahead of the impression milestone.
  Paid(AdFormat::Interstitial, 0.04);
  EXPECT_EQ(Milestones(),
            (std::vector<std::string>{"ecpm_5_usd", "ecpm_15_usd", "ecpm_25_usd", "ecpm_35_usd", "ad_impressions_1"}));
  EXPECT_EQ(TrackedNames(), Milestones());
  EXPECT_EQ(t->userInterImpressions, 1);
  EXPECT_EQ(t->userRewardedImpressions, 0);
  EXPECT_FLOAT_EQ(t->userInterECPM, 40.f);
  const auto events = EventNames();
  EXPECT_EQ(std::count(events.begin(), events.end(), "ad_reward"), 0) << "an interstitial sends no ad_reward";
  EXPECT_TRUE(log().Contains("[Korvel SDK] Achivement unlocked and send: eCPM > 35$"));
  EXPECT_TRUE(log().Contains("OnInterstitialDisplayedEvent"));
  EXPECT_FALSE(log().Contains("00000000000000a1"));
  // The social SDK sums the eCPM reached for an eCPM milestone, the impressions for an impression one.
  std::vector<double> sums;
  for (const auto& c : Calls(ServiceName::kSocial, "app_event"))
    if (c.Field("name")->AsText() == ISocialAnalytics::kUnlockedAchievement)
      sums.push_back(c.Field("value_to_sum")->AsNumber());
  ASSERT_EQ(sums.size(), 5u);
  // Compared with a tolerance, since 0.04 has no exact binary form and the product need not be
  // exactly 40.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(sums[static_cast<std::size_t>(i)], 40.0, 1e-3) << i;
  EXPECT_EQ(sums[4], 1.0);

  ClearRecord();
  Paid(AdFormat::Interstitial, 0.0);  // eCPM falls to 20
  EXPECT_TRUE(Milestones().empty());
  // Numbers 2 and 3 stand for 25 and 35, both above the new eCPM of 20, yet their flags stay set.
  // A flag records that a step was once reached.
  for (int n : {0, 1, 2, 3}) EXPECT_EQ(PlayerPrefs::GetInt("impressionAchivement_" + std::to_string(n)), 1) << n;
  EXPECT_EQ(PlayerPrefs::GetInt("impressionAchivement_4"), 0);
}

TEST_F(Impressions, ARevenueOfExactlyOneUnlocksTheOneDollarMilestone) {
  MakeTracker();
  // Exactly 1.0 tests that a threshold counts as reached when met, not only when exceeded. The
  // value has an exact binary form, so rounding plays no part.
  Paid(AdFormat::Rewarded, 1.0);
  const auto m = Milestones();
  // Only the first two entries are pinned. The same impression has an eCPM of 1000 and unlocks
  // eCPM milestones too, but revenue steps stand first in the ladder.
  ASSERT_GE(m.size(), 2u);
  EXPECT_EQ(m[0], "ad_revenue_05_usd");
  EXPECT_EQ(m[1], "ad_revenue_1_usd");
  EXPECT_EQ(std::count(m.begin(), m.end(), "ad_revenue_2_usd"), 0);
  const auto revenue = Calls(ServiceName::kEvent, "event");
  for (const auto& c : revenue) {
    if (c.Field("name")->AsText() != "ad_revenue_05_usd") continue;
    // A milestone reports its threshold as text, "0.5", and not the revenue reached; the
    // impression events above carry a number.
    EXPECT_EQ(c.Field("params")->AsFields(), (ServiceFields{{"currency", "USD"}, {"value", "0.5"}}));
  }
  EXPECT_TRUE(log().Contains("[Korvel SDK] Achivement unlocked and send: ad_revenue_1$"));
  EXPECT_EQ(PlayerPrefs::GetInt("impressionAchivement_9"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("impressionAchivement_10"), 0);
}

TEST_F(Impressions, WithADecimalCommaTheHalfDollarMilestoneKeepsItsNameAndToken) {
  // Set before the tracker is made, so everything it builds or formats already sees the comma.
  K::Scripts::DeviceFormat::SetDecimalSeparator(',');
  MakeTracker();
  Paid(AdFormat::Rewarded, 0.6);
  const auto m = Milestones();
  ASSERT_FALSE(m.empty());
  // The event name drops the separator, so "0.5" and "0,5" both become "05". If the comma got into
  // the name, the lookup of its token would fail.
  EXPECT_EQ(m[0], "ad_revenue_05_usd");
  EXPECT_EQ(TrackedNames()[0], "ad_revenue_05_usd") << "the token is found under the same name";
  EXPECT_TRUE(log().Contains("[Korvel SDK] Achivement unlocked and send: ad_revenue_0,5$"));
  for (const auto& c : Calls(ServiceName::kEvent, "event")) {
    if (c.Field("name")->AsText() == "ad_revenue_05_usd") {
      // The value and the log line do follow the device's separator; only the name is independent
      // of it.
      EXPECT_EQ(*FindField(c.Field("params")->AsFields(), "value"), ServiceValue("0,5"));
    }
  }
}

TEST_F(Impressions, UnlockedMilestonesStayUnlockedAfterARestartAndTwentyImpressionsIsNumber24) {
  MakeTracker();
  // The tiny revenue keeps the other ladders quiet: 19 * 0.0001 is 0.0019 in total with an eCPM of
  // 0.1, so only the impression count can unlock anything. The count stops one short of 20.
  for (int i = 0; i < 19; ++i) Paid(AdFormat::Rewarded, 0.0001);
  EXPECT_EQ(Milestones(), (std::vector<std::string>{"ad_impressions_1", "ad_impressions_5", "ad_impressions_10"}));

  Relaunch();
  ImpressionAchivements* t = MakeTracker();
  EXPECT_EQ(t->userRewardedImpressions, 19) << "the counters carry over";
  ClearRecord();
  // The twentieth impression is an interstitial after 19 rewarded ones, so the milestone has to
  // count both formats together.
  Paid(AdFormat::Interstitial, 0.0001);
  EXPECT_EQ(Milestones(), std::vector<std::string>{"ad_impressions_20"}) << "nothing reported twice";
  EXPECT_EQ(PlayerPrefs::GetInt("impressionAchivement_24"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("impressionAchivement_19"), 0) << "19 is the 25-impression milestone";
  // Five more make 25. The recorder was not cleared in between, so the list still starts with the
  // 20 step.
  for (int i = 0; i < 5; ++i) Paid(AdFormat::Rewarded, 0.0001);
  EXPECT_EQ(Milestones(), (std::vector<std::string>{"ad_impressions_20", "ad_impressions_25"}));
  EXPECT_EQ(PlayerPrefs::GetInt("impressionAchivement_19"), 1);
}

TEST_F(Impressions, TheCountersSumOverTheInstallAndComeBackAfterARestart) {
  ImpressionAchivements* t = MakeTracker();
  Paid(AdFormat::Rewarded, 0.01);
  Paid(AdFormat::Interstitial, 0.03);
  Paid(AdFormat::Interstitial, 0.01);

  Relaunch();
  // The new tracker starts with nothing in memory, so the figures below can only come from the
  // store.
  t = MakeTracker();
  EXPECT_EQ(t->userRewardedImpressions, 1);
  EXPECT_EQ(t->userInterImpressions, 2);
  EXPECT_FLOAT_EQ(t->userRewardedAdRevenue, 0.01f);
  EXPECT_FLOAT_EQ(t->userRewardedECPM, 10.f);
  EXPECT_FLOAT_EQ(t->userInterAdRevenue, 0.04f);
  // Two interstitials earned 0.04 together: 0.04 / 2 * 1000 = 20. The rewarded eCPM is worked out
  // from its own single impression.
  EXPECT_FLOAT_EQ(t->userInterECPM, 20.f);
  Paid(AdFormat::Rewarded, 0.02);
  EXPECT_FLOAT_EQ(t->userRewardedAdRevenue, 0.03f) << "summed over the install";
  // The mean is taken over the whole install, not this launch: 0.03 / 2 * 1000 = 15.
  EXPECT_FLOAT_EQ(t->userRewardedECPM, 15.f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("userRewardedAdRevenue"), 0.03f);
  EXPECT_FLOAT_EQ(t->userInterAdRevenue, 0.04f) << "a rewarded impression leaves the interstitial sums";
  // The log line joins both formats: 0.03 + 0.04 = 0.07 over four impressions, and 0.07 / 4 * 1000
  // = 17.5.
  EXPECT_TRUE(log().Contains("total rev: 0.07 ecpm: 17.5 impression: 4"));
}

TEST_F(Impressions, OnlyTheRegisteredTrackerListensAndItCommitsFlagsWithCounters) {
  MakeTracker();
  MakeTracker();  // the boot scene's object loaded a second time
  bool committed = false;
  // Subscribed after the trackers, and the test relies on handlers running in that order: by the
  // time this one looks, the tracker must have saved the store. A flag written after the save
  // would leave it dirty.
  Services::Mediation().OnRewardedAdRevenuePaidEvent.Subscribe(
      this, this, [&](const std::string&, const AdInfo&) { committed = !prefs().dirty(); });
  Paid(AdFormat::Rewarded, 0.01);
  const auto m = Milestones();
  EXPECT_EQ(std::count(m.begin(), m.end(), "ad_impressions_1"), 1);
  // 0.01 for one impression is an eCPM of 10, which passes the 5 step but not 15. A second
  // listening tracker would raise this count.
  EXPECT_EQ(Count(ServiceName::kSocial, "app_event"), 3) << "one impression, reported once: revenue, eCPM 5, first";
  EXPECT_TRUE(committed) << "the milestone flags were written before the store was saved";
  // The handler refers to a local variable, so it must be gone before the test returns.
  Services::Mediation().OnRewardedAdRevenuePaidEvent.Unsubscribe(this, this);
}

TEST_F(Impressions, EveryLadderNameHasATokenEntryWithEitherSeparator) {
  using K::Attribution::AdjustConstants;
  for (char separator : {'.', ','}) {
    K::Scripts::DeviceFormat::SetDecimalSeparator(separator);
    std::vector<std::string> names;
    for (const auto& a : ImpressionAchivements::BuildLadder()) names.push_back(a.EventName());
    // Compares order as well as content, so a step added to the ladder needs its name at the same
    // place in the token table.
    EXPECT_EQ(names, AdjustConstants::OtherEventNames()) << separator;
    std::vector<std::string> playtime;
    for (const auto& a : K::Scripts::PlaytimeAchivements::BuildLadder())
      playtime.push_back("playtime_" + a.ValueString());
    EXPECT_EQ(playtime, AdjustConstants::PlaytimeEventNames()) << separator;
  }
  std::vector<int> numbers;
  for (const auto& a : ImpressionAchivements::BuildLadder()) numbers.push_back(a.NumberOfAchivement);
  // Pins the numbers in ladder order: revenue, eCPM, then impressions, where 24 stands between 18
  // and 19 because it is the 20 step. The numbers are part of the stored keys, so renumbering
  // would make an existing install's flags stand for other milestones.
  EXPECT_EQ(numbers, (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15, 0,  1,  2,  3, 4,
                                       5, 6, 7,  16, 17, 18, 24, 19, 20, 21, 22, 23}));
}

}  // namespace
