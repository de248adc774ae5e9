/*
 * Stands in for an attribution SDK by writing its calls to the service recorder. Start validates
 * the token and sets the started state; TrackEvent reads that state to mark events that came too
 * early. Both calls are recorded even when the SDK has not started.
 */
#include "platform/services/AttributionSimulator.h"

#include "platform/core/Debug.h"

namespace engine {
namespace {
const char* EnvironmentName(AttributionEnvironment e) {
  // Any value other than Production reads as sandbox.
  return e == AttributionEnvironment::Production ? "production" : "sandbox";
}
const char* LogLevelName(AttributionLogLevel l) {
  switch (l) {
    case AttributionLogLevel::Verbose: return "verbose";
    case AttributionLogLevel::Debug: return "debug";
    case AttributionLogLevel::Info: return "info";
    case AttributionLogLevel::Warn: return "warn";
    case AttributionLogLevel::Error: return "error";
    case AttributionLogLevel::Assert: return "assert";
    case AttributionLogLevel::Suppress: return "suppress";
  }
  return "info";
}
}  // namespace

void AttributionSimulator::Start(const AttributionConfig& config) {
  // Counts attempts, including those refused for an empty token.
  ++startCount_;
  if (config.appToken.empty()) {
    Debug::LogError("attribution: Start without an app token; the SDK does not start");
  } else {
    // Nothing here resets this flag, so a later call with an empty token leaves an earlier start
    // and its environment in place.
    started_ = true;
    environment_ = config.environment;
  }
  // The app token stays out of the record: it is a secret of the build.
  context_.recorder.Record(ServiceName::kAttribution, "start",
                           {{"environment", EnvironmentName(config.environment)},
                            {"log_level", LogLevelName(config.logLevel)},
                            {"allow_suppress_log_level", config.allowSuppressLogLevel},
                            {"preinstall_tracking", config.preinstallTracking},
                            {"started", started_}});
}

void AttributionSimulator::TrackEvent(const AttributionEvent& event) {
  ServiceFields fields{{"token", event.token}};
  // Tests whether a revenue is present, not its amount, so a revenue of 0 is recorded too.
  // Currency is written only alongside it.
  if (event.revenue) {
    fields.push_back({"revenue", *event.revenue});
    fields.push_back({"currency", event.currency});
  }
  if (!event.callbackParameters.empty()) fields.push_back({"callback_params", event.callbackParameters});
  // Early events are kept and flagged, which leaves a wrong call order visible in the record.
  if (!started_) fields.push_back({"before_start", true});
  context_.recorder.Record(ServiceName::kAttribution, "track", std::move(fields));
}

}  // namespace engine
