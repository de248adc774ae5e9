/*
 * Records a tracking request at once, but settles the status and calls back from the frame queue.
 */
#include "platform/services/TrackingAuthorizationSimulator.h"

namespace engine {

void TrackingAuthorizationSimulator::RequestAuthorization(std::function<void(TrackingAuthorizationStatus)> then) {
  const bool prompt = status_ == TrackingAuthorizationStatus::NotDetermined;
  context_.recorder.Record(ServiceName::kTracking, "request_authorization", {{"prompt", prompt}});
  if (prompt) ++prompts_;
  context_.queue.PostAfterFrames(prompt ? 1 : 0, [this, prompt, then = std::move(then)] {
    // Tested again because an earlier request may have been answered while this one waited; that
    // first answer then stands.
    if (prompt && status_ == TrackingAuthorizationStatus::NotDetermined) status_ = answer_;
    context_.recorder.Record(ServiceName::kTracking, "authorization",
                             {{"status", TrackingAuthorizationStatusName(status_)}});
    if (then) then(status_);
  });
}

}  // namespace engine
