// The ad manager against the mediation simulator over game time: pacing, the reward callback, reward
// clicks, load retries, the banner, and start-up from the settings.
#include <gtest/gtest.h>

#include "AdsTest.h"
#include "common/ActivityManager.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace engine;

namespace {

// Drives the ad manager through game time and compares what it was asked for with the calls the
// mediation simulator records. One cool-down paces interstitials: it restarts on a rewarded show,
// on a granted reward and on an interstitial attempt past the gate, even an empty one, but not on
// a refusal. Rewarded requests are not held back by it. Load retries are counted per format and
// start over after a fill. The manager has to be installed before the scene loads, and the
// simulator's settings can change while it runs.
class MaxAds : public adstest::AdsTest {
 protected:
  int InterShows() const { return Count(ServiceName::kMediation, "show_interstitial"); }
  // Steps until `seconds` of game time have passed since boot.
  void AdvanceTo(double seconds) { AdvanceGameTime(static_cast<float>(seconds - Time::timeAsDouble())); }
};

TEST_F(MaxAds, TheInterstitialGateOpensOnlyAfterThirtySecondsOfGameTime) {
  InstallManagerOnly();
  BootReady();
  Manager().ShowInter("level_completed");
  EXPECT_EQ(InterShows(), 0) << "refused at the start";

  AdvanceTo(29.5);
  Manager().ShowInter("level_completed");
  EXPECT_EQ(InterShows(), 0) << "refused inside the first 30 s";
  EXPECT_GT(Manager().timeSinceReward(), 29.f) << "a refused request does not move the cool-down";

  // Paused game time does not count towards the cool-down.
  Time::SetTimeScale(0.f);
  // The cool-down stands at 29.5 s here. Were these five real seconds counted it would reach 34.5
  // and the gate would be open, so a closed gate shows that it follows game time.
  AdvanceRealTime(5.f);
  EXPECT_FALSE(Manager().isAdCanShow());
  Time::SetTimeScale(1.f);

  AdvanceTo(31.0);
  Manager().ShowInter("level_completed");
  EXPECT_EQ(InterShows(), 1);
  // Three requests were made but one interstitial event is listed: a refused request reports
  // nothing.
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{"banner:MainScreen", "interstitial:level_completed"}));
  EXPECT_TRUE(log().Contains("Showing Inter"));
}

TEST_F(MaxAds, ARewardedShowClosesTheGateAndANothingLoadedAttemptRestartsIt) {
  InstallManagerOnly();
  BootReady();
  // At 40 s the gate's opening 30 s are over, so the refusals below can only come from the
  // rewarded show.
  AdvanceTo(40.0);
  Manager().ShowRewardVideo("main_menu", nullptr);  // closed early: no reward
  ASSERT_EQ(Count(ServiceName::kMediation, "show_rewarded"), 1);
  const double shownAt = Time::timeAsDouble();

  // Two refusals in a row are needed: had the one at 10 s restarted the cool-down, the second
  // check would read 10 instead of 20.
  for (double after : {10.0, 20.0}) {
    AdvanceTo(shownAt + after);
    Manager().ShowInter("level_completed");
    EXPECT_EQ(InterShows(), 0) << after << " s after the rewarded show";
    EXPECT_NEAR(Manager().timeSinceReward(), after, 0.05) << "the refusal leaves the cool-down running";
  }
  AdvanceTo(shownAt + 31.0);
  Manager().ShowInter("level_completed");
  EXPECT_EQ(InterShows(), 1) << "31 s after the rewarded show the gate is open";

  // Nothing loads any more: the next attempt past the gate finds nothing, yet restarts the cool-down.
  Reconfigure([](ServiceSettings& s) { s.fillRate = 0.0; });
  // The fill rate fell to 0 while the last interstitial was showing, so its replacement fails to
  // load. After 31 s the gate is open with nothing behind it.
  AdvanceGameTime(31.f);
  ASSERT_FALSE(Host().mediation().IsInterstitialReady(Build().adUnits.interstitial));
  Manager().ShowInter("level_completed");
  EXPECT_EQ(InterShows(), 1);
  EXPECT_LT(Manager().timeSinceReward(), 0.05f) << "the attempt restarted the cool-down";

  Reconfigure([](ServiceSettings& s) { s.fillRate = 1.0; });
  // Twenty seconds leave time for a retry to load an ad yet stay inside the cool-down; the 11
  // added below make 31 and open the gate.
  AdvanceGameTime(20.f);
  ASSERT_TRUE(Host().mediation().IsInterstitialReady(Build().adUnits.interstitial)) << "the retry loaded one";
  Manager().ShowInter("level_completed");
  EXPECT_EQ(InterShows(), 1) << "20 s after the empty attempt: refused though an ad is loaded";
  AdvanceGameTime(11.f);
  Manager().ShowInter("level_completed");
  EXPECT_EQ(InterShows(), 2);
}

TEST_F(MaxAds, TheLastRewardCallbackRunsOnceWhenTheRewardComes) {
  Configure([](ServiceSettings& s) { s.watchAds = true; });
  // Hold keeps the ad on screen until FinishShowingAd is called, which leaves room for a second
  // request while the first ad is still running.
  Host().mediation().SetViewPolicy([](const AdView&) { return AdViewDecision{AdViewOutcome::Hold, false}; });
  InstallManagerOnly();
  BootReady();
  int first = 0, second = 0;
  Manager().ShowRewardVideo("car", [&] { ++first; });
  ASSERT_TRUE(Host().mediation().showingAd().has_value());
  // Nothing is loaded while the first ad shows: the request only replaces the callback.
  Manager().ShowRewardVideo("dragon", [&] { ++second; });
  EXPECT_EQ(Count(ServiceName::kMediation, "show_rewarded"), 1);
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{"banner:MainScreen", "rewarded_video:car"}));

  AdvanceGameTime(10.f);  // the viewer watches for a while
  ASSERT_TRUE(Host().mediation().FinishShowingAd(true));
  Step(2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1) << "the reward runs the callback of the latest request";
  // The show had already restarted the cool-down, but ten seconds have passed since then. A value
  // under 0.1 can therefore only come from the reward itself.
  EXPECT_LT(Manager().timeSinceReward(), 0.1f) << "a granted reward restarts the cool-down";

  // A repeated reward notice grants nothing more.
  const std::string unit = Build().adUnits.rewarded;
  // Raised by hand, as the SDK would raise it. The callback was dropped when the first reward ran
  // it, so there is nothing left to call.
  Host().mediation().OnRewardedAdReceivedRewardEvent.Raise(unit, AdReward{"reward", 1},
                                                           AdInfo{unit, AdFormat::Rewarded, "", "", 0.0});
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(Manager().hasRewardDelegate());
}

TEST_F(MaxAds, NoRewardedAdReadyShowsNothingAndRunsNoCallback) {
  Configure([](ServiceSettings& s) { s.fillRate = 0.0; });
  InstallManagerOnly();
  LoadNow(0);
  AdvanceGameTime(3.f);
  int rewarded = 0;
  Manager().ShowRewardVideo("money_for_home", [&] { ++rewarded; });
  AdvanceGameTime(3.f);
  EXPECT_EQ(Count(ServiceName::kMediation, "show_rewarded"), 0);
  EXPECT_EQ(rewarded, 0);
  EXPECT_TRUE(Manager().hasRewardDelegate()) << "kept for a later reward";
  EXPECT_TRUE(AdEvents() == std::vector<std::string>{"banner:MainScreen"});
}

// Clicks on rewarded ads count in the preference store; every fifth sends an event, across restarts.
class RewardClicks : public MaxAds {
 protected:
  void BootClicking() {
    Configure([](ServiceSettings& s) { s.clickRate = 1.0; });
    InstallManagerOnly();
    BootReady();
  }
  // Shows one rewarded ad and waits until its click is counted, then until the next ad is loaded;
  // without the second wait the following call could find nothing to show. A failed ASSERT leaves
  // only this helper, and the calling test goes on.
  void WatchOne() {
    const int before = ActivityManager::TotalRewardClick();
    Manager().ShowRewardVideo("main_menu", nullptr);
    ASSERT_TRUE(StepUntil([&] { return ActivityManager::TotalRewardClick() == before + 1; }));
    ASSERT_TRUE(StepUntil([&] { return Host().mediation().IsRewardedAdReady(Build().adUnits.rewarded); }));
  }
  std::vector<std::string> ClickEvents() const {
    std::vector<std::string> out;
    for (const ServiceCall& c : Calls(ServiceName::kEvent, "event")) out.push_back(c.Field("name")->AsText());
    return out;
  }
};

TEST_F(RewardClicks, EveryFifthClickSendsTheTotalAndTheCountSurvivesARestart) {
  BootClicking();
  for (int i = 0; i < 3; ++i) WatchOne();
  EXPECT_TRUE(ClickEvents().empty());
  Restart();  // the store is read back from its file
  ASSERT_EQ(ActivityManager::TotalRewardClick(), 3);
  BootClicking();
  WatchOne();
  EXPECT_TRUE(ClickEvents().empty());
  WatchOne();
  // Three clicks before the restart and two after it make five, so the event depends on the stored
  // total and not on a count for the session.
  EXPECT_EQ(ClickEvents(), std::vector<std::string>{"ad_reward_click_5"});
  for (int i = 6; i <= 9; ++i) WatchOne();
  EXPECT_EQ(ClickEvents().size(), 1u) << "six to nine send nothing";
  WatchOne();
  EXPECT_EQ(ClickEvents(), (std::vector<std::string>{"ad_reward_click_5", "ad_reward_click_10"}));
  EXPECT_EQ(PlayerPrefs::GetInt("reward_watch"), 10);
}

TEST_F(MaxAds, FailedLoadsRetryAfterDoublingDelaysUpToSixtyFourSeconds) {
  Configure([](ServiceSettings& s) { s.fillRate = 0.0; });
  InstallManagerOnly();
  LoadNow(0);
  auto loads = [&](const char* call) { return Calls(ServiceName::kMediation, call); };
  // The seven waits add up to 2+4+8+16+32+64+64 = 190 s, about 11400 steps at 60 a second, so the
  // limit of 20000 leaves room for the load latency as well.
  ASSERT_TRUE(
      StepUntil([&] { return loads("load_interstitial").size() >= 8 && loads("load_rewarded").size() >= 8; }, 20000));
  for (const char* call : {"load_interstitial", "load_rewarded"}) {
    const auto all = loads(call);
    std::vector<double> waits;
    // A retry delay starts when the failure is reported, one load latency after the call, so that
    // latency is taken off the gap between two calls. Eight calls give seven waits.
    for (std::size_t i = 1; i < 8; ++i) waits.push_back(all[i].time - all[i - 1].time - settings_.loadLatency);
    // Each wait is two to the power of the attempt, capped at 64: attempt 6 gives 64, and attempt
    // 7 would give 128 but stays at 64.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(waits[i], expected[i], 0.05) << call << " retry " << i + 1;
  }
  // The eighth load has been requested but has not failed yet, so seven failures are counted.
  EXPECT_EQ(Manager().interRetryAttempt(), 7);
  EXPECT_EQ(Manager().rewardRetryAttempt(), 7);

  // A fill resets each format's count: the next failure waits 2 s again, not 64.
  Reconfigure([](ServiceSettings& s) { s.fillRate = 1.0; });
  ASSERT_TRUE(
      StepUntil([&] { return Manager().interRetryAttempt() == 0 && Manager().rewardRetryAttempt() == 0; }, 10000));
  Reconfigure([](ServiceSettings& s) { s.fillRate = 0.0; });
  for (const char* call : {"load_interstitial", "load_rewarded"}) {
    // The loaded ad is shown and closed, so the manager loads the next one, which fails.
    if (std::string(call) == "load_interstitial") {
      // Only the interstitial has to wait for the gate; the rewarded ad in the other branch can be
      // shown straight away.
      AdvanceGameTime(31.f);
      Manager().ShowInter("level_completed");
    } else {
      Manager().ShowRewardVideo("main_menu", nullptr);
    }
    // Counted after the show and before the ad closes, so entry "before" is the replacement load
    // that fails and the one after it is the first retry. The gap between them, less the latency,
    // must be 2 s.
    const std::size_t before = loads(call).size();
    ASSERT_TRUE(StepUntil([&] { return loads(call).size() >= before + 2; }, 20000)) << call;
    const auto all = loads(call);
    EXPECT_NEAR(all[before + 1].time - all[before].time - settings_.loadLatency, 2.0, 0.05)
        << call << ": the first failure after a fill";
  }
  EXPECT_EQ(MaxAdsManager::RetryDelay(1), 2.f);
  EXPECT_EQ(MaxAdsManager::RetryDelay(7), 64.f);
}

TEST_F(MaxAds, AClosedOrUndisplayableAdIsReplacedAtOnce) {
  InstallManagerOnly();
  BootReady();
  AdvanceGameTime(31.f);
  const std::size_t loadsBefore = Calls(ServiceName::kMediation, "load_interstitial").size();
  Manager().ShowInter("level_completed");
  ASSERT_TRUE(StepUntil([&] { return Count(ServiceName::kMediation, "ad_hidden") == 1; }));
  auto loads = Calls(ServiceName::kMediation, "load_interstitial");
  ASSERT_EQ(loads.size(), loadsBefore + 1);
  // Equal frame numbers mean the replacement is requested in the handling of the close itself,
  // with no retry delay in between.
  EXPECT_EQ(loads.back().frame, Calls(ServiceName::kMediation, "ad_hidden").back().frame) << "loaded when hidden";

  Reconfigure([](ServiceSettings& s) { s.displayFailureRate = 1.0; });
  ASSERT_TRUE(StepUntil([&] { return Host().mediation().IsInterstitialReady(Build().adUnits.interstitial); }));
  AdvanceGameTime(31.f);
  const std::size_t interLoads = Calls(ServiceName::kMediation, "load_interstitial").size();
  Manager().ShowInter("level_completed");
  ASSERT_TRUE(StepUntil([&] { return Count(ServiceName::kMediation, "ad_display_failed") == 1; }));
  loads = Calls(ServiceName::kMediation, "load_interstitial");
  ASSERT_EQ(loads.size(), interLoads + 1) << "an interstitial that cannot show is replaced";
  EXPECT_EQ(loads.back().frame, Calls(ServiceName::kMediation, "ad_display_failed").back().frame);

  ASSERT_TRUE(StepUntil([&] { return Host().mediation().IsRewardedAdReady(Build().adUnits.rewarded); }));
  const std::size_t rewardedLoads = Calls(ServiceName::kMediation, "load_rewarded").size();
  Manager().ShowRewardVideo("car", nullptr);
  // The interstitial's display failure was the first, so the rewarded one brings the count to 2.
  ASSERT_TRUE(StepUntil([&] { return Count(ServiceName::kMediation, "ad_display_failed") == 2; }));
  auto again = Calls(ServiceName::kMediation, "load_rewarded");
  ASSERT_EQ(again.size(), rewardedLoads + 1);
  EXPECT_EQ(again.back().frame, Calls(ServiceName::kMediation, "ad_display_failed").back().frame);
}

TEST_F(MaxAds, TheBannerShowsOnlyOnceTheSdkIsReady) {
  InstallManagerOnly();
  LoadNow(0);
  Step();  // the manager starts; the SDK reports ready a second later
  ASSERT_FALSE(Manager().AdsInit());
  Manager().ShowBaner("MainScreen");
  // Makes the banner at once even though the SDK is not ready. Initialisation makes it again
  // later, which is why the order at the end of this test starts with two create_banner calls.
  Manager().InitializeBannerAds();
  Manager().ShowInter("level_completed");
  EXPECT_EQ(Count(ServiceName::kMediation, "show_banner"), 0);
  EXPECT_TRUE(AdEvents().empty());
  EXPECT_EQ(Count(ServiceName::kMediation, "create_banner"), 1) << "the banner is made, not shown";

  ASSERT_TRUE(StepUntil([&] { return Manager().AdsInit(); }));
  const BannerState* banner = Host().mediation().banner(Build().adUnits.banner);
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->shown);
  EXPECT_EQ(banner->position, BannerPosition::BottomCenter);
  EXPECT_EQ(banner->backgroundColor, Color::white());
  EXPECT_EQ(AdEvents(), std::vector<std::string>{"banner:MainScreen"});
  // Initialisation order: banner, then interstitial, then rewarded.
  std::vector<std::string> order;
  for (const ServiceCall& c : Host().recorder().calls())
    if (c.service == ServiceName::kMediation &&
        (c.call == "create_banner" || c.call == "load_interstitial" || c.call == "load_rewarded"))
      order.push_back(c.call);
  EXPECT_EQ(order, (std::vector<std::string>{"create_banner", "create_banner", "load_interstitial", "load_rewarded"}));
}

TEST_F(MaxAds, ASecondManagerRemovesItselfAndTheFirstKeepsServing) {
  InstallManagerOnly();
  BootReady();
  MaxAdsManager* first = &Manager();
  ASSERT_EQ(IRewardedAds::Current(), first);
  ASSERT_EQ(IInterstitialAds::Current(), first);
  GameObject* again = GameObject::Create("ads again");
  again->AddComponent<MaxAdsManager>();
  // Gives the second manager time to start and remove itself. Neither step may touch the shared
  // instance or the two ad interfaces, which have to point at the first manager throughout.
  Step(2);
  EXPECT_EQ(MaxAdsManager::instance.get(), first);
  EXPECT_EQ(FindObjectsOfType<MaxAdsManager>().size(), 1u);
  EXPECT_EQ(IRewardedAds::Current(), first);
  EXPECT_EQ(IInterstitialAds::Current(), first);
  EXPECT_EQ(Count(ServiceName::kMediation, "initialize"), 1);
}

}  // namespace
