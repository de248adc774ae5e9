#pragma once
// MediationSimulator: the embedded ad-mediation SDK. Initialisation completes after a delay; loads
// fill or fail by the seeded fill rate after a latency (always fail offline); a shown full-screen ad
// is displayed, paid from the revenue table, and then watched to the end or closed early as the host's
// view policy decides (or held open until the host finishes it). A shown banner loads an ad when it
// shows and every `bannerRefresh` seconds after, each filled one a paid impression. Every notice goes
// through the callback queue and into the record.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/IMediation.h"
#include "platform/services/RevenueTable.h"
#include "platform/services/ServiceContext.h"
#include "platform/services/ServiceSettings.h"

namespace engine {

// The ad on screen, as the view policy sees it.
struct AdView {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitIdentifier;
  std::string placement;
};

enum class AdViewOutcome {
  WatchToEnd,  // closed after the full duration; a rewarded ad grants its reward
  CloseEarly,  // closed early; no reward
  Hold,        // stays on screen until the host calls FinishShowingAd (the browser player)
};

struct AdViewDecision {
  AdViewOutcome outcome = AdViewOutcome::CloseEarly;
  bool click = false;  // the viewer clicks the ad while it shows
};

using AdViewPolicy = std::function<AdViewDecision(const AdView&)>;

struct BannerState {
  bool created = false;
  BannerPosition position = BannerPosition::BottomCenter;
  Color backgroundColor = Color::clear();
  bool shown = false;
  std::uint64_t refreshes = 0;  // its refresh timer's generation: a hide or a new banner ends the old timer
};

class MediationSimulator : public IMediation {
 public:
  explicit MediationSimulator(ServiceContext& context);

  // Takes the mediation part of the settings; the revenue table is passed loaded.
  void Configure(const ServiceSettings& settings, RevenueTable revenue);
  // Replaces the policy built from the settings (watchAds, clickRate).
  void SetViewPolicy(AdViewPolicy policy) { policy_ = std::move(policy); }
  // Finishes an ad held on screen; the notices follow in the frame loop. False when none is held.
  bool FinishShowingAd(bool watchedToEnd);
  // Told of every paid impression as it is delivered (the progression SDK's subscription).
  void AddImpressionObserver(std::function<void(const AdInfo&)> observer);

  std::optional<AdView> showingAd() const;
  const BannerState* banner(const std::string& adUnitIdentifier) const;
  bool sdkKeySet() const { return sdkKeySet_; }
  int impressions() const { return impressions_; }
  double paidRevenue() const { return paidRevenue_; }

  // IMediation
  void SetSdkKey(const std::string& sdkKey) override;
  void InitializeSdk() override;
  bool IsInitialized() const override { return initialized_; }
  void LoadInterstitial(const std::string& adUnitIdentifier) override;
  bool IsInterstitialReady(const std::string& adUnitIdentifier) const override;
  void ShowInterstitial(const std::string& adUnitIdentifier, const std::string& placement = "") override;
  void LoadRewardedAd(const std::string& adUnitIdentifier) override;
  bool IsRewardedAdReady(const std::string& adUnitIdentifier) const override;
  void ShowRewardedAd(const std::string& adUnitIdentifier, const std::string& placement = "") override;
  void CreateBanner(const std::string& adUnitIdentifier, BannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& adUnitIdentifier, Color color) override;
  void ShowBanner(const std::string& adUnitIdentifier) override;
  void HideBanner(const std::string& adUnitIdentifier) override;

 private:
  struct Unit {
    AdFormat format = AdFormat::Interstitial;
    bool loading = false;
    bool ready = false;
    std::string network;  // of the loaded ad
  };
  struct Showing {
    AdInfo info;
    AdViewDecision decision;
    std::uint64_t id = 0;
  };

  void Load(AdFormat format, const std::string& adUnit);
  void FinishLoad(AdFormat format, const std::string& adUnit, bool fills, const std::string& network);
  bool IsReady(AdFormat format, const std::string& adUnit) const;
  void Show(AdFormat format, const std::string& adUnit, const std::string& placement);
  void FailDisplay(AdFormat format, const std::string& adUnit, const std::string& placement, AdError error);
  void Finish(std::uint64_t showId, bool watchedToEnd);
  void Notice(const char* call, const AdInfo& info, ServiceFields extra = {});
  void Pay(const AdInfo& info);
  void RefreshBanner(const std::string& adUnit, std::uint64_t generation);
  AdViewDecision DefaultDecision(const AdView& view);

  ServiceContext& context_;
  ServiceSettings settings_;
  RevenueTable revenue_;
  AdViewPolicy policy_;
  bool sdkKeySet_ = false;
  bool initializing_ = false;
  bool initialized_ = false;
  std::map<std::string, Unit> units_;
  std::map<std::string, BannerState> banners_;
  // Banner fills draw from a generator of their own, so that a banner on screen changes nothing the
  // full-screen ads draw.
  ServiceRandom bannerRandom_;
  std::optional<Showing> showing_;
  std::uint64_t nextShowId_ = 1;
  std::vector<std::function<void(const AdInfo&)>> impressionObservers_;
  int impressions_ = 0;
  double paidRevenue_ = 0.0;
};

}  // namespace engine
