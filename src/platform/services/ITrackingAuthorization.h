#pragma once
// ITrackingAuthorization: the operating system's tracking-authorization prompt.
#include <functional>

namespace engine {

enum class TrackingAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
inline const char* TrackingAuthorizationStatusName(TrackingAuthorizationStatus status) {
  switch (status) {
    case TrackingAuthorizationStatus::NotDetermined: return "not_determined";
    case TrackingAuthorizationStatus::Restricted: return "restricted";
    case TrackingAuthorizationStatus::Denied: return "denied";
    case TrackingAuthorizationStatus::Authorized: return "authorized";
  }
  return "not_determined";
}

class ITrackingAuthorization {
 public:
  virtual ~ITrackingAuthorization() = default;
  virtual TrackingAuthorizationStatus GetAuthorizationStatus() const = 0;
  // Shows the prompt if the answer is not determined yet; `then` gets the answer in the frame loop.
  virtual void RequestAuthorization(std::function<void(TrackingAuthorizationStatus)> then) = 0;
};

}  // namespace engine
