#include "platform/services/SocialAnalyticsSimulator.h"

namespace engine {

void SocialAnalyticsSimulator::Init() {
  initialized_ = true;
  context_.recorder.Record(ServiceName::kSocial, "initialize");
}

void SocialAnalyticsSimulator::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                           const ServiceFields& parameters) {
  ServiceFields fields{{"name", name}};
  fields.push_back({"value_to_sum", valueToSum ? ServiceValue(*valueToSum) : ServiceValue()});
  fields.push_back({"params", parameters});
  // Events before Init are what the real SDK would drop; the record marks them so they show.
  if (!initialized_) fields.push_back({"before_init", true});
  context_.recorder.Record(ServiceName::kSocial, "app_event", std::move(fields));
}

}  // namespace engine
