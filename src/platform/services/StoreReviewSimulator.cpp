/*
 * Plays the two-step review flow: a successful request hands out a numbered info, which a launch
 * must bring back. Both steps record their result when called and complete later through the
 * context's frame queue.
 */
#include "platform/services/StoreReviewSimulator.h"

namespace engine {

void StoreReviewSimulator::Configure(const ServiceSettings& settings) {
  requestResult_ = settings.reviewRequestResult;
  launchResult_ = settings.reviewLaunchResult;
  frames_ = settings.reviewFrames;
}

ReviewRequestOperation StoreReviewSimulator::RequestReviewFlow() {
  // Fixed now, so changing the results later doesn't alter a request already waiting.
  const ReviewErrorCode result = requestResult_;
  context_.recorder.Record(ServiceName::kReview, "request_review_flow", {{"result", ReviewErrorCodeName(result)}});
  ReviewRequestOperation operation;
  // Ids count up from 1; 0 marks a failed request.
  const ReviewInfo info{result == ReviewErrorCode::NoError ? ++lastIssued_ : 0};
  context_.queue.PostAfterFrames(frames_, [operation, info, result] { operation.Complete(info, result); });
  return operation;
}

ReviewLaunchOperation StoreReviewSimulator::LaunchReviewFlow(const ReviewInfo& info) {
  ReviewErrorCode result = launchResult_;
  // With lastIssued_ at 2, ids 1 and 2 pass while 0 and 3 fail.
  if (info.id == 0 || info.id > lastIssued_) result = ReviewErrorCode::InvalidRequest;
  context_.recorder.Record(ServiceName::kReview, "launch_review_flow", {{"result", ReviewErrorCodeName(result)}});
  if (result == ReviewErrorCode::NoError) ++launched_;
  ReviewLaunchOperation operation;
  context_.queue.PostAfterFrames(frames_, [operation, result] { operation.Complete(ReviewLaunch{}, result); });
  return operation;
}

}  // namespace engine
