#pragma once
// IAnalyticsProvider: one analytics or attribution service as the SDK starts it.
namespace Korvel::Internal::Analytics {

class IAnalyticsProvider {
 public:
  virtual ~IAnalyticsProvider() = default;
  virtual void Initialize() = 0;
};

}  // namespace Korvel::Internal::Analytics
