/*
 * Plays the ad SDK by splitting most requests in two: the call records itself, checks state and
 * draws its random outcome, and a queued callback later changes state, records the notice and
 * raises the event. A load makes a unit ready, a show uses that up and fills showing_, and Finish
 * empties it again. Timers cannot be cancelled, so show ids and banner generations let a late one
 * see that it is stale. Configure and SetSdkKey belong before InitializeSdk, which reads the delay
 * and the key flag when called.
 */
#include "platform/services/MediationSimulator.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/core/Debug.h"

namespace engine {
namespace {

// Made-up network names: the record shows which "network" filled, nothing more.
constexpr std::array<const char*, 3> kNetworks = {"SimNetwork Alpha", "SimNetwork Beta", "SimNetwork Gamma"};

const char* PositionName(BannerPosition p) { return p == BannerPosition::TopCenter ? "top_center" : "bottom_center"; }

std::string ColorText(Color c) {
  // Clamping keeps each channel to two hex digits, so the text fits its 10 chars: the hash, eight
  // digits and the terminator. Adding 0.5 rounds to nearest: 0.5 gives 127.5, then 128, printed as
  // 80.
  auto byte = [](float v) { return static_cast<unsigned>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  char text[10];
  std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return text;
}

}  // namespace

MediationSimulator::MediationSimulator(ServiceContext& context) : context_(context) {}

void MediationSimulator::Configure(const ServiceSettings& settings, RevenueTable revenue) {
  settings_ = settings;
  revenue_ = std::move(revenue);
  // Mixing a constant into the seed starts the banner generator from another value than
  // settings.seed itself, still repeatable. Configuring again restarts its sequence.
  bannerRandom_.Seed(settings.seed ^ 0xBA22E5BA22E5ull);
}

void MediationSimulator::AddImpressionObserver(std::function<void(const AdInfo&)> observer) {
  impressionObservers_.push_back(std::move(observer));
}

std::optional<AdView> MediationSimulator::showingAd() const {
  if (!showing_) return std::nullopt;
  return AdView{showing_->info.format, showing_->info.adUnitIdentifier, showing_->info.placement};
}

// The pointer goes straight into the map, where entries stay put and are not erased here. It
// therefore remains usable, but what it points to changes with later banner calls.
const BannerState* MediationSimulator::banner(const std::string& adUnitIdentifier) const {
  auto it = banners_.find(adUnitIdentifier);
  return it == banners_.end() ? nullptr : &it->second;
}

// --- start-up ---

void MediationSimulator::SetSdkKey(const std::string& sdkKey) {
  // The key itself is never recorded or logged.
  context_.recorder.Record(ServiceName::kMediation, "set_sdk_key");
  // An empty key counts as none and also clears an earlier one, though an SDK already starting or
  // started is unaffected.
  sdkKeySet_ = !sdkKey.empty();
}

void MediationSimulator::InitializeSdk() {
  context_.recorder.Record(ServiceName::kMediation, "initialize");
  // A repeated call is recorded but posts no second timer, so OnSdkInitializedEvent is not raised
  // twice.
  if (initializing_ || initialized_) return;
  if (!sdkKeySet_) {
    Debug::LogError("mediation: InitializeSdk without an SDK key; the SDK does not start");
    return;
  }
  initializing_ = true;
  context_.queue.PostAfterSeconds(settings_.initDelay, [this] {
    // Both flags change before the event is raised, so a handler already sees IsInitialized() as
    // true and can start loading at once.
    initializing_ = false;
    initialized_ = true;
    SdkConfiguration config{true, settings_.country};
    context_.recorder.Record(ServiceName::kMediation, "sdk_initialized", {{"country", config.countryCode}});
    OnSdkInitializedEvent.Raise(config);
  });
}

// --- loads ---

void MediationSimulator::LoadInterstitial(const std::string& adUnitIdentifier) {
  Load(AdFormat::Interstitial, adUnitIdentifier);
}
void MediationSimulator::LoadRewardedAd(const std::string& adUnitIdentifier) {
  Load(AdFormat::Rewarded, adUnitIdentifier);
}
bool MediationSimulator::IsInterstitialReady(const std::string& adUnitIdentifier) const {
  return IsReady(AdFormat::Interstitial, adUnitIdentifier);
}
bool MediationSimulator::IsRewardedAdReady(const std::string& adUnitIdentifier) const {
  return IsReady(AdFormat::Rewarded, adUnitIdentifier);
}

// The format must match as well: a unit holding an interstitial is not ready as a rewarded ad.
// Looking up with find avoids creating an entry for an unknown unit.
bool MediationSimulator::IsReady(AdFormat format, const std::string& adUnit) const {
  auto it = units_.find(adUnit);
  return it != units_.end() && it->second.format == format && it->second.ready;
}

void MediationSimulator::Load(AdFormat format, const std::string& adUnit) {
  context_.recorder.Record(ServiceName::kMediation,
                           format == AdFormat::Rewarded ? "load_rewarded" : "load_interstitial", {{"ad_unit", adUnit}});
  // A load before start-up draws no random numbers and marks no unit as loading, so it leaves the
  // sequence for later loads unchanged.
  if (!initialized_) {
    context_.queue.Post([this, format, adUnit] { FinishLoad(format, adUnit, false, ""); });
    return;
  }
  Unit& unit = units_[adUnit];
  // A dropped request gets no notice of its own; the caller relies on the load under way or the ad
  // already held. A ready ad of the other format does not block the load and is discarded below.
  if (unit.loading || (unit.ready && unit.format == format)) return;  // one ad per unit, as the SDK keeps
  unit.format = format;
  unit.ready = false;
  unit.loading = true;
  // Drawn at the call, so outcomes depend only on the seed and the order of calls.
  const bool fills = context_.random.Chance(settings_.fillRate);
  // The network is drawn even when the load will not fill, so an accepted load uses the generator
  // the same way in both cases. A draw of 7 gives 7 % 3 = 1, the second name.
  const std::string network = kNetworks[context_.random.NextU64() % kNetworks.size()];
  context_.queue.PostAfterSeconds(
      settings_.loadLatency, [this, format, adUnit, fills, network] { FinishLoad(format, adUnit, fills, network); });
}

// Ends a load with exactly one loaded or failed event. Start-up state and connection are read now,
// not at the request, so going offline during the latency fails a load that had drawn a fill. The
// first matching cause wins: not initialized, then offline, then no fill.
void MediationSimulator::FinishLoad(AdFormat format, const std::string& adUnit, bool fills,
                                    const std::string& network) {
  AdError error;
  if (!initialized_) {
    error = {AdErrorCode::kSdkNotInitialized, "SDK not initialized"};
  } else if (!context_.online) {
    error = {AdErrorCode::kNoNetwork, "No network connection"};
  } else if (!fills) {
    error = {AdErrorCode::kNoFill, "No fill"};
  }
  // The unit is updated before any event is raised, so a loaded handler can show the ad
  // immediately and a failed handler can request another load.
  if (initialized_) {
    Unit& unit = units_[adUnit];
    unit.loading = false;
    unit.ready = error.code == 0;
    unit.network = network;
  }
  // Placement and revenue stay blank here because they are settled only when the ad is shown.
  AdInfo info{adUnit, format, error.code == 0 ? network : "", "", 0.0};
  const bool rewarded = format == AdFormat::Rewarded;
  if (error.code != 0) {
    context_.recorder.Record(ServiceName::kMediation, "ad_load_failed",
                             {{"ad_format", AdFormatName(format)},
                              {"ad_unit", adUnit},
                              {"error_code", error.code},
                              {"error_message", error.message}});
    (rewarded ? OnRewardedAdLoadFailedEvent : OnInterstitialLoadFailedEvent).Raise(adUnit, error);
    return;
  }
  Notice("ad_loaded", info);
  (rewarded ? OnRewardedAdLoadedEvent : OnInterstitialLoadedEvent).Raise(adUnit, info);
}

// --- shows ---

void MediationSimulator::ShowInterstitial(const std::string& adUnitIdentifier, const std::string& placement) {
  Show(AdFormat::Interstitial, adUnitIdentifier, placement);
}
void MediationSimulator::ShowRewardedAd(const std::string& adUnitIdentifier, const std::string& placement) {
  Show(AdFormat::Rewarded, adUnitIdentifier, placement);
}

// Used when no policy is set, and never chooses Hold. The click draw comes from the shared
// generator, so installing a policy that does not draw from it shifts the outcomes of later loads
// and shows.
AdViewDecision MediationSimulator::DefaultDecision(const AdView&) {
  AdViewDecision d;
  d.outcome = settings_.watchAds ? AdViewOutcome::WatchToEnd : AdViewOutcome::CloseEarly;
  d.click = context_.random.Chance(settings_.clickRate);
  return d;
}

void MediationSimulator::Show(AdFormat format, const std::string& adUnit, const std::string& placement) {
  context_.recorder.Record(ServiceName::kMediation,
                           format == AdFormat::Rewarded ? "show_rewarded" : "show_interstitial",
                           {{"ad_unit", adUnit}, {"placement", placement}});
  // showing_ is set inside Show itself, so a second show in the same frame is refused even before
  // the first ad's displayed notice has gone out.
  if (showing_)
    return FailDisplay(format, adUnit, placement, {AdErrorCode::kAdAlreadyShowing, "Another ad is showing"});
  if (!IsReady(format, adUnit))
    return FailDisplay(format, adUnit, placement, {AdErrorCode::kAdNotReady, "Ad not ready"});
  Unit& unit = units_[adUnit];
  // The ad is spent before the display-failure draw, so a failed display also needs a new load.
  // The two refusals above leave the unit as it was.
  unit.ready = false;
  AdInfo info{adUnit, format, unit.network, placement, revenue_.Revenue(settings_.country, format)};
  if (context_.random.Chance(settings_.displayFailureRate))
    return FailDisplay(format, adUnit, placement, {AdErrorCode::kDisplayFailed, "Ad failed to display"});

  const AdView view{format, adUnit, placement};
  // The policy runs inside the Show call, before showing_ is set, so showingAd() is still empty if
  // the policy asks.
  const AdViewDecision decision = policy_ ? policy_(view) : DefaultDecision(view);
  const std::uint64_t id = nextShowId_++;
  showing_ = Showing{info, decision, id};
  const bool rewarded = format == AdFormat::Rewarded;

  // The callback carries copies because showing_ may be replaced later. Its order is fixed:
  // displayed, paid, impression observers, then the click if there is one.
  context_.queue.Post([this, info, decision, rewarded] {
    Notice("ad_displayed", info);
    (rewarded ? OnRewardedAdDisplayedEvent : OnInterstitialDisplayedEvent).Raise(info.adUnitIdentifier, info);
    Pay(info);
    (rewarded ? OnRewardedAdRevenuePaidEvent : OnInterstitialAdRevenuePaidEvent).Raise(info.adUnitIdentifier, info);
    for (auto& observer : impressionObservers_) observer(info);
    if (decision.click) {
      Notice("ad_clicked", info);
      (rewarded ? OnRewardedAdClickedEvent : OnInterstitialClickedEvent).Raise(info.adUnitIdentifier, info);
    }
  });
  // A held ad gets no closing timer, so showing_ blocks other shows until FinishShowingAd is
  // called.
  if (decision.outcome == AdViewOutcome::Hold) return;
  const bool watched = decision.outcome == AdViewOutcome::WatchToEnd;
  // The time runs from the Show call, not from the displayed notice.
  context_.queue.PostAfterSeconds(watched ? settings_.adDuration : settings_.closeEarlyAfter,
                                  [this, id, watched] { Finish(id, watched); });
}

// Refuses ads that close by their own timer. The ad stays in showing_ until the queued Finish
// runs, so a second call before then also returns true, but its Finish finds the id gone and does
// nothing.
bool MediationSimulator::FinishShowingAd(bool watchedToEnd) {
  if (!showing_ || showing_->decision.outcome != AdViewOutcome::Hold) return false;
  const std::uint64_t id = showing_->id;
  context_.queue.Post([this, id, watchedToEnd] { Finish(id, watchedToEnd); });
  return true;
}

void MediationSimulator::Finish(std::uint64_t showId, bool watchedToEnd) {
  if (!showing_ || showing_->id != showId) return;
  // A copy is needed since the reset below destroys the original.
  const AdInfo info = showing_->info;
  showing_.reset();  // before the notices, so a hidden handler may load and show the next ad
  const std::string& adUnit = info.adUnitIdentifier;
  if (info.format == AdFormat::Rewarded) {
    // The reward comes before the hidden event, so a hidden handler can already know whether it
    // was earned.
    if (watchedToEnd) {
      const AdReward reward{"reward", 1};
      Notice("ad_reward", info, {{"label", reward.label}, {"amount", reward.amount}});
      OnRewardedAdReceivedRewardEvent.Raise(adUnit, reward, info);
    }
    Notice("ad_hidden", info, {{"watched_to_end", watchedToEnd}});
    OnRewardedAdHiddenEvent.Raise(adUnit, info);
  } else {
    Notice("ad_hidden", info, {{"watched_to_end", watchedToEnd}});
    OnInterstitialHiddenEvent.Raise(adUnit, info);
  }
}

// Reports through the queue, so the caller gets no event inside its own Show call. It leaves
// showing_ alone, and an ad already on screen carries on.
void MediationSimulator::FailDisplay(AdFormat format, const std::string& adUnit, const std::string& placement,
                                     AdError error) {
  context_.queue.Post([this, format, adUnit, placement, error] {
    AdInfo info{adUnit, format, "", placement, 0.0};
    Notice("ad_display_failed", info, {{"error_code", error.code}, {"error_message", error.message}});
    (format == AdFormat::Rewarded ? OnRewardedAdFailedToDisplayEvent : OnInterstitialAdFailedToDisplayEvent)
        .Raise(adUnit, error, info);
  });
}

// Shared by full-screen ads and banners. It updates the totals and the record only; telling the
// observers is left to the caller.
void MediationSimulator::Pay(const AdInfo& info) {
  ++impressions_;
  paidRevenue_ += info.revenue;
  context_.recorder.Record(ServiceName::kMediation, "ad_revenue_paid",
                           {{"ad_format", AdFormatName(info.format)},
                            {"ad_unit", info.adUnitIdentifier},
                            {"network", info.networkName},
                            {"placement", info.placement},
                            {"revenue", info.revenue},
                            {"country", settings_.country}});
}

// Empty network and placement are left out rather than recorded as blanks, so a display failure
// has no network field. Extra fields follow the common ones.
void MediationSimulator::Notice(const char* call, const AdInfo& info, ServiceFields extra) {
  ServiceFields fields{{"ad_format", AdFormatName(info.format)}, {"ad_unit", info.adUnitIdentifier}};
  if (!info.networkName.empty()) fields.push_back({"network", info.networkName});
  if (!info.placement.empty()) fields.push_back({"placement", info.placement});
  for (ServiceField& f : extra) fields.push_back(std::move(f));
  context_.recorder.Record(ServiceName::kMediation, call, std::move(fields));
}

// --- banners ---

void MediationSimulator::CreateBanner(const std::string& adUnitIdentifier, BannerPosition position) {
  context_.recorder.Record(ServiceName::kMediation, "create_banner",
                           {{"ad_unit", adUnitIdentifier}, {"position", PositionName(position)}});
  BannerState& b = banners_[adUnitIdentifier];
  // The generation is read before the reset and carried on. If it restarted at 0, the next
  // ShowBanner would make it 1 and an old timer holding 1 would match again.
  const std::uint64_t generation = b.refreshes + 1;
  b = BannerState{};
  b.refreshes = generation;
  b.created = true;
  b.position = position;
}

void MediationSimulator::SetBannerBackgroundColor(const std::string& adUnitIdentifier, Color color) {
  context_.recorder.Record(ServiceName::kMediation, "set_banner_background_color",
                           {{"ad_unit", adUnitIdentifier}, {"color", ColorText(color)}});
  // A colour for a banner not yet created is recorded but not kept.
  auto it = banners_.find(adUnitIdentifier);
  if (it != banners_.end()) it->second.backgroundColor = color;
}

void MediationSimulator::ShowBanner(const std::string& adUnitIdentifier) {
  context_.recorder.Record(ServiceName::kMediation, "show_banner", {{"ad_unit", adUnitIdentifier}});
  auto it = banners_.find(adUnitIdentifier);
  if (it == banners_.end()) {
    Debug::LogWarning("mediation: ShowBanner before CreateBanner for that ad unit; nothing shows");
    return;
  }
  if (it->second.shown) return;  // its ads go on refreshing as they were
  it->second.shown = true;
  // The timer chain started here carries this number and lives only while the banner still has it.
  const std::uint64_t generation = ++it->second.refreshes;
  context_.queue.Post([this, adUnitIdentifier, generation] { RefreshBanner(adUnitIdentifier, generation); });
}

// The banner's next ad: paid when the SDK is up, the network reachable and the load fills.
void MediationSimulator::RefreshBanner(const std::string& adUnit, std::uint64_t generation) {
  const auto it = banners_.find(adUnit);
  if (it == banners_.end() || it->second.refreshes != generation || !it->second.shown) return;
  // When the SDK is down or the device offline, the test stops before drawing. The timer is still
  // renewed below, so the banner picks up ads again by itself.
  if (initialized_ && context_.online && bannerRandom_.Chance(settings_.fillRate)) {
    const AdInfo info{adUnit, AdFormat::Banner, kNetworks[bannerRandom_.NextU64() % kNetworks.size()], "",
                      revenue_.Revenue(settings_.country, AdFormat::Banner)};
    Pay(info);
    for (auto& observer : impressionObservers_) observer(info);
  }
  // With a refresh of zero or less, one showing gets a single attempt at an ad.
  if (settings_.bannerRefresh > 0)
    context_.queue.PostAfterSeconds(settings_.bannerRefresh,
                                    [this, adUnit, generation] { RefreshBanner(adUnit, generation); });
}

void MediationSimulator::HideBanner(const std::string& adUnitIdentifier) {
  context_.recorder.Record(ServiceName::kMediation, "hide_banner", {{"ad_unit", adUnitIdentifier}});
  auto it = banners_.find(adUnitIdentifier);
  if (it != banners_.end()) {
    it->second.shown = false;
    // Show, hide, show gives generations 1, 2, 3, so the first timer finds 3 instead of 1 and
    // stops. Otherwise two timers would refresh the same banner.
    ++it->second.refreshes;
  }
}

}  // namespace engine
