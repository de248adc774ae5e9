#pragma once
// EventAnalyticsSimulator: the event-analytics SDK. The dependency check answers the host's status a
// few frames later; every event is recorded with its typed parameters.
#include "platform/services/IEventAnalytics.h"
#include "platform/services/ServiceContext.h"

namespace engine {

class EventAnalyticsSimulator : public IEventAnalytics {
 public:
  explicit EventAnalyticsSimulator(ServiceContext& context) : context_(context) {}

  void SetDependencyStatus(DependencyStatus status, int frames) {
    status_ = status;
    frames_ = frames;
  }

  // IEventAnalytics
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> then) override;
  AnalyticsApp DefaultInstance() const override { return AnalyticsApp{"[DEFAULT]"}; }
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const ServiceFields& parameters) override;

 private:
  ServiceContext& context_;
  DependencyStatus status_ = DependencyStatus::Available;
  int frames_ = 2;
};

}  // namespace engine
