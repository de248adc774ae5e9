#pragma once
// IProfileAnalytics: the profile-analytics SDK: events with a dictionary of values, a user profile
// of numeric attributes, and the flush of buffered events.
#include <string>

#include "platform/services/ServiceValue.h"

namespace engine {

// A user profile as built before it is reported: named numeric attributes in the order applied.
class UserProfile {
 public:
  // Sets (or replaces) one numeric attribute.
  UserProfile& Apply(const std::string& name, double value) {
    for (ServiceField& f : attributes_) {
      if (f.name == name) {
        f.value = value;
        return *this;
      }
    }
    attributes_.push_back({name, value});
    return *this;
  }
  const ServiceFields& attributes() const { return attributes_; }

 private:
  ServiceFields attributes_;
};

class IProfileAnalytics {
 public:
  virtual ~IProfileAnalytics() = default;

  virtual void ReportEvent(const std::string& name, const ServiceFields& values) = 0;
  virtual void ReportUserProfile(const UserProfile& profile) = 0;
  virtual void SendEventsBuffer() = 0;
};

}  // namespace engine
