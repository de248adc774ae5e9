#pragma once
// Services: the game's door to the outside SDKs, one interface each, all served by the running
// engine's ServiceHost. Callbacks and completions arrive on the main thread inside the frame loop.
//   engine::Services::Mediation().LoadInterstitial(unit);
//   engine::Services::ProgressionAnalytics().NewDesignEvent("ad_impressions_1");
#include "platform/services/IAttribution.h"
#include "platform/services/IEventAnalytics.h"
#include "platform/services/IInGameAds.h"
#include "platform/services/ILocalNotifications.h"
#include "platform/services/IMediation.h"
#include "platform/services/IProfileAnalytics.h"
#include "platform/services/IProgressionAnalytics.h"
#include "platform/services/ISocialAnalytics.h"
#include "platform/services/IStoreReview.h"
#include "platform/services/ITrackingAuthorization.h"
#include "platform/services/IWebRequests.h"

namespace engine {

class Services {
 public:
  Services() = delete;

  static IMediation& Mediation();
  static IProgressionAnalytics& ProgressionAnalytics();
  static IEventAnalytics& EventAnalytics();
  static IProfileAnalytics& ProfileAnalytics();
  static ISocialAnalytics& SocialAnalytics();
  static IAttribution& Attribution();
  static IInGameAds& InGameAds();
  static IStoreReview& StoreReview();
  static ILocalNotifications& LocalNotifications();
  static ITrackingAuthorization& TrackingAuthorization();
  static IWebRequests& WebRequests();
};

}  // namespace engine
