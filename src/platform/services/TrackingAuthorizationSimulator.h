#pragma once
// TrackingAuthorizationSimulator: the tracking prompt. Not determined until asked; the prompt then
// answers what the host chose, one frame later. Once answered, a request answers the same at once
// (still through the queue) without a prompt.
#include "platform/services/ITrackingAuthorization.h"
#include "platform/services/ServiceContext.h"

namespace engine {

class TrackingAuthorizationSimulator : public ITrackingAuthorization {
 public:
  explicit TrackingAuthorizationSimulator(ServiceContext& context) : context_(context) {}

  void SetAnswer(TrackingAuthorizationStatus answer) { answer_ = answer; }
  int promptsShown() const { return prompts_; }

  // ITrackingAuthorization
  TrackingAuthorizationStatus GetAuthorizationStatus() const override { return status_; }
  void RequestAuthorization(std::function<void(TrackingAuthorizationStatus)> then) override;

 private:
  ServiceContext& context_;
  TrackingAuthorizationStatus answer_ = TrackingAuthorizationStatus::Authorized;
  TrackingAuthorizationStatus status_ = TrackingAuthorizationStatus::NotDetermined;
  int prompts_ = 0;
};

}  // namespace engine
