#pragma once
// FirebaseAnalyticsProvider: connects the event-analytics SDK once its dependency check passes.
#include <optional>

#include "platform/core/Core.h"
#include "platform/services/IEventAnalytics.h"

namespace Korvel::Internal::Analytics {

class FirebaseAnalyticsProvider : public engine::Component {
 public:
  static inline engine::Ref<FirebaseAnalyticsProvider> instance;
  // The SDK's app handle; empty until the dependency check reports the SDK available.
  static inline std::optional<engine::AnalyticsApp> app;

  void Awake() override;
  void Start() override;
};

}  // namespace Korvel::Internal::Analytics
