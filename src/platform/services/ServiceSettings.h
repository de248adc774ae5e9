#pragma once
// ServiceSettings: everything a host (autoplay, the browser player, a test) sets about the outside
// services, in one record handed to ServiceHost::Configure. Durations are real (unscaled) seconds.
#include <cstdint>
#include <map>
#include <string>

#include "platform/services/IEventAnalytics.h"
#include "platform/services/IStoreReview.h"
#include "platform/services/ITrackingAuthorization.h"

namespace engine {

struct ServiceSettings {
  // Seeds the services' own generator; the game's engine::Random is never drawn from.
  std::uint64_t seed = 1;

  // Mediation.
  double fillRate = 1.0;            // chance that a load fills, 0..1
  double initDelay = 1.0;           // from InitializeSdk to the initialised notice
  double loadLatency = 0.5;         // from a load call to its loaded or load-failed notice
  double adDuration = 5.0;          // a full-screen ad watched to its end
  double closeEarlyAfter = 2.0;     // a full-screen ad closed early
  double clickRate = 0.0;           // chance that a shown ad is clicked
  double displayFailureRate = 0.0;  // chance that a ready ad fails to display
  double bannerRefresh = 30.0;      // a shown banner's next ad, each a paid impression when it fills
  bool watchAds = false;            // rewarded ads watched to the end (true) or closed early
  std::string country = "US";       // picks the revenue row; reported as the SDK's country
  // The reference revenue table (content/settings/ad_revenue.json); empty: impressions pay 0.
  std::string revenueTablePath;

  // Connectivity: the simulated network, and how many frames a probe takes.
  bool online = true;
  int probeFrames = 3;

  // Analytics.
  std::map<std::string, std::string> remoteConfigs;  // values the progression SDK has "received"
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  int dependencyCheckFrames = 2;

  // Store review: the result of each step, and how many frames each takes.
  ReviewErrorCode reviewRequestResult = ReviewErrorCode::NoError;
  ReviewErrorCode reviewLaunchResult = ReviewErrorCode::NoError;
  int reviewFrames = 2;

  // The player's answer to the tracking prompt.
  TrackingAuthorizationStatus trackingAnswer = TrackingAuthorizationStatus::Authorized;

  // Files. Empty: kept in memory only.
  std::string outputFolder;       // the run's folder; the record goes to analytics.jsonl in it
  std::string notificationsPath;  // the notification store, beside the preference store
};

}  // namespace engine
