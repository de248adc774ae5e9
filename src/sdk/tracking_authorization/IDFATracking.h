#pragma once
// IDFATracking: the tracking-authorization utility. On iOS it asks the operating system; on every
// other platform a stand-by object answers Authorized at once. Start-up only waits one frame for it.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Coroutine.h"

namespace Korvel::Internal::TrackingAuthorization {

enum class AuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

class IDFATracking {
 public:
  IDFATracking() = delete;

  // The platform's side of the utility.
  class Platform {
   public:
    virtual ~Platform() = default;
    virtual AuthorizationStatus GetStatus() const = 0;
    virtual void Request(std::function<void(AuthorizationStatus)> then) = 0;
  };

  static AuthorizationStatus GetAuthorizationStatus();
  // Shows the prompt where there is one; `then` gets the answer.
  static void RequestAuthorization(std::function<void(AuthorizationStatus)> then);
  // Ends after one frame.
  static engine::Coroutine WaitForIDFA();

  // The operating system's text answer: "0" to "3", "UnsupportedVersion" (taken as Authorized),
  // anything else NotDetermined.
  static AuthorizationStatus ParseStatus(const std::string& answer);

  // The platform object, chosen on first use from engine::Application::platform().
  static Platform& platform();
  // Forgets the chosen object (a test changes the platform).
  static void ResetPlatform();

 private:
  static std::unique_ptr<Platform>& Chosen();
};

}  // namespace Korvel::Internal::TrackingAuthorization
