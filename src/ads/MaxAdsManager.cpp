/*
 * Runs the game's interstitial, rewarded and banner ads on top of the mediation service. Start
 * reads the build settings, subscribes to the SDK's initialization event and starts the SDK; that
 * event then subscribes the handlers for each ad format and makes the first loads. From there the
 * handlers keep one ad of each full-screen format on its way: a hidden or undisplayed ad is
 * replaced at once, a failed load after a growing delay that Update counts down. Interstitials and
 * rewarded ads share one timer, which holds back interstitials only.
 */
#include "ads/MaxAdsManager.h"

#include <algorithm>
#include <filesystem>

#include "common/ActivityManager.h"
#include "flow/LevelSequence.h"
#include "platform/content/AssetDatabase.h"
#include "platform/core/Reflection.h"
#include "platform/services/ServiceHost.h"
#include "platform/services/Services.h"

using namespace engine;

namespace {

void ReportShown(AdType type, const std::string& placement) {
  Services::ProgressionAnalytics().NewAdEvent(AdAction::Show, type, MaxAdsManager::NETWORK_NAME, placement);
}

}  // namespace

// A negative remaining time means that nothing is scheduled. With 2 seconds left and steps of 0.5,
// the fourth call reaches 0, returns true and goes back to idle, so one schedule fires once.
bool MaxAdsManager::Retry::Tick(float dt) {
  if (remaining < 0.f) return false;
  remaining -= dt;
  if (remaining > 0.f) return false;
  remaining = -1.f;
  return true;
}

// Doubles with each failure in a row: 1 gives 2 seconds, 2 gives 4, 3 gives 8. The clamp caps the
// wait and keeps the shift within range.
float MaxAdsManager::RetryDelay(int failures) {
  return static_cast<float>(1 << std::clamp(failures, 0, kMaxRetryExponent));
}

void MaxAdsManager::Awake() {
  if (!instance) instance = FindObjectOfType<MaxAdsManager>();
}

void MaxAdsManager::Start() {
  if (!instance) instance = this;
  // A second manager (a boot scene loaded again) leaves the running one alone.
  if (instance.get() != this) {
    Destroy(&gameObject());
    return;
  }
  IRewardedAds::Register(this);
  IInterstitialAds::Register(this);
  // Without settings the SDK is never started and the boot routing does not run.
  if (!ReadSettings()) return;

  IMediation& sdk = Services::Mediation();
  // Subscribed before InitializeSdk, so that the event is not missed however soon the SDK raises
  // it.
  sdk.OnSdkInitializedEvent.Subscribe(this, &MaxAdsManager::OnSdkInitialized);
  subscribedInit_ = true;
  sdk.SetSdkKey(sdkKey_);
  sdk.InitializeSdk();

  DontDestroyOnLoad(&gameObject());
  // The boot routing loads the player's level and reports its start three seconds later.
  LevelSequence::RouteFromBoot();
}

bool MaxAdsManager::ReadSettings() {
  const std::string path =
      (std::filesystem::path(content::AssetDatabase::Current().root()) / "settings" / "build.json").string();
  try {
    // Settings already loaded from this same path are reused; a different source is read afresh.
    const BuildSettings& settings = BuildSettings::loaded() && BuildSettings::Get().source == path
                                        ? BuildSettings::Get()
                                        : BuildSettings::Load(path);
    sdkKey_ = settings.sdkKey;
    adUnits_ = settings.adUnits;
    // The load calls and the rewarded request test this flag, so no ad unit is used before it has
    // been read.
    settingsRead_ = true;
    return true;
  } catch (const BuildSettingsError& e) {
    // The message names the file and the entry, never a value.
    Debug::LogError(Str("Ads cannot start: ", e.what()));
    Application::Quit();
    return false;
  }
}

void MaxAdsManager::Update() {
  _timeSinceReward += Time::deltaTime();
  // The comparison is strict: a time exactly equal to the delay still holds the interstitial back.
  _isAdCanShow = _timeSinceReward > _delayToNextAds;
  if (interRetry_.Tick(Time::deltaTime())) LoadInterstitial();
  if (rewardRetry_.Tick(Time::deltaTime())) LoadRewardedAd();
}

void MaxAdsManager::OnDestroy() {
  Unsubscribe();
  IRewardedAds::Unregister(this);
  IInterstitialAds::Unregister(this);
}

void MaxAdsManager::Unsubscribe() {
  // Each flag stands for one group of subscriptions, so only groups that were really made are
  // undone, and a manager that never subscribed leaves here.
  if (!subscribedInit_ && !subscribedInter_ && !subscribedRewarded_) return;
  // The engine may be closing: never make a service host just to leave it.
  Engine* engine = Engine::TryCurrent();
  ServiceHost* host = engine ? engine->TryGetSubsystem<ServiceHost>() : nullptr;
  if (!host) return;
  IMediation& sdk = host->mediation();
  if (subscribedInit_) sdk.OnSdkInitializedEvent.Unsubscribe(this, &MaxAdsManager::OnSdkInitialized);
  if (subscribedInter_) {
    sdk.OnInterstitialLoadedEvent.Unsubscribe(this, &MaxAdsManager::OnInterstitialLoaded);
    sdk.OnInterstitialLoadFailedEvent.Unsubscribe(this, &MaxAdsManager::OnInterstitialLoadFailed);
    sdk.OnInterstitialAdFailedToDisplayEvent.Unsubscribe(this, &MaxAdsManager::OnInterstitialFailedToDisplay);
    sdk.OnInterstitialHiddenEvent.Unsubscribe(this, &MaxAdsManager::OnInterstitialHidden);
  }
  if (subscribedRewarded_) {
    sdk.OnRewardedAdLoadedEvent.Unsubscribe(this, &MaxAdsManager::OnRewardedLoaded);
    sdk.OnRewardedAdLoadFailedEvent.Unsubscribe(this, &MaxAdsManager::OnRewardedLoadFailed);
    sdk.OnRewardedAdFailedToDisplayEvent.Unsubscribe(this, &MaxAdsManager::OnRewardedFailedToDisplay);
    sdk.OnRewardedAdClickedEvent.Unsubscribe(this, &MaxAdsManager::OnRewardedClicked);
    sdk.OnRewardedAdHiddenEvent.Unsubscribe(this, &MaxAdsManager::OnRewardedHidden);
    sdk.OnRewardedAdReceivedRewardEvent.Unsubscribe(this, &MaxAdsManager::OnRewardedReceivedReward);
  }
  // Cleared together so that another call finds nothing left to undo.
  subscribedInit_ = subscribedInter_ = subscribedRewarded_ = false;
}

void MaxAdsManager::OnSdkInitialized(const SdkConfiguration&) {
  MaxAdsManager* manager = instance ? instance.get() : this;
  // Must be set before the banner is set up: InitializeBannerAds ends in ShowBaner, which returns
  // while this is false.
  manager->adsInit_ = true;
  InitializeBannerAds();
  InitializeInterstitialAds();
  InitializeRewardedAds();
}

// --- interstitial ---

void MaxAdsManager::InitializeInterstitialAds() {
  // The flag keeps a repeated initialization from subscribing the handlers twice, which would
  // count each failed load twice. The load below is still made each time.
  if (!subscribedInter_) {
    IMediation& sdk = Services::Mediation();
    sdk.OnInterstitialLoadedEvent.Subscribe(this, &MaxAdsManager::OnInterstitialLoaded);
    sdk.OnInterstitialLoadFailedEvent.Subscribe(this, &MaxAdsManager::OnInterstitialLoadFailed);
    sdk.OnInterstitialAdFailedToDisplayEvent.Subscribe(this, &MaxAdsManager::OnInterstitialFailedToDisplay);
    sdk.OnInterstitialHiddenEvent.Subscribe(this, &MaxAdsManager::OnInterstitialHidden);
    subscribedInter_ = true;
  }
  LoadInterstitial();
}

void MaxAdsManager::LoadInterstitial() {
  if (settingsRead_) Services::Mediation().LoadInterstitial(adUnits_.interstitial);
}

void MaxAdsManager::ShowInter(const std::string& placement) {
  // Requests inside the cool-down or before the SDK is ready are dropped, not queued, and leave
  // the timer as it was.
  if (!_isAdCanShow || !adsInit_) return;
  // Restarted before the readiness test: an attempt with nothing loaded still waits out the cool-down.
  _timeSinceReward = 0.f;
  IMediation& sdk = Services::Mediation();
  if (!sdk.IsInterstitialReady(adUnits_.interstitial)) return;
  Debug::Log("Showing Inter");
  sdk.ShowInterstitial(adUnits_.interstitial, placement);
  ReportShown(AdType::Interstitial, placement);
}

// A successful load ends the run of failures, so the next failure waits 2 seconds again.
void MaxAdsManager::OnInterstitialLoaded(const std::string&, const AdInfo&) { interRetryAttempt_ = 0; }

void MaxAdsManager::OnInterstitialLoadFailed(const std::string&, const AdError&) {
  ++interRetryAttempt_;
  // Only schedules the retry; Update counts the delay down and calls LoadInterstitial when it runs
  // out.
  interRetry_.Schedule(RetryDelay(interRetryAttempt_));
}

void MaxAdsManager::OnInterstitialFailedToDisplay(const std::string&, const AdError&, const AdInfo&) {
  // Loads again at once, without the growing delay, because it was the display that failed and not
  // the load.
  LoadInterstitial();
}

void MaxAdsManager::OnInterstitialHidden(const std::string&, const AdInfo&) { LoadInterstitial(); }

// --- rewarded ---

void MaxAdsManager::InitializeRewardedAds() {
  if (!subscribedRewarded_) {
    IMediation& sdk = Services::Mediation();
    sdk.OnRewardedAdLoadedEvent.Subscribe(this, &MaxAdsManager::OnRewardedLoaded);
    sdk.OnRewardedAdLoadFailedEvent.Subscribe(this, &MaxAdsManager::OnRewardedLoadFailed);
    sdk.OnRewardedAdFailedToDisplayEvent.Subscribe(this, &MaxAdsManager::OnRewardedFailedToDisplay);
    sdk.OnRewardedAdClickedEvent.Subscribe(this, &MaxAdsManager::OnRewardedClicked);
    sdk.OnRewardedAdHiddenEvent.Subscribe(this, &MaxAdsManager::OnRewardedHidden);
    sdk.OnRewardedAdReceivedRewardEvent.Subscribe(this, &MaxAdsManager::OnRewardedReceivedReward);
    subscribedRewarded_ = true;
  }
  LoadRewardedAd();
}

void MaxAdsManager::LoadRewardedAd() {
  if (settingsRead_) Services::Mediation().LoadRewardedAd(adUnits_.rewarded);
}

void MaxAdsManager::ShowRewardVideo(const std::string& placement, std::function<void()> func) {
  // There is one slot for the callback, so a new request replaces the one before it.
  // OnRewardedReceivedReward takes it out and runs it.
  rewardDelegate = std::move(func);
  if (!settingsRead_) return;
  IMediation& sdk = Services::Mediation();
  if (!sdk.IsRewardedAdReady(adUnits_.rewarded)) return;
  // Rewarded ads do not wait for the cool-down, since the player asks for them, but showing one
  // restarts it for interstitials. Unlike in ShowInter, the restart comes after the readiness
  // test, so a request with nothing loaded leaves the timer alone.
  _timeSinceReward = 0.f;
  sdk.ShowRewardedAd(adUnits_.rewarded, placement);
  ReportShown(AdType::RewardedVideo, placement);
}

void MaxAdsManager::OnRewardedLoaded(const std::string&, const AdInfo&) { rewardRetryAttempt_ = 0; }

void MaxAdsManager::OnRewardedLoadFailed(const std::string&, const AdError&) {
  ++rewardRetryAttempt_;
  // Counts and waits apart from the interstitial's retry, so failures of one format do not slow
  // the other.
  rewardRetry_.Schedule(RetryDelay(rewardRetryAttempt_));
}

void MaxAdsManager::OnRewardedFailedToDisplay(const std::string&, const AdError&, const AdInfo&) { LoadRewardedAd(); }

void MaxAdsManager::OnRewardedClicked(const std::string&, const AdInfo&) {
  ActivityManager::UpdateRewardClickCount();
  const int total = ActivityManager::TotalRewardClick();
  // The total is read after this click is counted. If the step were 5, clicks 5, 10 and 15 would
  // each log an event whose name ends in that total.
  if (total % kRewardClickEventEvery == 0)
    Services::EventAnalytics().LogEvent(REWARD_CLICK_EVENT_PREFIX + std::to_string(total));
}

void MaxAdsManager::OnRewardedHidden(const std::string&, const AdInfo&) { LoadRewardedAd(); }

void MaxAdsManager::OnRewardedReceivedReward(const std::string&, const AdReward&, const AdInfo&) {
  // One reward per request: a repeated reward notice must not grant it twice.
  std::function<void()> reward = std::move(rewardDelegate);
  // A moved-from std::function has an unspecified state, so the slot is emptied explicitly. This
  // happens before the callback runs, so a request made inside the callback keeps its own.
  rewardDelegate = nullptr;
  if (reward) reward();
  // Restarted a second time, so that the cool-down runs from the reward and not from the moment
  // the ad was shown.
  _timeSinceReward = 0.f;
}

// --- banner ---

void MaxAdsManager::InitializeBannerAds() {
  if (!settingsRead_) return;
  IMediation& sdk = Services::Mediation();
  sdk.CreateBanner(adUnits_.banner, BannerPosition::BottomCenter);
  sdk.SetBannerBackgroundColor(adUnits_.banner, Color::white());
  ShowBaner(MAIN_SCREEN_PLACEMENT);
}

void MaxAdsManager::ShowBaner(const std::string& placement) {
  // Calls before the SDK is initialized do nothing; the initialization shows the banner itself.
  if (!adsInit_) return;
  Services::Mediation().ShowBanner(adUnits_.banner);
  ReportShown(AdType::Banner, placement);
}

void MaxAdsManager::RequestAllAds() {
  // Both loads need only the settings, while the banner also waits for the SDK, so an early call
  // can load ads without showing a banner.
  LoadInterstitial();
  LoadRewardedAd();
  ShowBaner(MAIN_SCREEN_PLACEMENT);
}

ENGINE_COMPONENT(MaxAdsManager) {
  Method("ShowInter", &MaxAdsManager::ShowInter);
  Method("InitializeBannerAds", &MaxAdsManager::InitializeBannerAds);
  Method("ShowBaner", &MaxAdsManager::ShowBaner);
  Method("RequestAllAds", &MaxAdsManager::RequestAllAds);
}
