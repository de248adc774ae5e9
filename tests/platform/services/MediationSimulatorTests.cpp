/*
 * Drives the ad mediation simulator step by step and checks what it raises, records and pays. Most
 * cases configure the host, bring the SDK up, load an ad and show it, then advance real time so
 * that the events can arrive, since the simulator answers in later frames and not inside the call.
 * Configure may be called again in mid-test to change the odds, while Restart separates runs that
 * share one test body. The revenue table's own cases check its prices and its error messages
 * without an engine.
 */
#include <gtest/gtest.h>

#include "ServicesTest.h"
#include "platform/services/RevenueTable.h"

using namespace engine;
using services_test::ContentFile;
using services_test::FramePhase;

namespace {

// The trailing space is part of the identifier: the tests compare the unit in events with these
// strings, so the simulator has to pass it through untrimmed.
constexpr const char* kInter = "00000000000000a1 ";
constexpr const char* kRewarded = "00000000000000b2 ";

class Mediation : public services_test::ServicesTest {
 protected:
  MediationSimulator& sim() { return host().mediation(); }

  // Call it after Configure, whose initDelay sets how long start-up takes. The fatal assertion
  // leaves only this helper, so a test whose SDK did not come up goes on and fails at its later
  // checks.
  void Initialise() {
    sim().SetSdkKey("key");
    sim().InitializeSdk();
    ASSERT_TRUE(StepUntil([&] { return sim().IsInitialized(); }, 120));
  }
  // Loads and waits for the load's notice; true when it filled.
  bool LoadRewarded() {
    int loaded = 0, failed = 0;
    // The address of key identifies this pair of subscriptions, so they can be removed without
    // touching those a test made under its own this pointer.
    int key = 0;
    sim().OnRewardedAdLoadedEvent.Subscribe(&key, &key, [&](const std::string&, const AdInfo&) { ++loaded; });
    sim().OnRewardedAdLoadFailedEvent.Subscribe(&key, &key, [&](const std::string&, const AdError&) { ++failed; });
    sim().LoadRewardedAd(kRewarded);
    // Either notice ends the wait, so a load without fill returns as soon as it fails and does not
    // use up the whole limit.
    StepUntil([&] { return loaded + failed > 0; }, 120);
    // The handlers hold references to locals of this function, so they must be gone before it
    // returns; a later load would otherwise write to dead variables.
    sim().OnRewardedAdLoadedEvent.Unsubscribe(&key, &key);
    sim().OnRewardedAdLoadFailedEvent.Unsubscribe(&key, &key);
    // A sum of 0 means that the wait ran out, and 2 that a load was answered twice. The check is
    // non-fatal because a fatal one cannot be used in a function that returns a value.
    EXPECT_EQ(loaded + failed, 1);
    return loaded == 1;
  }
};

TEST_F(Mediation, InitialisesOnlyAfterTheDelayAndOnlyWithAKey) {
  Configure(BaseSettings());
  std::vector<SdkConfiguration> notices;
  sim().OnSdkInitializedEvent.Subscribe(this, this, [&](const SdkConfiguration& c) { notices.push_back(c); });

  sim().InitializeSdk();  // no key yet: refused with an error line
  // Two seconds is four times the start-up delay of 0.5, so a missing notice here means a refusal
  // and not a late answer.
  AdvanceRealTime(2.f);
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(log().Contains("without an SDK key"));

  sim().SetSdkKey("key");
  sim().InitializeSdk();
  sim().InitializeSdk();  // a second call while starting changes nothing
  // The delay is 0.5 s: after 0.4 the SDK is still starting, and after 0.4 + 0.2 = 0.6 it is up.
  AdvanceRealTime(0.4f);
  EXPECT_FALSE(sim().IsInitialized());
  AdvanceRealTime(0.2f);
  // Exactly one notice also shows that the repeated InitializeSdk neither queued a second start
  // nor raised a second event.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].isSuccessfullyInitialized);
  EXPECT_EQ(notices[0].countryCode, "US");
  EXPECT_TRUE(sim().IsInitialized());
}

TEST_F(Mediation, AFailedLoadFollowedByASuccessfulOne) {
  ServiceSettings s = BaseSettings();
  // A rate of 0 makes the first load fail for certain, so the test does not depend on what the
  // seed draws.
  s.fillRate = 0.0;
  Configure(s);
  Initialise();

  std::vector<int> errors;
  sim().OnInterstitialLoadFailedEvent.Subscribe(this, this, [&](const std::string& unit, const AdError& e) {
    EXPECT_EQ(unit, kInter);
    errors.push_back(e.code);
  });
  int loaded = 0;
  sim().OnInterstitialLoadedEvent.Subscribe(this, this, [&](const std::string&, const AdInfo& info) {
    EXPECT_FALSE(info.networkName.empty());
    ++loaded;
  });

  sim().LoadInterstitial(kInter);
  // Just past the load latency of 0.25 s from the base settings, so the answer is due by now.
  AdvanceRealTime(0.3f);
  EXPECT_EQ(errors, std::vector<int>{AdErrorCode::kNoFill});
  EXPECT_FALSE(sim().IsInterstitialReady(kInter));

  // The new rate is applied to the running simulator. Initialise is not called again, so Configure
  // has to leave the SDK up for the next loads to succeed.
  s.fillRate = 1.0;
  Configure(s);
  sim().LoadInterstitial(kInter);
  sim().LoadInterstitial(kInter);  // one load in flight per unit: the second is ignored
  EXPECT_FALSE(sim().IsInterstitialReady(kInter)) << "a load is never ready inside the call";
  AdvanceRealTime(0.3f);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(sim().IsInterstitialReady(kInter));
  EXPECT_FALSE(sim().IsRewardedAdReady(kInter)) << "readiness is per format";

  // Offline, a load fails whatever the fill rate.
  host().SetOnline(false);
  sim().LoadRewardedAd(kRewarded);
  // Subscribing after the load call is still in time, because the failure is raised in a later
  // frame.
  int offlineError = 0;
  sim().OnRewardedAdLoadFailedEvent.Subscribe(this, this,
                                              [&](const std::string&, const AdError& e) { offlineError = e.code; });
  AdvanceRealTime(0.3f);
  EXPECT_EQ(offlineError, AdErrorCode::kNoNetwork);
}

TEST_F(Mediation, ALoadBeforeInitialisationFails) {
  Configure(BaseSettings());
  int code = 0;
  sim().OnRewardedAdLoadFailedEvent.Subscribe(this, this, [&](const std::string&, const AdError& e) { code = e.code; });
  sim().LoadRewardedAd(kRewarded);
  // One step is enough here: the refusal is not held back until a start-up that may not come.
  Step();
  EXPECT_EQ(code, AdErrorCode::kSdkNotInitialized);
}

TEST_F(Mediation, ARewardedAdGrantsItsRewardOnlyWhenWatchedToTheEnd) {
  struct Case {
    bool watchAds;
    int rewards;
  };
  // The same ad is played twice, once to its end and once closed early, and the two passes differ
  // only in whether a reward comes.
  for (Case c : {Case{true, 1}, Case{false, 0}}) {
    SCOPED_TRACE(c.watchAds ? "watched" : "closed early");
    ServiceSettings s = BaseSettings();
    s.watchAds = c.watchAds;
    Configure(s);
    Initialise();
    ASSERT_TRUE(LoadRewarded());

    // The handlers below refer to this pass's seen and paid, so the pass relies on the Restart at
    // its end to drop them before these locals go away.
    std::vector<std::string> seen;
    AdInfo paid;
    sim().OnRewardedAdDisplayedEvent.Subscribe(this, this,
                                               [&](const std::string&, const AdInfo&) { seen.push_back("displayed"); });
    sim().OnRewardedAdRevenuePaidEvent.Subscribe(this, this, [&](const std::string&, const AdInfo& info) {
      seen.push_back("paid");
      paid = info;
    });
    sim().OnRewardedAdReceivedRewardEvent.Subscribe(
        this, this, [&](const std::string&, const AdReward&, const AdInfo&) { seen.push_back("reward"); });
    sim().OnRewardedAdHiddenEvent.Subscribe(this, this,
                                            [&](const std::string&, const AdInfo&) { seen.push_back("hidden"); });

    sim().ShowRewardedAd(kRewarded, "coin_multiply_on_finish");
    EXPECT_TRUE(seen.empty()) << "nothing is raised inside the show call";
    EXPECT_FALSE(sim().IsRewardedAdReady(kRewarded)) << "a shown ad is used up";
    ASSERT_TRUE(sim().showingAd());
    // Long enough for both cases: a watched ad lasts 1.0 s and one closed early ends after 0.5 s.
    AdvanceRealTime(2.f);
    // The order is part of the contract. Payment follows display and does not depend on watching
    // to the end; the reward, if there is one, comes before the ad is reported hidden.
    std::vector<std::string> expected{"displayed", "paid"};
    if (c.rewards) expected.push_back("reward");
    expected.push_back("hidden");
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(sim().showingAd());
    EXPECT_EQ(paid.placement, "coin_multiply_on_finish");
    EXPECT_EQ(paid.adUnitIdentifier, kRewarded);
    EXPECT_FALSE(paid.networkName.empty());
    EXPECT_DOUBLE_EQ(paid.revenue, 0.032754622) << "the US rewarded reference row";

    auto revenue = host().recorder().Calls(ServiceName::kMediation, "ad_revenue_paid");
    ASSERT_FALSE(revenue.empty());
    EXPECT_EQ(revenue.back().Field("placement")->AsText(), "coin_multiply_on_finish");
    EXPECT_EQ(static_cast<int>(host().recorder().Calls(ServiceName::kMediation, "ad_reward").size()), c.rewards);
    // The second pass expects no ad_reward call at all, so the one recorded by the first pass must
    // be gone before it starts.
    Restart();
  }
}

TEST_F(Mediation, AHeldAdWaitsForTheHostToFinishIt) {
  Configure(BaseSettings());
  Initialise();
  ASSERT_TRUE(LoadRewarded());
  // The policy decides the fate of each ad as it is shown. Hold takes the ad off its timer, so it
  // stays open until FinishShowingAd is called.
  sim().SetViewPolicy([](const AdView& view) {
    EXPECT_EQ(view.placement, "car");
    return AdViewDecision{AdViewOutcome::Hold, true};
  });
  int rewards = 0, hidden = 0, clicks = 0;
  sim().OnRewardedAdReceivedRewardEvent.Subscribe(
      this, this, [&](const std::string&, const AdReward&, const AdInfo&) { ++rewards; });
  sim().OnRewardedAdHiddenEvent.Subscribe(this, this, [&](const std::string&, const AdInfo&) { ++hidden; });
  sim().OnRewardedAdClickedEvent.Subscribe(this, this, [&](const std::string&, const AdInfo&) { ++clicks; });

  EXPECT_FALSE(sim().FinishShowingAd(true)) << "nothing is held yet";
  sim().ShowRewardedAd(kRewarded, "car");
  // Thirty times the ad duration of 1.0 s: an ad on its timer would have closed long ago. The
  // click still arrives while the ad is held.
  AdvanceRealTime(30.f);
  EXPECT_EQ(hidden, 0);
  EXPECT_EQ(clicks, 1);
  ASSERT_TRUE(sim().showingAd());

  // The return value tells at once that there was a held ad to finish, while the reward and the
  // hidden event wait for the next step.
  EXPECT_TRUE(sim().FinishShowingAd(true));
  EXPECT_EQ(rewards, 0) << "finishing is delivered in the frame loop too";
  Step();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(sim().showingAd());
}

TEST_F(Mediation, AShowThatCannotDisplayFailsWithItsReason) {
  Configure(BaseSettings());
  Initialise();
  ASSERT_TRUE(LoadRewarded());
  sim().LoadInterstitial(kInter);
  AdvanceRealTime(0.3f);
  ASSERT_TRUE(sim().IsInterstitialReady(kInter));

  std::vector<int> interErrors, rewardedErrors;
  sim().OnInterstitialAdFailedToDisplayEvent.Subscribe(
      this, this, [&](const std::string&, const AdError& e, const AdInfo&) { interErrors.push_back(e.code); });
  sim().OnRewardedAdFailedToDisplayEvent.Subscribe(
      this, this, [&](const std::string&, const AdError& e, const AdInfo&) { rewardedErrors.push_back(e.code); });

  // The three shows run without a step between them, and their order matters: the second makes an
  // interstitial current, so the third is refused although its rewarded ad is loaded.
  sim().ShowRewardedAd(kInter, "main_menu");  // the unit holds an interstitial, not a rewarded ad
  sim().ShowInterstitial(kInter, "level_completed");
  sim().ShowRewardedAd(kRewarded, "main_menu");  // while the interstitial shows
  Step();
  // Both refusals arrive in the order of the calls, each with its own code, so a caller can tell a
  // missing ad from a busy screen.
  EXPECT_EQ(rewardedErrors, (std::vector<int>{AdErrorCode::kAdNotReady, AdErrorCode::kAdAlreadyShowing}));
  EXPECT_TRUE(interErrors.empty());
  EXPECT_TRUE(sim().IsRewardedAdReady(kRewarded)) << "a refused show leaves the ad loaded";

  ServiceSettings s = BaseSettings();
  s.displayFailureRate = 1.0;
  Configure(s);
  // The running interstitial has to close first. Otherwise the next show would be refused with
  // kAdAlreadyShowing and would not reach the display failure under test.
  AdvanceRealTime(1.f);  // the interstitial closes
  sim().ShowRewardedAd(kRewarded, "main_menu");
  Step();
  EXPECT_EQ(rewardedErrors.back(), AdErrorCode::kDisplayFailed);
  EXPECT_FALSE(sim().IsRewardedAdReady(kRewarded)) << "a failed display uses the ad up; the game loads again";
}

TEST_F(Mediation, OutcomesFollowTheSeedAndLeaveTheGameRandomAlone) {
  // Plays 24 loads with one seed and returns the fills as a string of 1s and 0s, with the game
  // generator's next draw. Equal pairs mean equal ad outcomes and an equal effect on the game's
  // randomness.
  auto run = [this](std::uint64_t seed) {
    ServiceSettings s = BaseSettings();
    s.seed = seed;
    s.fillRate = 0.5;
    Configure(s);
    Initialise();
    // Seeded after start-up, so that just the loads and shows lie between this seed and the draw
    // taken below.
    Random::InitState(99);
    std::string fills;
    for (int i = 0; i < 24; ++i) {
      bool filled = LoadRewarded();
      fills += filled ? '1' : '0';
      if (filled) {
        // Showing uses the ad up, and the second that follows covers its duration of 1.0 s, so the
        // next load starts with no ad ready and none on screen.
        sim().ShowRewardedAd(kRewarded, "main_menu");
        AdvanceRealTime(1.f);
      }
    }
    const std::uint64_t gameDraw = Random::NextU64();
    Restart();
    return std::make_pair(fills, gameDraw);
  };
  auto a = run(5), b = run(5), c = run(6);
  EXPECT_EQ(a, b);
  EXPECT_NE(a.first, c.first);
  EXPECT_NE(a.first.find('0'), std::string::npos);
  EXPECT_NE(a.first.find('1'), std::string::npos) << "about half fill at a rate of 0.5";
  Random::InitState(99);
  // The draw taken after 24 loads equals the first draw after seeding with 99, so nothing was
  // taken from the game's generator in between.
  EXPECT_EQ(a.second, Random::NextU64()) << "ad outcomes never draw from engine::Random";
}

TEST_F(Mediation, BannersKeepTheirStateAndEveryCallIsRecorded) {
  Configure(BaseSettings());
  const std::string unit = "00000000000000c3 ";
  sim().ShowBanner(unit);
  EXPECT_EQ(sim().banner(unit), nullptr) << "showing before creating shows nothing";
  sim().CreateBanner(unit, BannerPosition::BottomCenter);
  sim().SetBannerBackgroundColor(unit, Color::white());
  sim().ShowBanner(unit);
  // The pointer is kept across HideBanner below, and the change is read through it, so the
  // simulator must update a banner's state in place.
  const BannerState* b = sim().banner(unit);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->shown);
  EXPECT_EQ(b->backgroundColor, Color::white());
  EXPECT_EQ(b->position, BannerPosition::BottomCenter);
  sim().HideBanner(unit);
  EXPECT_FALSE(b->shown);
  // The list begins with the show that came before the banner existed: a call is recorded even
  // when it has no effect.
  EXPECT_EQ(CallNames(ServiceName::kMediation),
            (std::vector<std::string>{"show_banner", "create_banner", "set_banner_background_color", "show_banner",
                                      "hide_banner"}));
  EXPECT_EQ(host().recorder().Calls(ServiceName::kMediation, "set_banner_background_color")[0].Field("color")->AsText(),
            "#FFFFFFFF");
}

// A shown banner's ad is paid from the table's banner row as it shows and at each refresh after,
// while the SDK is up and the network reachable; a hidden banner earns nothing.
TEST_F(Mediation, AShownBannerIsPaidAtEachRefreshWhileItShowsAndIsOnline) {
  ServiceSettings s = BaseSettings();
  s.bannerRefresh = 10.0;
  Configure(s);
  const std::string unit = "00000000000000c3 ";
  // Reads the record afresh at each use, so every check below sees the payments made up to that
  // moment.
  const auto paid = [&] { return host().recorder().Calls(ServiceName::kMediation, "ad_revenue_paid"); };
  sim().CreateBanner(unit, BannerPosition::BottomCenter);
  sim().ShowBanner(unit);
  AdvanceRealTime(1.f);
  EXPECT_TRUE(paid().empty()) << "no ad before the SDK is up";
  Initialise();
  // The banner was already created and shown before start-up. Creating and showing it again must
  // not add a payment: one in total is expected below.
  sim().CreateBanner(unit, BannerPosition::BottomCenter);  // as the game does on each screen
  sim().ShowBanner(unit);
  AdvanceRealTime(0.1f);
  ASSERT_EQ(paid().size(), 1u) << "paid as it shows";
  EXPECT_EQ(paid()[0].Field("ad_format")->AsText(), "banner");
  EXPECT_DOUBLE_EQ(paid()[0].Field("revenue")->AsNumber(), 0.0009462149);
  sim().ShowBanner(unit);  // shown already: no second ad
  // Time since the banner showed is 0.1 + 9.5 = 9.6 s, just short of the refresh at 10 s. The next
  // second brings it to 10.6 and past it.
  AdvanceRealTime(9.5f);
  EXPECT_EQ(paid().size(), 1u);
  AdvanceRealTime(1.f);
  EXPECT_EQ(paid().size(), 2u) << "and at its refresh";
  host().SetOnline(false);
  // This runs from 10.6 to 20.6 s, so the refresh at 20 s falls offline and pays nothing. The next
  // ten seconds cover the one at 30 s, which pays again: a missed refresh is neither made up later
  // nor ends the cycle.
  AdvanceRealTime(10.f);
  EXPECT_EQ(paid().size(), 2u) << "offline, no ad";
  host().SetOnline(true);
  AdvanceRealTime(10.f);
  EXPECT_EQ(paid().size(), 3u);
  sim().HideBanner(unit);
  AdvanceRealTime(30.f);
  EXPECT_EQ(paid().size(), 3u) << "hidden";
  // Impressions agree with the three payments, so the refreshes missed while offline or hidden are
  // not counted either.
  EXPECT_EQ(sim().impressions(), 3);
}

// A banner on screen draws from a generator of its own: the full-screen ads fill as they would
// without it.
TEST_F(Mediation, ABannerOnScreenLeavesTheFullScreenAdsDrawsAlone) {
  auto run = [this](bool banner) {
    ServiceSettings s = BaseSettings();
    s.fillRate = 0.5;
    // Shorter than the load latency of 0.25 s, so the banner refreshes while loads are in flight,
    // where a shared generator would shift their draws.
    s.bannerRefresh = 0.2;
    Configure(s);
    Initialise();
    if (banner) {
      sim().CreateBanner("00000000000000c3 ", BannerPosition::BottomCenter);
      sim().ShowBanner("00000000000000c3 ");
    }
    std::string fills;
    for (int i = 0; i < 16; ++i) {
      const bool filled = LoadRewarded();
      fills += filled ? '1' : '0';
      if (filled) {
        sim().ShowRewardedAd(kRewarded, "main_menu");
        AdvanceRealTime(1.f);
      }
    }
    const bool bannersPaid = !host().recorder().Calls(ServiceName::kMediation, "ad_revenue_paid").empty();
    Restart();
    return std::make_pair(fills, bannersPaid);
  };
  const auto without = run(false), with = run(true);
  EXPECT_TRUE(with.second) << "the banner's ads filled";
  // All 16 fills must match in order; a single extra draw from the full-screen generator could
  // change those after it.
  EXPECT_EQ(with.first, without.first);
}

TEST_F(Mediation, TheProgressionSdkReportsImpressionsOnceSubscribed) {
  Configure(BaseSettings());
  Initialise();
  auto showOne = [this] {
    ASSERT_TRUE(LoadRewarded());
    sim().ShowRewardedAd(kRewarded, "dragon");
    AdvanceRealTime(1.f);
  };
  showOne();
  // The first ad was shown before the subscription and is not reported. It is not reported
  // afterwards either: below there is one impression in the record against two in the simulator.
  EXPECT_TRUE(host().recorder().Calls(ServiceName::kProgression, "impression").empty());
  Services::ProgressionAnalytics().SubscribeMediationImpressions();
  showOne();
  auto impressions = host().recorder().Calls(ServiceName::kProgression, "impression");
  ASSERT_EQ(impressions.size(), 1u);
  EXPECT_EQ(impressions[0].Field("placement")->AsText(), "dragon");
  EXPECT_DOUBLE_EQ(impressions[0].Field("revenue")->AsNumber(), 0.032754622);
  EXPECT_EQ(sim().impressions(), 2);
}

TEST(RevenueTable, ReadsTheReferenceRowsAndFallsBackToTheNaRow) {
  RevenueTable table = RevenueTable::Load(ContentFile("settings/ad_revenue.json"));
  struct Case {
    const char* country;
    AdFormat format;
    double revenue;
  };
  // The last two cases, an unknown country and an empty one, still get a price above zero, so a
  // missing country is not an error for the caller.
  for (Case c : {Case{"US", AdFormat::Interstitial, 0.028966362}, Case{"US", AdFormat::Banner, 0.0009462149},
                 Case{"JP", AdFormat::Rewarded, 0.033054456}, Case{"ZZ", AdFormat::Rewarded, 0.008710797},
                 Case{"", AdFormat::Interstitial, 0.006744132}}) {
    EXPECT_DOUBLE_EQ(table.Revenue(c.country, c.format), c.revenue) << c.country << " " << AdFormatName(c.format);
  }
  // With no row to fall back on, the lookup returns zero and does not throw.
  EXPECT_DOUBLE_EQ(RevenueTable{}.Revenue("US", AdFormat::Rewarded), 0.0) << "an empty table pays nothing";
}

TEST(RevenueTable, BadTablesNameTheFileAndTheEntry) {
  struct Case {
    const char* text;
    const char* where;
  };
  // Broken syntax is placed by line and column, wrong content by its path in the document. In the
  // second case column 30 is where 1e400 begins, a number too large for a double.
  for (Case c : {Case{"{", "1:2: the file ends before this object is closed: a '}' is missing"},
                 Case{R"({"revenues": {"US": {"full": 1e400}}})", "1:30: /revenues/US/full: number out of range"},
                 Case{"{}", "/revenues"}, Case{R"({"revenues": {"US": 3}})", "/revenues/US"},
                 Case{R"({"revenues": {"US": {"fullscreen": 0.1}}})", "/revenues/US/fullscreen"},
                 Case{R"({"revenues": {"US": {"full": -1}}})", "/revenues/US/full"},
                 Case{R"({"revenues": {"US": {"full": "0.1"}}})", "/revenues/US/full"}}) {
    try {
      RevenueTable::Parse(c.text, "table.json");
      // Reached only when Parse accepts the bad text. The failure is non-fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const ServiceError& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr("table.json: ")) << c.text;
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.where)) << c.text;
    }
  }
}

// One table over every service that calls back: nothing arrives inside the call, and what arrives
// comes during the frame, between the components' Update and LateUpdate.
TEST_F(Mediation, EveryCallbackArrivesInsideTheFrameLoopAfterItsCall) {
  Configure(BaseSettings());
  Add<FramePhase>(Make("phase"));
  Step();
  Initialise();
  // This is the ad that the show trigger displays later; without it that trigger would raise a
  // display failure and its callback would not run.
  ASSERT_TRUE(LoadRewarded());

  // Each trigger starts one service call and passes the callback on in the form that service
  // expects, so the loop below can treat them alike.
  struct Trigger {
    const char* name;
    std::function<void(std::function<void()> callback)> start;
  };
  ServiceHost& h = host();
  std::vector<Trigger> triggers{
      {"mediation load",
       [&](auto cb) {
         h.mediation().OnInterstitialLoadedEvent.Subscribe(&h, &h, [cb](const std::string&, const AdInfo&) { cb(); });
         h.mediation().LoadInterstitial(kInter);
       }},
      {"mediation show",
       [&](auto cb) {
         h.mediation().OnRewardedAdDisplayedEvent.Subscribe(&h, &h, [cb](const std::string&, const AdInfo&) { cb(); });
         h.mediation().ShowRewardedAd(kRewarded, "main_menu");
       }},
      {"dependency check",
       [&](auto cb) { Services::EventAnalytics().CheckAndFixDependenciesAsync([cb](DependencyStatus) { cb(); }); }},
      {"tracking prompt",
       [&](auto cb) {
         Services::TrackingAuthorization().RequestAuthorization([cb](TrackingAuthorizationStatus) { cb(); });
       }},
      {"review request",
       [&](auto cb) { Services::StoreReview().RequestReviewFlow().OnCompleted([cb](const auto&) { cb(); }); }},
      {"web probe",
       [&](auto cb) { Services::WebRequests().Get("https://example.com/").OnCompleted([cb](const auto&) { cb(); }); }},
  };
  for (const Trigger& t : triggers) {
    SCOPED_TRACE(t.name);
    bool inCall = true;
    std::vector<std::string> phases;
    t.start([&] {
      // The flag is still true while start runs, so a callback made inside the call fails here.
      EXPECT_FALSE(inCall) << "called back inside the call";
      // Reads the phase at the moment of the callback. A value of late would mean that it ran
      // after LateUpdate or before the next frame's Update.
      phases.push_back(FramePhase::phase);
    });
    inCall = false;
    EXPECT_TRUE(phases.empty());
    // Half a second covers the slowest answer here, the load at 0.25 s. The single entry expected
    // next also proves that the callback came exactly once.
    AdvanceRealTime(0.5f);
    EXPECT_EQ(phases, std::vector<std::string>{"update"});
  }
}

}  // namespace
