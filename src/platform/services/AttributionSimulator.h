#pragma once
// AttributionSimulator: the attribution SDK. Records its start (never the app token) and every
// tracked event by token with its revenue and callback parameters.
#include "platform/services/IAttribution.h"
#include "platform/services/ServiceContext.h"

namespace engine {

class AttributionSimulator : public IAttribution {
 public:
  explicit AttributionSimulator(ServiceContext& context) : context_(context) {}

  bool started() const { return started_; }
  int startCount() const { return startCount_; }
  AttributionEnvironment environment() const { return environment_; }

  // IAttribution
  void Start(const AttributionConfig& config) override;
  void TrackEvent(const AttributionEvent& event) override;

 private:
  ServiceContext& context_;
  bool started_ = false;
  int startCount_ = 0;
  AttributionEnvironment environment_ = AttributionEnvironment::Sandbox;
};

}  // namespace engine
