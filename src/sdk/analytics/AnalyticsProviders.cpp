/*
 * Adapts each analytics service to the common provider interface, so the manager can start them
 * alike; the first only passes the call on to the attribution wrapper.
 */
#include "sdk/analytics/AnalyticsProviders.h"

#include <string>

#include "platform/core/Application.h"
#include "platform/services/Services.h"
#include "sdk/Korvel.h"
#include "sdk/attribution/AdjustWrapper.h"

namespace Korvel::Internal::Analytics {

void AdjustAnalyticsProvider::Initialize() { Attribution::AdjustWrapper::StartAdjust(); }

void GameAnalyticsProvider::Initialize() {
  auto& sdk = engine::Services::ProgressionAnalytics();
  // The build version must be set before Initialize, as GameAnalytics takes its configuration
  // ahead of the start.
  sdk.ConfigureBuild(engine::Application::version());
  sdk.Initialize();
  sdk.SubscribeMediationImpressions();
  Log(std::string(kServiceName) + " initialized");
}

void FacebookAnalyticsProvider::Initialize() {
  engine::Services::SocialAnalytics().Init();
  Log(std::string(kServiceName) + " initialized");
}

}  // namespace Korvel::Internal::Analytics
