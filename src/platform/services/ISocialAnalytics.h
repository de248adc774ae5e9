#pragma once
// ISocialAnalytics: the social-analytics SDK: start-up and app events with a value to sum and
// parameters.
#include <optional>
#include <string>

#include "platform/services/ServiceValue.h"

namespace engine {

class ISocialAnalytics {
 public:
  // The SDK's standard app event for an unlocked achievement.
  static constexpr const char* kUnlockedAchievement = "achievement_unlocked";

  virtual ~ISocialAnalytics() = default;

  virtual void Init() = 0;
  virtual bool IsInitialized() const = 0;
  virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                           const ServiceFields& parameters = {}) = 0;
};

}  // namespace engine
