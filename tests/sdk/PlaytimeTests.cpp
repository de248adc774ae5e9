// Play time: whole minutes of game time, the per-minute profile with its densities, the 25-minute
// events, and the play-time milestones.
#include <gtest/gtest.h>

#include "SdkTest.h"
#include "platform/prefs/PlayerPrefs.h"
#include "sdk/scripts/ImpressionAchivements.h"
#include "sdk/scripts/PlaytimeAchivements.h"

using namespace engine;
using namespace sdktest;
using K::Scripts::PlaytimeAchivements;

namespace {

constexpr float kDt = 0.3f;  // a slow phone's frame: 200 frames a minute

// Each test builds the tracker, advances game time and reads what the services recorded.
// Relaunch() keeps the preferences but clears oneMin, so stored minutes carry over while a
// half-played minute does not.
class Playtime : public SdkTest {
 protected:
  // Attribution starts first, so that milestone events tracked later go out at once and
  // TrackedNames() can see them.
  PlaytimeAchivements* MakeTracker() {
    StartAttribution();
    GameObject* go = Make("Korvel");
    return go->AddComponent<PlaytimeAchivements>();
  }
  // Stores a play time of `minutes` as an earlier launch left it.
  static void StoredMinutes(int minutes) {
    // The store holds seconds inside a JSON object: 9 minutes become {"value":540}. The tests call
    // this after the tracker exists, so they rely on the stored value being read when a minute
    // completes.
    PlayerPrefs::SetString("playTime", "{\"value\":" + std::to_string(minutes * 60) + "}");
  }
  // Plays the minutes and two frames more: a float sum of frame times may reach a minute a frame late.
  void PlayMinutes(int minutes) {
    // The two extra frames add 0.6 s that carries over to the next call. The few calls made in one
    // launch stay far below a surplus minute.
    AdvanceGameTime(60.f * static_cast<float>(minutes), kDt);
    Step(2, kDt);
  }
  // The "PlayTime" attribute of every profile report, in order.
  std::vector<int> ReportedMinutes() const {
    std::vector<int> out;
    // This relies on every profile report carrying a numeric PlayTime attribute.
    for (const auto& c : Calls(ServiceName::kProfile, "user_profile"))
      out.push_back(static_cast<int>(FindField(c.Field("attributes")->AsFields(), "PlayTime")->AsNumber()));
    return out;
  }
  std::vector<std::string> PlaytimeEvents() const {
    std::vector<std::string> out;
    // The prefix matches both "PlayTime_5" and "PlayTime:25minutes", so a test that compares the
    // whole list has to stay below 25 minutes.
    for (const std::string& n : EventNames())
      if (n.rfind("PlayTime", 0) == 0) out.push_back(n);
    return out;
  }
};

TEST_F(Playtime, AFreshInstallStoresTheStartAndZeroFlagsAndNoPlayTimeBeforeTheFirstMinute) {
  MakeTracker();
  const double start = K::Scripts::DateTimeExtensions::TotalSeconds(kFirstLaunch);
  EXPECT_DOUBLE_EQ(PlaytimeAchivements::startTime.value(), start);
  // The expected number goes through the JSON library because std::to_string would print the
  // double with six decimals and not match the stored text.
  EXPECT_EQ(PlayerPrefs::GetString("startTime"), "{\"value\":" + nlohmann::json(start).dump() + "}");
  for (int n = 0; n < 8; ++n) {
    const std::string key = "playTimeAchivements_" + std::to_string(n);
    EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
    // The default of -1 tells a stored zero from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 0) << key;
  }
  AdvanceGameTime(59.f, kDt);
  EXPECT_FALSE(PlayerPrefs::HasKey("playTime"));

  Relaunch();
  // The date moves on before the new tracker wakes, so a tracker that wrote its start again would
  // show April instead of March.
  SetLocalTime({2026, 4, 1, 9, 0, 0});
  MakeTracker();
  EXPECT_DOUBLE_EQ(PlaytimeAchivements::startTime.value(), start) << "written once";
}

TEST_F(Playtime, EachMinuteOfGameTimeIsLoggedAndReportedWithoutDensitiesWhileNoAdWasSeen) {
  MakeTracker();
  MakeTracker();  // a second copy counts nothing
  // 59.5 s is still short of a minute, and the next 0.6 s crosses it. If the second copy counted
  // too, the minute would come early or be reported twice.
  AdvanceGameTime(59.5f, kDt);
  EXPECT_TRUE(ReportedMinutes().empty());
  AdvanceGameTime(0.6f, kDt);
  EXPECT_EQ(ReportedMinutes(), std::vector<int>{1});
  EXPECT_TRUE(log().Contains("[Korvel SDK] <color=blue>PlayTime: 1 min.</color>"));
  EXPECT_EQ(PlayerPrefs::GetString("playTime"), "{\"value\":60}");
  const auto profile = Calls(ServiceName::kProfile, "user_profile")[0];
  EXPECT_EQ(profile.Field("attributes")->AsFields().size(), 1u) << "no density without impressions";
  EXPECT_EQ(Count(ServiceName::kProfile, "send_events_buffer"), 1);
  PlayMinutes(2);
  EXPECT_EQ(ReportedMinutes(), (std::vector<int>{1, 2, 3}));
}

TEST_F(Playtime, DensitiesAreMinutesPerImpressionByIntegerDivision) {
  struct Case {
    int rewarded, inter;
    ServiceFields attributes;
  };
  // All cases end at minute 10: 10 / 3 gives 3 and 10 / 4 gives 2, with the remainder dropped. A
  // count of zero leaves its density out, so nothing is divided by zero.
  const Case cases[] = {
      {3, 4, {{"PlayTime", 10.0}, {"Rewarded Density", 3.0}, {"Inter Density", 2.0}}},
      {1, 0, {{"PlayTime", 10.0}, {"Rewarded Density", 10.0}}},
      {0, 1, {{"PlayTime", 10.0}, {"Inter Density", 10.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rewarded << " rewarded, " << c.inter << " interstitial");
    Relaunch();
    GameObject* go = Make("Korvel");
    auto* impressions = go->AddComponent<K::Scripts::ImpressionAchivements>();
    go->AddComponent<PlaytimeAchivements>();
    Step();
    // The counts are set after the first frame, once the components have started.
    impressions->userRewardedImpressions = c.rewarded;
    impressions->userInterImpressions = c.inter;
    // Preferences survive Relaunch(), so without this the second case would start from the 10
    // minutes of the first.
    StoredMinutes(9);
    PlayMinutes(1);
    EXPECT_EQ(Calls(ServiceName::kProfile, "user_profile").back().Field("attributes")->AsFields(), c.attributes);
  }
}

TEST_F(Playtime, TheTwentyFiveMinuteEventsStopAfterAHundred) {
  struct Case {
    int minute;
    bool event;
  };
  // The neighbours 24 and 26 show that the event belongs to the exact minute; 125 and 150 are
  // multiples of 25 beyond the last one.
  for (Case c : {Case{24, false}, Case{25, true}, Case{26, false}, Case{50, true}, Case{75, true}, Case{100, true},
                 Case{125, false}, Case{150, false}}) {
    Relaunch();
    MakeTracker();
    StoredMinutes(c.minute - 1);
    PlayMinutes(1);
    const auto events = EventNames();
    const std::string name = "PlayTime:" + std::to_string(c.minute) + "minutes";
    // Counting the exact name catches a duplicate and ignores milestone events such as
    // "PlayTime_20" sent in the same launch.
    EXPECT_EQ(std::count(events.begin(), events.end(), name), c.event ? 1 : 0) << name;
    EXPECT_EQ(ReportedMinutes().back(), c.minute);
  }
}

// The comparison is strict: 5 unlocks at minute 6, 10 at minute 11 and 20 at minute 21. The calls
// add up to 5 + 1 + 4 + 1 + 10 = 21 minutes, and the relaunch continues with 22 and 23.
TEST_F(Playtime, MilestonesUnlockOneMinuteAfterTheirThresholdAndOnlyOnce) {
  MakeTracker();
  PlayMinutes(5);
  EXPECT_TRUE(PlaytimeEvents().empty()) << "5 minutes is not more than 5";
  PlayMinutes(1);
  EXPECT_EQ(PlaytimeEvents(), std::vector<std::string>{"PlayTime_5"});
  EXPECT_EQ(TrackedNames(), std::vector<std::string>{"playtime_5"});
  EXPECT_TRUE(log().Contains("Achivement unlocked and send: PlayTime_5"));
  EXPECT_EQ(PlayerPrefs::GetInt("playTimeAchivements_5"), 1);
  PlayMinutes(4);
  EXPECT_EQ(PlaytimeEvents().size(), 1u);
  PlayMinutes(1);
  EXPECT_EQ(PlaytimeEvents(), (std::vector<std::string>{"PlayTime_5", "PlayTime_10"}));
  PlayMinutes(10);
  EXPECT_EQ(PlaytimeEvents(), (std::vector<std::string>{"PlayTime_5", "PlayTime_10", "PlayTime_20"}));
  EXPECT_EQ(TrackedNames(), (std::vector<std::string>{"playtime_5", "playtime_10", "playtime_20"}));
  EXPECT_EQ(PlayerPrefs::GetInt("playTimeAchivements_7"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("playTimeAchivements_0"), 0) << "40 minutes is number 0";

  Relaunch();
  MakeTracker();
  PlayMinutes(2);
  EXPECT_EQ(ReportedMinutes(), (std::vector<int>{22, 23}));
  EXPECT_TRUE(PlaytimeEvents().empty()) << "a restart reports nothing again";
  EXPECT_TRUE(TrackedNames().empty());
}

TEST_F(Playtime, TheLaterMilestonesKeepTheirStoredNumbers) {
  struct Case {
    int minutes, number;  // the milestone, and the suffix of its key
  };
  const Case ladder[] = {{40, 0}, {80, 1}, {150, 2}, {250, 3}, {400, 4}};
  for (std::size_t i = 0; i < std::size(ladder); ++i) {
    const Case c = ladder[i];
    SCOPED_TRACE(c.minutes);
    Relaunch();
    // The flags of the previous case are wiped before the tracker wakes, because it writes its
    // zero flags at start-up.
    PlayerPrefs::DeleteAll();
    MakeTracker();
    StoredMinutes(c.minutes);
    PlayMinutes(1);
    const std::string value = std::to_string(c.minutes);
    ASSERT_FALSE(PlaytimeEvents().empty());
    // With all flags clear, smaller milestones may be sent in the same minute, so the test looks
    // at the last event alone.
    EXPECT_EQ(PlaytimeEvents().back(), "PlayTime_" + value);
    EXPECT_EQ(TrackedNames().back(), "playtime_" + value);
    EXPECT_EQ(PlayerPrefs::GetInt("playTimeAchivements_" + std::to_string(c.number)), 1);
    if (i + 1 < std::size(ladder)) {
      EXPECT_EQ(PlayerPrefs::GetInt("playTimeAchivements_" + std::to_string(ladder[i + 1].number)), 0)
          << "the next milestone is still ahead";
    }
  }
}

TEST_F(Playtime, APausedGameCountsNoTime) {
  MakeTracker();
  AdvanceGameTime(30.f, kDt);
  Time::SetTimeScale(0.f);  // the offline window, the settings window, the announcer
  // These frames last 300 unscaled seconds, enough for five reports if the tracker ignored the
  // time scale.
  Step(1000, kDt);
  EXPECT_TRUE(ReportedMinutes().empty());
  Time::SetTimeScale(1.f);
  AdvanceGameTime(29.f, kDt);
  EXPECT_TRUE(ReportedMinutes().empty());
  // 30 + 29 + 2 = 61 game seconds, so the time before the pause still counts.
  AdvanceGameTime(2.f, kDt);
  EXPECT_EQ(ReportedMinutes(), std::vector<int>{1});
}

TEST_F(Playtime, FramesLongerThanASecondKeepEveryMinuteCounted) {
  MakeTracker();
  Time::SetTimeScale(4.f);  // 1.32 game seconds a frame
  // A minute takes 45.45 frames, so the remainder must carry over. Resetting to zero after 46
  // frames (60.72 s) would need 460 frames for ten minutes, but 600 s take only about 455.
  AdvanceGameTime(600.f, 0.33f);
  EXPECT_EQ(ReportedMinutes(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(PlayerPrefs::GetString("playTime"), "{\"value\":600}");
}

}  // namespace
