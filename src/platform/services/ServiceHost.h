#pragma once
// ServiceHost: owns every service simulator of the running engine and is the one place a host
// (autoplay, the browser player, a test) configures them from. As an engine Subsystem it delivers
// the queued service callbacks in its Update, after the components' Update and the coroutines, so
// every callback reaches the game on the main thread inside the frame loop.
//
//   auto& host = engine::ServiceHost::Get();
//   host.Configure(settings);          // seed, fill rate, latency, country, watch-ads, network, files
//   host.SetOnline(false);             // the network goes down from now on
//   host.mediation().SetViewPolicy(...);
//
// Game code reaches the services through engine::Services.
#include <memory>

#include "platform/core/Subsystem.h"
#include "platform/services/AttributionSimulator.h"
#include "platform/services/EventAnalyticsSimulator.h"
#include "platform/services/InGameAdsSimulator.h"
#include "platform/services/LocalNotificationsSimulator.h"
#include "platform/services/MediationSimulator.h"
#include "platform/services/ProfileAnalyticsSimulator.h"
#include "platform/services/ProgressionAnalyticsSimulator.h"
#include "platform/services/ServiceContext.h"
#include "platform/services/ServiceError.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/SocialAnalyticsSimulator.h"
#include "platform/services/StoreReviewSimulator.h"
#include "platform/services/TrackingAuthorizationSimulator.h"
#include "platform/services/WebRequestSimulator.h"

namespace engine {

class ServiceHost : public Subsystem {
 public:
  static constexpr int kOrder = 800;
  static constexpr const char* kRecordFileName = "analytics.jsonl";

  ServiceHost();
  ~ServiceHost() override;

  // The running engine's host, made with default settings on first use.
  static ServiceHost& Get();

  // Applies the settings to every simulator: reseeds, reads the revenue table and the notification
  // store, and starts the record file in the output folder. Call it before the game first uses a
  // service. Throws ServiceError naming the file that cannot be read or written.
  void Configure(const ServiceSettings& settings);
  const ServiceSettings& settings() const { return settings_; }

  // The simulated network: loads fail and probes report an error while it is down.
  void SetOnline(bool online) { context_.online = online; }
  bool online() const { return context_.online; }

  // Plugs in a live implementation of web requests in place of the simulator (null: the simulator).
  void SetWebRequests(std::unique_ptr<IWebRequests> live) { liveWeb_ = std::move(live); }

  ServiceRecorder& recorder() { return context_.recorder; }
  MainThreadQueue& queue() { return context_.queue; }

  MediationSimulator& mediation() { return mediation_; }
  ProgressionAnalyticsSimulator& progression() { return progression_; }
  EventAnalyticsSimulator& eventAnalytics() { return eventAnalytics_; }
  ProfileAnalyticsSimulator& profile() { return profile_; }
  SocialAnalyticsSimulator& social() { return social_; }
  AttributionSimulator& attribution() { return attribution_; }
  InGameAdsSimulator& inGameAds() { return inGameAds_; }
  StoreReviewSimulator& storeReview() { return storeReview_; }
  LocalNotificationsSimulator& notifications() { return notifications_; }
  TrackingAuthorizationSimulator& tracking() { return tracking_; }
  WebRequestSimulator& webSimulator() { return web_; }
  // What the game's requests go to: the live implementation if one is plugged in, else the simulator.
  IWebRequests& webRequests();

  void Update() override;

 private:
  ServiceSettings settings_;
  ServiceContext context_;  // before the simulators: they keep a reference to it
  MediationSimulator mediation_;
  ProgressionAnalyticsSimulator progression_;
  EventAnalyticsSimulator eventAnalytics_;
  ProfileAnalyticsSimulator profile_;
  SocialAnalyticsSimulator social_;
  AttributionSimulator attribution_;
  InGameAdsSimulator inGameAds_;
  StoreReviewSimulator storeReview_;
  LocalNotificationsSimulator notifications_;
  TrackingAuthorizationSimulator tracking_;
  WebRequestSimulator web_;
  std::unique_ptr<IWebRequests> liveWeb_;
};

}  // namespace engine
