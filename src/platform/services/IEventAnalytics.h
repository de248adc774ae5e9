#pragma once
// IEventAnalytics: the event-analytics SDK: an asynchronous dependency check, then named events with
// typed parameters (texts, integers, doubles).
#include <functional>
#include <string>

#include "platform/services/ServiceValue.h"

namespace engine {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther
};
inline const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

// The SDK's app handle.
struct AnalyticsApp {
  std::string name;
};

class IEventAnalytics {
 public:
  virtual ~IEventAnalytics() = default;

  // `then` runs with the status once the check finishes, in the frame loop.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> then) = 0;
  virtual AnalyticsApp DefaultInstance() const = 0;

  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const ServiceFields& parameters) = 0;
};

}  // namespace engine
