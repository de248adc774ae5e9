/*
 * Start-up and each event go straight to the context's recorder. Init sets one flag, which
 * LogAppEvent reads to mark events logged too early; nothing resets it.
 */
#pragma once
// SocialAnalyticsSimulator: records the social-analytics SDK's start-up and app events.
#include "platform/services/ISocialAnalytics.h"
#include "platform/services/ServiceContext.h"

namespace engine {

class SocialAnalyticsSimulator : public ISocialAnalytics {
 public:
  explicit SocialAnalyticsSimulator(ServiceContext& context) : context_(context) {}

  // ISocialAnalytics
  void Init() override;
  bool IsInitialized() const override { return initialized_; }
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                   const ServiceFields& parameters = {}) override;

 private:
  // Held by reference, so the context must outlive this object.
  ServiceContext& context_;
  bool initialized_ = false;
};

}  // namespace engine
