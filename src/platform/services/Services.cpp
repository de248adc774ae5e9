/*
 * Gives game code each service as an interface by asking the running engine's ServiceHost on every
 * call; nothing is cached here, and the host owns the objects.
 */
#include "platform/services/Services.h"

#include "platform/services/ServiceHost.h"

namespace engine {

IMediation& Services::Mediation() { return ServiceHost::Get().mediation(); }
IProgressionAnalytics& Services::ProgressionAnalytics() { return ServiceHost::Get().progression(); }
IEventAnalytics& Services::EventAnalytics() { return ServiceHost::Get().eventAnalytics(); }
IProfileAnalytics& Services::ProfileAnalytics() { return ServiceHost::Get().profile(); }
ISocialAnalytics& Services::SocialAnalytics() { return ServiceHost::Get().social(); }
IAttribution& Services::Attribution() { return ServiceHost::Get().attribution(); }
IInGameAds& Services::InGameAds() { return ServiceHost::Get().inGameAds(); }
IStoreReview& Services::StoreReview() { return ServiceHost::Get().storeReview(); }
ILocalNotifications& Services::LocalNotifications() { return ServiceHost::Get().notifications(); }
ITrackingAuthorization& Services::TrackingAuthorization() { return ServiceHost::Get().tracking(); }
// Can return a plugged-in live implementation, so fetch it again after
// ServiceHost::SetWebRequests: that call destroys the live object it replaces.
IWebRequests& Services::WebRequests() { return ServiceHost::Get().webRequests(); }

}  // namespace engine
