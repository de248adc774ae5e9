#pragma once
// StoreReviewSimulator: the store's review flow. Each step completes a few frames later with the
// result the host chose; a launch with an info the simulator never gave fails as an invalid request.
#include "platform/services/IStoreReview.h"
#include "platform/services/ServiceContext.h"
#include "platform/services/ServiceSettings.h"

namespace engine {

class StoreReviewSimulator : public IStoreReview {
 public:
  explicit StoreReviewSimulator(ServiceContext& context) : context_(context) {}

  void Configure(const ServiceSettings& settings);
  void SetResults(ReviewErrorCode request, ReviewErrorCode launch) {
    requestResult_ = request;
    launchResult_ = launch;
  }
  // Flows launched successfully: where the store would have decided to show its dialog.
  int launchedFlows() const { return launched_; }

  // IStoreReview
  ReviewRequestOperation RequestReviewFlow() override;
  ReviewLaunchOperation LaunchReviewFlow(const ReviewInfo& info) override;

 private:
  ServiceContext& context_;
  ReviewErrorCode requestResult_ = ReviewErrorCode::NoError;
  ReviewErrorCode launchResult_ = ReviewErrorCode::NoError;
  int frames_ = 2;
  std::uint64_t lastIssued_ = 0;
  int launched_ = 0;
};

}  // namespace engine
