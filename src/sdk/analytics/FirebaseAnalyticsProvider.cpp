#include "sdk/analytics/FirebaseAnalyticsProvider.h"

#include "platform/core/Reflection.h"
#include "platform/services/Services.h"
#include "sdk/Korvel.h"

namespace Korvel::Internal::Analytics {

void FirebaseAnalyticsProvider::Awake() {
  if (!instance) instance = engine::FindObjectOfType<FirebaseAnalyticsProvider>();
}

void FirebaseAnalyticsProvider::Start() {
  if (!instance) instance = this;
  // Another copy is the registered one: this one goes.
  if (instance.get() != this) {
    Destroy(&gameObject());
    return;
  }
  engine::DontDestroyOnLoad(&gameObject());
  // The continuation only logs or stores the handle: it may come from another thread on a phone.
  engine::Services::EventAnalytics().CheckAndFixDependenciesAsync([](engine::DependencyStatus status) {
    if (status != engine::DependencyStatus::Available) {
      LogError(std::string("Could not resolve all event-analytics dependencies: ") +
               engine::DependencyStatusName(status));
      return;
    }
    app = engine::Services::EventAnalytics().DefaultInstance();
  });
}

ENGINE_COMPONENT(FirebaseAnalyticsProvider) {}

}  // namespace Korvel::Internal::Analytics
