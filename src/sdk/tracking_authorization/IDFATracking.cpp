/*
 * Answers tracking-authorization questions through one platform object, created on first use and
 * kept until ResetPlatform. The public calls go through platform() to the iOS object, which
 * forwards to the engine service, or to the stand-by one, which answers by itself. WaitForIDFA and
 * ParseStatus do not involve that object.
 */
#include "sdk/tracking_authorization/IDFATracking.h"

#include "platform/core/Application.h"
#include "platform/services/Services.h"

namespace Korvel::Internal::TrackingAuthorization {
namespace {

// The cast goes by number, so both enums must agree value for value; reordering either one would
// silently change answers.
AuthorizationStatus FromService(engine::TrackingAuthorizationStatus status) {
  return static_cast<AuthorizationStatus>(static_cast<int>(status));
}

class IosTracking final : public IDFATracking::Platform {
 public:
  AuthorizationStatus GetStatus() const override {
    return FromService(engine::Services::TrackingAuthorization().GetAuthorizationStatus());
  }
  void Request(std::function<void(AuthorizationStatus)> then) override {
    // The callback is moved into the lambda so that it can outlive this call. An empty one is
    // allowed and skipped.
    engine::Services::TrackingAuthorization().RequestAuthorization(
        [then = std::move(then)](engine::TrackingAuthorizationStatus status) {
          if (then) then(FromService(status));
        });
  }
};

// Platforms without the prompt count as authorized.
class StandByTracking final : public IDFATracking::Platform {
 public:
  AuthorizationStatus GetStatus() const override { return AuthorizationStatus::Authorized; }
  void Request(std::function<void(AuthorizationStatus)> then) override {
    // Runs before Request returns, so a caller must be ready for the answer inside its own call.
    if (then) then(AuthorizationStatus::Authorized);
  }
};

}  // namespace

// Returns a reference to the owning pointer, so that platform() can fill it and ResetPlatform can
// empty it.
std::unique_ptr<IDFATracking::Platform>& IDFATracking::Chosen() {
  static std::unique_ptr<Platform> chosen;
  return chosen;
}

IDFATracking::Platform& IDFATracking::platform() {
  auto& chosen = Chosen();
  if (!chosen) {
    if (engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer)
      chosen = std::make_unique<IosTracking>();
    else
      chosen = std::make_unique<StandByTracking>();
  }
  return *chosen;
}

// References obtained earlier from platform() dangle after this; the next call chooses anew.
void IDFATracking::ResetPlatform() { Chosen().reset(); }

AuthorizationStatus IDFATracking::GetAuthorizationStatus() { return platform().GetStatus(); }

void IDFATracking::RequestAuthorization(std::function<void(AuthorizationStatus)> then) {
  platform().Request(std::move(then));
}

engine::Coroutine IDFATracking::WaitForIDFA() { co_await engine::NextFrame{}; }

// Only an exact text matches: "3" gives Authorized, while "03" falls through to NotDetermined.
AuthorizationStatus IDFATracking::ParseStatus(const std::string& answer) {
  if (answer == "0") return AuthorizationStatus::NotDetermined;
  if (answer == "1") return AuthorizationStatus::Restricted;
  if (answer == "2") return AuthorizationStatus::Denied;
  if (answer == "3") return AuthorizationStatus::Authorized;
  if (answer == "UnsupportedVersion") return AuthorizationStatus::Authorized;
  return AuthorizationStatus::NotDetermined;
}

}  // namespace Korvel::Internal::TrackingAuthorization
