// The SDK root's start-up: its order and its timing, the failures that stop it, the first run's
// settings keys, the app-open and retention events, the resume, and the event-analytics connection.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SdkTest.h"
#include "platform/content/BuildList.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/services/Services.h"
#include "sdk/GadsmeInit.h"
#include "sdk/Korvel.h"
#include "sdk/scripts/ImpressionAchivements.h"
#include "sdk/scripts/KorvelInternalBehaviour.h"
#include "sdk/scripts/OpenEventScript.h"

using namespace engine;
using namespace sdktest;
using K::Scripts::KorvelInternalBehaviour;
using K::Scripts::Settings;

namespace {

// Starts the SDK in a simulated app and reads its behaviour from what the fake services recorded,
// from the log and from the stored preferences. Most tests build the SDK root, step a few frames
// and then compare call counts and call order; Relaunch begins a new launch that keeps the stored
// preferences. Start-up spreads over frames, so the number of steps before a check is part of what
// is tested. The later groups cover the app-open and retention events, tracking permission, the
// event-analytics connection and the in-game ads.
constexpr const char* kGreenLine = "[Korvel SDK] <color=#00FF00>KorvelSDK initialized!</color>";

class SdkBootstrap : public SdkTest {
 protected:
  // The SDK root with a notification controller holding the shipped reminders.
  GameObject* MakeRoot(Transform* parent = nullptr) {
    // Made asleep so that Awake does not run while the root is still being put together. It runs
    // in Wake, when the notification settings are already in place.
    GameObject* go = MakeAsleep("Korvel", parent);
    go->AddComponent<KorvelInternalBehaviour>();
    auto* notifications = go->AddComponent<K::Notifications::NotificationController>();
    // Reads from whatever content folder is current, so a test with its own content has to call
    // UseContent before MakeRoot.
    notifications->NotificationSettings =
        content::AssetDatabase::Current().Load<K::Notifications::NotificationSettings>("Korvel/Notifications");
    Wake(go);
    return go;
  }
  // A content folder like the shipped one, with its own settings asset and build settings.
  void UseContent(testsupport::TempFolder& folder, const std::string& settingsAsset,
                  const std::function<void(nlohmann::json&)>& editBuild = {}) {
    const std::filesystem::path shipped = ShippedContent();
    // An empty text writes no settings file at all, which is how a test gets content without
    // settings.
    if (!settingsAsset.empty()) folder.Write("assets/Korvel/Settings.json", settingsAsset);
    folder.Write("assets/Korvel/Notifications.json",
                 testsupport::ReadFile(shipped / "assets/Korvel/Notifications.json"));
    // The last two arguments make broken JSON throw and let the build settings contain comments.
    auto build = nlohmann::json::parse(testsupport::ReadFile(shipped / "settings/build.json"), nullptr, true, true);
    // An empty function counts as false, so by default the shipped build settings are copied
    // unedited.
    if (editBuild) editBuild(build);
    folder.Write("settings/build.json", build.dump(2));
    // From this point assets are loaded from the caller's folder, so that folder has to outlive
    // the steps that load from it.
    content::AssetDatabase::Current().SetRoot(folder.dir());
  }
  static std::string SettingsAsset(const std::string& time) {
    // The time is put between two raw strings: 20:00 gives a pushNotificationTime of "20:00". The
    // genre is Idle, unlike the Hypercasual of the shipped asset, so a test can tell which asset
    // was read.
    return R"({"type": "KorvelSettings", "pushNotificationTime": ")" + time + R"(", "gameGenre": "Idle"})";
  }
};

TEST_F(SdkBootstrap, ProvidersStartAfterTheOneFrameWaitInTheOrderAttributionProgressionSocial) {
  MakeRoot();
  // Awake ran the player settings at once and then waits one frame.
  EXPECT_TRUE(Settings::isLoad);
  // Nothing may have started before the first step, although the player settings are already
  // loaded.
  EXPECT_EQ(Count(ServiceName::kAttribution, "start"), 0);
  EXPECT_EQ(Count(ServiceName::kProgression, "initialize"), 0);
  EXPECT_EQ(Count(ServiceName::kSocial, "initialize"), 0);
  Step();
  const int attribution = IndexOf(ServiceName::kAttribution, "start");
  const int build = IndexOf(ServiceName::kProgression, "configure_build");
  const int progression = IndexOf(ServiceName::kProgression, "initialize");
  const int impressions = IndexOf(ServiceName::kProgression, "subscribe_mediation_impressions");
  const int social = IndexOf(ServiceName::kSocial, "initialize");
  // Only the first index is checked against 0. The strict chain below covers the others, because a
  // negative index for a call that never came would break it.
  ASSERT_GE(attribution, 0);
  EXPECT_LT(attribution, build);
  EXPECT_LT(build, progression);
  EXPECT_LT(progression, impressions);
  EXPECT_LT(impressions, social);
  // Taking element 0 is possible because the chain above has shown that the call was recorded.
  EXPECT_EQ(Calls(ServiceName::kProgression, "configure_build")[0].Field("version")->AsText(), Application::version());

  const ServiceCall start = Calls(ServiceName::kAttribution, "start")[0];
  EXPECT_EQ(start.Field("environment")->AsText(), "production");
  EXPECT_EQ(start.Field("log_level")->AsText(), "suppress");
  EXPECT_TRUE(start.Field("allow_suppress_log_level")->AsBool());
  EXPECT_TRUE(start.Field("preinstall_tracking")->AsBool());
  EXPECT_TRUE(start.Field("started")->AsBool()) << "started with the build's app token";
  for (const char* line : {"[Korvel SDK] Adjust initialized", "[Korvel SDK] GameAnalytics initialized",
                           "[Korvel SDK] Facebook initialized"})
    EXPECT_EQ(log().Count(line), 1) << line;

  // Then the reminders of the notification step, and after its frame the green line, once.
  EXPECT_EQ(Count(ServiceName::kNotifications, "schedule"), 3);
  // The line belongs to the frame after the reminders are scheduled, so it must be absent now and
  // present after one more step.
  EXPECT_FALSE(log().Contains(kGreenLine));
  Step();
  EXPECT_EQ(log().Count(kGreenLine), 1);
  EXPECT_TRUE(KorvelInternalBehaviour::_instance->initialized());
  EXPECT_EQ(K::Analytics::AnalyticsManager::GameGenre, K::Scripts::GameGenre::Hypercasual);
  // Five idle frames give a repeated start-up the chance to show itself.
  Step(5);
  EXPECT_EQ(Count(ServiceName::kAttribution, "start"), 1) << "the start-up runs once";
}

TEST_F(SdkBootstrap, TheBootSceneCarriesTheRootAndStartsTheSdk) {
  // The build list must be installed first, since the scene is then loaded by its index, 0.
  content::BuildList::Install(ShippedContent());
  LoadNow(0);
  ASSERT_TRUE(KorvelInternalBehaviour::_instance) << engine().lastLoadError();
  Step(3);
  EXPECT_TRUE(KorvelInternalBehaviour::_instance->initialized());
  EXPECT_TRUE(K::Scripts::ImpressionAchivements::instance);
  EXPECT_TRUE(K::Scripts::PlaytimeAchivements::instance);
  EXPECT_NE(K::Notifications::NotificationController::instance(), nullptr);
  EXPECT_EQ(TrackedNames().front(), "StartAppEventId");

  // A session of paid impressions and play: milestones go out by token, and no key or token of the
  // build reaches the log.
  for (double revenue : {0.01, 0.5, 0.6}) {
    // The three payments add up to 1.11. Each is raised through the mediation event, the way the
    // SDK hears of a paid ad.
    AdInfo info;
    info.adUnitIdentifier = BuildSettings::Get().adUnits.rewarded;
    info.networkName = "AppLovin";
    info.revenue = revenue;
    Services::Mediation().OnRewardedAdRevenuePaidEvent.Raise(info.adUnitIdentifier, info);
  }
  // 361 s of play go past the five-minute milestone, and the count below shows that it is sent
  // once and not again in the sixth minute.
  AdvanceGameTime(6 * 60.f + 1.f, 0.3f);
  const auto tracked = TrackedNames();
  EXPECT_GT(tracked.size(), 5u);
  EXPECT_EQ(std::count(tracked.begin(), tracked.end(), "?"), 0) << "every token is one of the build's";
  EXPECT_EQ(std::count(tracked.begin(), tracked.end(), "playtime_5"), 1);
  // Every secret of the build is searched for in every log line, so even a secret in the middle of
  // a longer message is found.
  std::vector<std::string> secrets = BuildSettings::Get().Secrets();
  for (const std::string& secret : secrets)
    for (const std::string& line : log().texts()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(SdkBootstrap, EachFailureStopsStartUpWithItsMessage) {
  struct Case {
    const char* name;
    const char* message;
  };
  for (Case c : {Case{"under a parent", "[Korvel SDK] Korvel prefab must be at the Root level."},
                 Case{"no settings asset", "[Korvel SDK] Cannot find Korvel settings file."},
                 Case{"broken settings asset", "Korvel/Settings.json: 1:28: /gameGenre"},
                 Case{"missing token", "/attribution/event_tokens/ecpm_45_usd: missing"}}) {
    SCOPED_TRACE(c.name);
    // Each case needs a launch of its own, or the log lines and loaded settings of the case before
    // would count in this one.
    Relaunch();
    testsupport::TempFolder folder;
    const std::string what = c.name;
    // The case under a parent matches none of these conditions and keeps the content already in
    // use, so the parent is its only fault.
    if (what == "no settings asset") UseContent(folder, "");
    if (what == "broken settings asset") UseContent(folder, R"({"type": "KorvelSettings", "gameGenre": "Racing"})");
    // The settings asset is valid here and a single event token is taken out of the build
    // settings, so the message has to name exactly that entry.
    if (what == "missing token")
      UseContent(folder, SettingsAsset("20:00"),
                 [](nlohmann::json& b) { b["attribution"]["event_tokens"].erase("ecpm_45_usd"); });
    GameObject* parent = Make("Parent");
    MakeRoot(what == "under a parent" ? &parent->transform() : nullptr);
    // A good start-up is complete after two steps. Four make sure that it has really stopped and
    // is not merely late.
    Step(4);
    EXPECT_TRUE(log().Contains(c.message)) << testing::PrintToString(log().texts());
    EXPECT_FALSE(KorvelInternalBehaviour::_instance);
    EXPECT_EQ(Count(ServiceName::kAttribution, "start"), 0) << "nothing of the SDK starts";
    EXPECT_EQ(Count(ServiceName::kNotifications, "schedule"), 0);
    EXPECT_FALSE(Settings::isLoad);
    for (const std::string& secret : BuildSettings::Get().Secrets())
      for (const std::string& line : log().texts()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

TEST_F(SdkBootstrap, ASecondRootDestroysItsObjectAndStartsNothing) {
  MakeRoot();
  Step(3);
  KorvelInternalBehaviour* first = KorvelInternalBehaviour::_instance.get();
  // The reference turns false when its object is destroyed. A plain pointer could not be tested
  // after that.
  Ref<GameObject> second = MakeRoot();
  Step(3);
  EXPECT_FALSE(second) << "the copy's object is gone";
  EXPECT_EQ(KorvelInternalBehaviour::_instance.get(), first);
  EXPECT_EQ(Count(ServiceName::kAttribution, "start"), 1);
  EXPECT_EQ(log().Count(kGreenLine), 1);
}

TEST_F(SdkBootstrap, TheFirstRunWritesTheSwitchesAndTheDateLaterRunsReadThem) {
  // The checks that follow need no step, because the switches and the date are written during
  // Awake.
  MakeRoot();
  EXPECT_TRUE(Settings::IsFirstRun);
  EXPECT_EQ(PlayerPrefs::GetInt("vibro", -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("sound", -1), 1);
  EXPECT_EQ(PlayerPrefs::GetString("start_game_stamp"), "3/10/2026");
  Step(3);

  // The preferences survive the relaunch while the SDK's instance does not, so the next root
  // starts up normally instead of being removed as a copy.
  Relaunch();
  // 0 differs from the first run's 1, so a run that wrote its defaults again would be noticed.
  PlayerPrefs::SetInt("vibro", 0);
  // Two days later a rewritten stamp would read 3/12/2026.
  SetLocalTime({2026, 3, 12, 9, 0, 0});
  MakeRoot();
  EXPECT_FALSE(Settings::IsFirstRun);
  EXPECT_FALSE(Settings::VibrationIsActive);
  EXPECT_TRUE(Settings::SoundIsActive);
  EXPECT_EQ(PlayerPrefs::GetInt("vibro", -1), 0) << "a later run writes nothing";
  EXPECT_EQ(PlayerPrefs::GetString("start_game_stamp"), "3/10/2026");
}

TEST_F(SdkBootstrap, SkipInAnyCaseTurnsTheRemindersOff) {
  for (const char* time : {"skip", "SKIP", "Skip"}) {
    SCOPED_TRACE(time);
    Relaunch();
    testsupport::TempFolder folder;
    // The folder comes before the root, since the root reads its settings as soon as it wakes.
    UseContent(folder, SettingsAsset(time));
    MakeRoot();
    Step(3);
    EXPECT_EQ(Count(ServiceName::kNotifications, "register_channel"), 0);
    EXPECT_EQ(Count(ServiceName::kNotifications, "schedule"), 0);
    EXPECT_EQ(log().Count(kGreenLine), 1) << "start-up still ends";
    // Idle shows that the test's own asset was read and not the shipped one.
    EXPECT_EQ(K::Analytics::AnalyticsManager::GameGenre, K::Scripts::GameGenre::Idle);
  }
}

TEST_F(SdkBootstrap, ABadNotificationTimeEndsStartUpAfterTheProvidersWithoutTheFinalLine) {
  testsupport::TempFolder folder;
  // "20" has hours but no minutes, so it is neither a time nor the word skip.
  UseContent(folder, SettingsAsset("20"));
  MakeRoot();
  Step(3);
  // The social provider is the last of the three, so its call shows that start-up got through all
  // of them before the time was found to be wrong.
  EXPECT_EQ(Count(ServiceName::kSocial, "initialize"), 1) << "the providers already run";
  EXPECT_EQ(Count(ServiceName::kNotifications, "schedule"), 0);
  EXPECT_TRUE(
      log().Contains("[Korvel SDK] Korvel/Settings: pushNotificationTime: Notification time format is not valid"));
  EXPECT_FALSE(log().Contains(kGreenLine));
}

TEST_F(SdkBootstrap, EveryResumeStartsTheAttributionSdkAgain) {
  MakeRoot();
  Step(3);
  ASSERT_EQ(Count(ServiceName::kAttribution, "start"), 1);
  // Pausing and resuming are checked apart, each with a step, so that the second start can only
  // come from the resume.
  Application::SetPaused(true);
  Step();
  EXPECT_EQ(Count(ServiceName::kAttribution, "start"), 1) << "pausing starts nothing";
  Application::SetPaused(false);
  Step();
  EXPECT_EQ(Count(ServiceName::kAttribution, "start"), 2);
}

class OpenEvents : public SdkTest {
 protected:
  // The script starts in the first frame, before the SDK's start-up (a frame later) starts the
  // attribution SDK.
  void Launch() {
    GameObject* go = Make("Open");
    go->AddComponent<K::Scripts::OpenEventScript>();
    Step();
    StartAttribution();
  }
};

TEST_F(OpenEvents, TheFirstLaunchSendsAppOpenAndStoresTheDateWithoutRetention) {
  Launch();
  EXPECT_EQ(TrackedNames(), std::vector<std::string>{"StartAppEventId"});
  // The attribution SDK drops what is tracked before its start: the app open waits for it.
  const auto track = Calls(ServiceName::kAttribution, "track");
  ASSERT_EQ(track.size(), 1u);
  // A null field means that the recorder did not mark the event as tracked before the start.
  EXPECT_EQ(track[0].Field("before_start"), nullptr);
  EXPECT_GT(IndexOf(ServiceName::kAttribution, "track"), IndexOf(ServiceName::kAttribution, "start"));
  EXPECT_TRUE(log().Contains("[Korvel SDK] App open event tracked"));
  EXPECT_EQ(PlayerPrefs::GetString("LaunchDate"), "3/10/2026 10:00:00 AM");
}

TEST_F(OpenEvents, RetentionIsSentOnLaunchesFrom24To48HoursAfterTheFirst) {
  struct Case {
    double hours;
    bool retention;
  };
  Launch();
  // The window includes 24 hours and excludes 48: 23.9 sends nothing, 24 and 47.9 send the event,
  // 48 does not.
  for (Case c : {Case{1, false}, Case{23.9, false}, Case{24, true}, Case{30, true}, Case{47.9, true}, Case{48, false},
                 Case{50, false}}) {
    Relaunch();
    // The clock goes back to the first launch before each case. Otherwise the hours would add up,
    // and the second case would be at 1 + 23.9 = 24.9 hours and send a retention event.
    SetLocalTime(kFirstLaunch);
    AdvanceClock(c.hours);
    Launch();
    // The whole list is compared, so an additional event or another order also counts as not sent.
    const bool sent = TrackedNames() == std::vector<std::string>{"StartAppEventId", "Retention"};
    EXPECT_EQ(sent, c.retention) << c.hours << " hours after the first launch";
    EXPECT_EQ(log().Contains("[Korvel SDK] Retention event tracked"), c.retention);
    EXPECT_EQ(PlayerPrefs::GetString("LaunchDate"), "3/10/2026 10:00:00 AM") << "the first launch's date stays";
  }
}

TEST(IDFATracking, AnswersMapToStatusesAndOtherPlatformsAreAuthorized) {
  using K::TrackingAuthorization::AuthorizationStatus;
  using K::TrackingAuthorization::IDFATracking;
  struct Case {
    const char* answer;
    AuthorizationStatus status;
  };
  // Only "0" to "3" are real statuses. Any other number and the empty answer fall back to
  // NotDetermined, while a system too old to ask counts as authorized.
  for (Case c : {Case{"0", AuthorizationStatus::NotDetermined}, Case{"1", AuthorizationStatus::Restricted},
                 Case{"2", AuthorizationStatus::Denied}, Case{"3", AuthorizationStatus::Authorized},
                 Case{"UnsupportedVersion", AuthorizationStatus::Authorized},
                 Case{"4", AuthorizationStatus::NotDetermined}, Case{"", AuthorizationStatus::NotDetermined}})
    EXPECT_EQ(IDFATracking::ParseStatus(c.answer), c.status) << c.answer;
  Application::SetPlatform(RuntimePlatform::Android);
  IDFATracking::ResetPlatform();
  EXPECT_EQ(IDFATracking::GetAuthorizationStatus(), AuthorizationStatus::Authorized);
}

class EventAnalyticsConnection : public SdkTest {};

TEST_F(EventAnalyticsConnection, KeepsTheAppHandleOnlyWhenTheDependenciesAreAvailable) {
  using K::Analytics::FirebaseAnalyticsProvider;
  for (DependencyStatus status : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
    Relaunch();
    ServiceSettings s;
    s.dependencyStatus = status;
    // The status has to be set before the component is made, because the provider asks for it
    // while the steps below run.
    Host().Configure(s);
    GameObject* go = Make("Firebase");
    go->AddComponent<FirebaseAnalyticsProvider>();
    Step(5);
    EXPECT_EQ(FirebaseAnalyticsProvider::instance.get(), go->GetComponent<FirebaseAnalyticsProvider>());
    const bool available = status == DependencyStatus::Available;
    EXPECT_EQ(FirebaseAnalyticsProvider::app.has_value(), available);
    // The status name is logged just in the failing case, so the log has to be the opposite of the
    // availability.
    EXPECT_EQ(log().Contains("UnavailableMissing"), !available);
    // A copy that starts later goes away.
    GameObject* copy = Make("Firebase copy");
    copy->AddComponent<FirebaseAnalyticsProvider>();
    Ref<GameObject> copyRef = copy;
    Step(2);
    EXPECT_FALSE(copyRef);
    // Still one check after the copy has come and gone: the copy did not ask again.
    EXPECT_EQ(Count(ServiceName::kEvent, "check_dependencies"), 1);
  }
}

class InGameAds : public SdkTest {};

TEST_F(InGameAds, StartsOnceAndStartsAgainWithEachNewCamera) {
  // What the in-game-ads SDK was told, in order: "init" or "camera:<name>".
  auto told = [this] {
    std::vector<std::string> out;
    for (const ServiceCall& c : Host().recorder().calls()) {
      // The recorder holds the calls of all services in one list, so the others are skipped and
      // the order of the rest is kept.
      if (c.service != ServiceName::kInGameAds) continue;
      out.push_back(c.call == "initialize" ? "init" : "camera:" + c.Field("camera")->AsText());
    }
    return out;
  };
  GameObject* go = Make("Gadsme");
  auto* ads = go->AddComponent<GadsmeInit>();
  // The instance is already set when AddComponent returns, before any frame has run.
  EXPECT_EQ(GadsmeInit::instance.get(), ads);
  Step();
  EXPECT_EQ(told(), std::vector<std::string>{"init"});
  GameObject* camera = Make("Level Camera");
  ads->OnGamePhaseChange(camera->AddComponent<Camera>());
  EXPECT_EQ(told(), (std::vector<std::string>{"init", "camera:Level Camera", "init"}))
      << "the camera first, then the SDK starts again on it";

  GameObject* copy = Make("Gadsme copy");
  // The reference is to the component and not to its object, so the test asks only that the second
  // script is gone.
  Ref<GadsmeInit> second = copy->AddComponent<GadsmeInit>();
  Step(2);
  EXPECT_FALSE(second) << "a second copy removes itself";
  EXPECT_EQ(GadsmeInit::instance.get(), ads);
}

}  // namespace
