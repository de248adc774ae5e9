/*
 * Plays a long session with the build's settings, then searches the log and the record for keys
 * and tokens. The ads keep themselves going: handlers load again after a failure or a close, while
 * twelve rounds show whatever is ready. The failure paths are taken on purpose, because their
 * messages are logged too. The search is by plain substring, so a secret inside a longer line is
 * found.
 */
#include <gtest/gtest.h>

#include "ServicesTest.h"
#include "platform/services/BuildSettings.h"

using namespace engine;
using services_test::ContentFile;
using services_test::ReadText;

namespace {

using Secrets = services_test::ServicesTest;

// A whole session as the game drives the services, with the build's real settings: no key or token
// may reach the log, and the record may hold event tokens only where a tracked event names its token.
TEST_F(Secrets, NoKeyOrTokenReachesTheLogOverAFullSession) {
  const BuildSettings& build = BuildSettings::Load(ContentFile("settings/build.json"));
  ServiceSettings s = BaseSettings();
  // With an output folder set, the record is also written to a file, which is read back at the
  // end.
  s.outputFolder = folder_.File("run");
  s.notificationsPath = folder_.File("save/notifications.json");
  s.watchAds = true;
  s.clickRate = 1.0;
  // Below 1, so that some loads may fail and the failure messages reach the log as well.
  s.fillRate = 0.7;
  Configure(s);

  IMediation& max = Services::Mediation();
  // The first loads wait for this event, since a load made before the SDK is up fails.
  max.OnSdkInitializedEvent.Subscribe(this, this, [&](const SdkConfiguration&) {
    max.CreateBanner(build.adUnits.banner, BannerPosition::BottomCenter);
    max.SetBannerBackgroundColor(build.adUnits.banner, Color::white());
    max.ShowBanner(build.adUnits.banner);
    max.LoadInterstitial(build.adUnits.interstitial);
    max.LoadRewardedAd(build.adUnits.rewarded);
  });
  // About three loads in ten fail at this rate. Without a new load after each failure, a single
  // miss would leave the unit empty for the rest of the session.
  max.OnInterstitialLoadFailedEvent.Subscribe(
      this, this, [&](const std::string& unit, const AdError&) { max.LoadInterstitial(unit); });
  max.OnRewardedAdLoadFailedEvent.Subscribe(this, this,
                                            [&](const std::string& unit, const AdError&) { max.LoadRewardedAd(unit); });
  // A shown ad is used up, so the next one is requested as soon as this one closes.
  max.OnInterstitialHiddenEvent.Subscribe(this, this,
                                          [&](const std::string& unit, const AdInfo&) { max.LoadInterstitial(unit); });
  max.OnRewardedAdHiddenEvent.Subscribe(this, this,
                                        [&](const std::string& unit, const AdInfo&) { max.LoadRewardedAd(unit); });
  max.ShowRewardedAd(build.adUnits.rewarded, "early");  // before anything is loaded
  // The key has to be set before InitializeSdk, which refuses to start without one.
  max.SetSdkKey(build.sdkKey);
  max.InitializeSdk();

  AttributionConfig config;
  config.appToken = build.attributionAppToken;
  config.environment = AttributionEnvironment::Production;
  Services::Attribution().Start(config);
  Services::ProgressionAnalytics().ConfigureBuild("0.1.0");
  Services::ProgressionAnalytics().Initialize();
  Services::ProgressionAnalytics().SubscribeMediationImpressions();
  Services::SocialAnalytics().Init();
  Services::EventAnalytics().CheckAndFixDependenciesAsync([](DependencyStatus) {});
  Services::TrackingAuthorization().RequestAuthorization([](TrackingAuthorizationStatus) {});
  Services::LocalNotifications().RegisterNotificationChannel(
      {"comexamplelifegame_channel", "Life Game Channel", "", {}});
  Services::LocalNotifications().SendNotification({"Title", "Text", WallClock::Now()}, "comexamplelifegame_channel");
  Services::StoreReview().RequestReviewFlow();
  Services::WebRequests().Get(build.probeAddress);

  for (int round = 0; round < 12; ++round) {
    // The two waits of 2 s outlast an ad of 1.0 s, so the interstitial has closed before the
    // rewarded ad is tried. Twelve rounds make 48 s of play.
    AdvanceRealTime(2.f);
    Services::ProgressionAnalytics().NewProgressionEvent(ProgressionStatus::Start, std::to_string(round));
    if (max.IsInterstitialReady(build.adUnits.interstitial))
      max.ShowInterstitial(build.adUnits.interstitial, "level_completed");
    AdvanceRealTime(2.f);
    if (max.IsRewardedAdReady(build.adUnits.rewarded)) max.ShowRewardedAd(build.adUnits.rewarded, "main_menu");
  }
  // Tracks each event token once, so the check of the record below has real tokens to look at.
  for (const auto& [name, token] : build.eventTokens) Services::Attribution().TrackEvent(AttributionEvent(token));
  // The failures a session may meet log their errors too.
  max.InitializeSdk();
  host().mediation().ShowBanner("unknown unit");
  AdvanceRealTime(2.f);

  // These two guards keep the search from passing on an idle session with nothing to look through.
  ASSERT_GT(host().mediation().impressions(), 4) << "the session showed ads";
  ASSERT_GT(log().lines().size(), 0u);
  for (const std::string& secret : build.Secrets()) {
    for (const std::string& line : log().texts()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
  const std::string record = ReadText(folder_.path() / "run" / ServiceHost::kRecordFileName);
  EXPECT_EQ(record.find(build.sdkKey), std::string::npos) << "the SDK key is never recorded";
  EXPECT_EQ(record.find(build.attributionAppToken), std::string::npos) << "nor the app token";
  for (const ServiceCall& c : host().recorder().calls()) {
    // Each call is turned into its full JSON line, so a token is found in whichever field it sits.
    const std::string line = ServiceRecorder::ToJsonLine(c);
    for (const auto& [name, token] : build.eventTokens) {
      if (line.find(token) == std::string::npos) continue;
      // An event token may appear in the record, but only in a call of the attribution service
      // whose token field is exactly that token.
      EXPECT_EQ(c.service, ServiceName::kAttribution) << line;
      EXPECT_EQ(c.Field("token")->AsText(), token) << "a token shows only as the token of its event";
    }
  }
}

}  // namespace
