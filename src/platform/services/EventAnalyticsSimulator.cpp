/*
 * Answers the dependency check through the service queue and writes events straight to the
 * recorder.
 */
#include "platform/services/EventAnalyticsSimulator.h"

namespace engine {

void EventAnalyticsSimulator::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> then) {
  context_.recorder.Record(ServiceName::kEvent, "check_dependencies");
  // Copied now, so a later SetDependencyStatus does not change the answer to a check already under
  // way. The queued callback uses this object, which must still exist when it runs.
  const DependencyStatus status = status_;
  context_.queue.PostAfterFrames(frames_, [this, status, then = std::move(then)] {
    context_.recorder.Record(ServiceName::kEvent, "dependencies_checked", {{"status", DependencyStatusName(status)}});
    if (then) then(status);
  });
}

void EventAnalyticsSimulator::LogEvent(const std::string& name) {
  context_.recorder.Record(ServiceName::kEvent, "event", {{"name", name}});
}

void EventAnalyticsSimulator::LogEvent(const std::string& name, const ServiceFields& parameters) {
  context_.recorder.Record(ServiceName::kEvent, "event", {{"name", name}, {"params", parameters}});
}

}  // namespace engine
