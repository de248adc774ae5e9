/*
 * Counts a request when it is made, but reads the network state only when its queued completion
 * runs.
 */
#include "platform/services/WebRequestSimulator.h"

namespace engine {

WebRequest WebRequestSimulator::Get(const std::string& url) {
  ++requests_;
  lastUrl_ = url;
  WebRequest request;
  // Captures this, so the simulator must outlive the wait.
  context_.queue.PostAfterFrames(frames_, [this, request] {
    if (context_.online)
      request.Complete(200);
    else
      request.Complete(0, kOfflineError);
  });
  return request;
}

}  // namespace engine
