#pragma once
// The three providers the SDK starts, in the order AnalyticsManager holds them.
#include "sdk/analytics/IAnalyticsProvider.h"

namespace Korvel::Internal::Analytics {

// The attribution SDK.
class AdjustAnalyticsProvider final : public IAnalyticsProvider {
 public:
  void Initialize() override;
};

// The progression-analytics SDK, which also reports every paid impression of the mediation SDK.
class GameAnalyticsProvider final : public IAnalyticsProvider {
 public:
  static constexpr const char* kServiceName = "GameAnalytics";
  void Initialize() override;
};

// The social-analytics SDK.
class FacebookAnalyticsProvider final : public IAnalyticsProvider {
 public:
  static constexpr const char* kServiceName = "Facebook";
  void Initialize() override;
};

}  // namespace Korvel::Internal::Analytics
