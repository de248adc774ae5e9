#pragma once
// ProfileAnalyticsSimulator: records the profile-analytics SDK's events, user-profile reports and
// buffer flushes.
#include "platform/services/IProfileAnalytics.h"
#include "platform/services/ServiceContext.h"

namespace engine {

class ProfileAnalyticsSimulator : public IProfileAnalytics {
 public:
  explicit ProfileAnalyticsSimulator(ServiceContext& context) : context_(context) {}

  // Events reported since the last flush.
  int bufferedEvents() const { return buffered_; }

  // IProfileAnalytics
  void ReportEvent(const std::string& name, const ServiceFields& values) override;
  void ReportUserProfile(const UserProfile& profile) override;
  void SendEventsBuffer() override;

 private:
  ServiceContext& context_;
  int buffered_ = 0;
};

}  // namespace engine
